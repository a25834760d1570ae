// kovl-cli wifi-block read|write: one settings block of a live limiter, as the Wi-Fi tool's
// parameter editor reads and writes it, for scripts that configure many cranes.
#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/device/device_connection.h"
#include "cli/output_target.h"
#include "model/atomic_file.h"
#include "model/file_reader.h"
#include "protocol/settings_blocks.h"

namespace kovl::cli {

namespace {

struct BlockOptions {
    DeviceOptions device;
    int page = -1;
    std::string file; // -o of read, the page file of write
    std::string name; // the adjuster's name that the blocks 0..6 carry
};

void AddBlockOptions(CLI::App& command, BlockOptions& options) {
    AddDeviceOptions(command, options.device);
    command.add_option("--page", options.page, "Block page: 0-7, 22 or 23")->required();
}

std::string NotABlockText(int page, bool writing) {
    std::string text = "Страница ";
    text += std::to_string(page);
    text += writing ? " не записывается как блок настроек: записываются страницы 0-6, 22 и 23"
                    : " не блок настроек: читаются страницы 0-7, 22 и 23";
    return text;
}

bool PageAllowed(int page, bool writing) {
    if (page < 0)
        return false;
    const auto number = static_cast<std::size_t>(page);
    return writing ? IsWritableBlockPage(number) : IsSettingsBlockPage(number);
}

int ReadBlock(const BlockOptions& options) {
    if (!PageAllowed(options.page, false))
        return PrintError(NotABlockText(options.page, false), kExitUsage);
    // The page file has no extension of its own.
    if (const int refused = CheckOutputTarget(options.file, {}, "", true); refused != kExitOk)
        return refused;
    DeviceConnection connection = ConnectToDevice(options.device);
    if (connection.exitCode != kExitOk)
        return connection.exitCode;
    const auto read = ReadSettingsBlock(*connection.link, static_cast<std::size_t>(options.page));
    connection.link->Close();
    if (!read)
        return PrintDeviceFailure(read.failure());
    const Status saved = WriteFileAtomically(options.file, read.value());
    return saved ? kExitOk : PrintError(saved.message(), kExitFileError);
}

int WriteBlock(const BlockOptions& options) {
    if (!PageAllowed(options.page, true))
        return PrintError(NotABlockText(options.page, true), kExitUsage);
    // One byte more than a page, so that a longer file shows as longer.
    const auto start = ReadFileStart(options.file, kPageSize + 1);
    if (!start)
        return PrintError(start.message(), kExitFileError);
    if (start.value().fileSize != kPageSize) {
        std::string text = "Файл «";
        text += options.file;
        text += "» занимает ";
        text += std::to_string(start.value().fileSize);
        text += " байт, а блок — 528";
        return PrintError(text, kExitUsage);
    }
    DeviceConnection connection = ConnectToDevice(options.device);
    if (connection.exitCode != kExitOk)
        return connection.exitCode;
    const Status written =
        WriteSettingsBlock(*connection.link, static_cast<std::size_t>(options.page),
                           start.value().bytes, options.name);
    connection.link->Close();
    return written ? kExitOk : PrintDeviceFailure(written.failure());
}

} // namespace

void AddWifiBlockCommand(CLI::App& app, int& exitCode) {
    auto* block = app.add_subcommand(
        "wifi-block",
        "Read or write one settings block (page 0-7, 22, 23) of a limiter over Wi-Fi");
    block->require_subcommand(1);

    auto* read = block->add_subcommand("read", "Read the block into a file of 528 bytes");
    auto readOptions = std::make_shared<BlockOptions>();
    AddBlockOptions(*read, *readOptions);
    read->add_option("-o,--output", readOptions->file, "File for the 528 bytes")->required();
    read->callback([readOptions, &exitCode] { exitCode = ReadBlock(*readOptions); });

    auto* write = block->add_subcommand(
        "write", "Write a file of 528 bytes as the block, then read it back and compare");
    auto writeOptions = std::make_shared<BlockOptions>();
    AddBlockOptions(*write, *writeOptions);
    write->add_option("file", writeOptions->file, "File of 528 bytes")->required();
    write->add_option("--name", writeOptions->name, "Adjuster's name carried by pages 0-6");
    write->callback([writeOptions, &exitCode] { exitCode = WriteBlock(*writeOptions); });
}

} // namespace kovl::cli
