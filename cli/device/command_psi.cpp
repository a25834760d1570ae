// psi-read and psi-write: the runs of the reading device over a serial port, as the workstation
// makes them, for scripts and for the emulator tests.
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/device/event_loop.h"
#include "cli/output_target.h"
#include "model/data_file.h"
#include "model/file_reader.h"
#include "protocol/qt/serial_reading_device.h"
#include "protocol/reading_device_texts.h"

namespace kovl::cli {
namespace {

int TransferFailed(const char* what, const Failure& failure) {
    std::string message = what;
    message += ": ";
    message += failure.message;
    if (!failure.detail.empty()) {
        message += ", ";
        message += failure.detail;
    }
    return PrintError(message, kExitDeviceFailed);
}

bool HasWriteBackExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bbu" || extension == ".bbe";
}

// A whole image: pages 0..7 of a cut file would go to the recorder as zeros.
int LoadWholeImage(const std::filesystem::path& path, bool skipVersionCheck, RecorderImage& image) {
    if (!HasWriteBackExtension(path))
        return PrintError("Файл данных должен быть с расширением *.bbu или *.bbe", kExitFileError);
    // One byte more than an image, so a longer file shows as longer.
    auto start = ReadFileStart(path, kImageSize + 1);
    if (!start)
        return PrintError(start.message(), kExitFileError);
    const FileStart& file = start.value();
    if (file.fileSize != kImageSize || file.bytes.size() != kImageSize) {
        const std::uint64_t size = file.fileSize != kImageSize ? file.fileSize : file.bytes.size();
        return PrintError("«" + path.string() + "»: " + DataFileSizeText(size), kExitFileError);
    }
    LoadImageFromBytes(image, file.bytes);
    if (!DataVersionAccepted(image.all(), skipVersionCheck))
        return PrintError(kDataVersionMessage, kExitVersionRejected);
    return kExitOk;
}

} // namespace

void AddPsiReadCommand(CLI::App& app, int& exitCode) {
    auto* command =
        app.add_subcommand("psi-read", "Read the whole recorder image from the reading device");
    struct Options {
        std::string port;
        std::string output;
        bool force = false;
    };
    auto options = std::make_shared<Options>();
    command->add_option("--port", options->port, "Serial port (ttyUSB0, /dev/pts/3)")->required();
    command->add_option("-o,--output", options->output, "Output .bbu file")->required();
    AddForceOption(*command, options->force);
    command->callback([options, &exitCode] {
        // Before a run of several seconds: the file can be written where it is asked for.
        exitCode =
            CheckOutputTarget(options->output, {options->port}, kDataFileExtension, options->force);
        if (exitCode != kExitOk)
            return;
        EnsureEventLoop();
        auto image = std::make_unique<RecorderImage>();
        const Status read = ReadImageThroughReadingDevice(options->port, *image);
        if (!read) {
            exitCode = TransferFailed(kReadRunFailedStatus, read.failure());
            return;
        }
        const Status saved = SaveDataFile(options->output, *image);
        exitCode = saved ? kExitOk : PrintError(saved.message(), kExitFileError);
    });
}

void AddPsiWriteCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand(
        "psi-write", "Write pages 0..7 of a data file to the reading device, as they stand");
    struct Options {
        std::string port;
        std::string file;
        bool skipVersionCheck = false;
    };
    auto options = std::make_shared<Options>();
    command->add_option("--port", options->port, "Serial port (ttyUSB0, /dev/pts/3)")->required();
    command->add_option("FILE", options->file, "Data file (.bbu or .bbe)")->required();
    command->add_flag("--try", options->skipVersionCheck, "Skip the data-version check");
    command->callback([options, &exitCode] {
        auto image = std::make_unique<RecorderImage>();
        exitCode = LoadWholeImage(options->file, options->skipVersionCheck, *image);
        if (exitCode != kExitOk)
            return;
        EnsureEventLoop();
        // Written, then read back and compared whole.
        const Status written =
            WritePagesThroughReadingDevice(options->port, image->all(), 0, kWriteBackPageCount);
        if (!written && written.kind() == FailureKind::Verify) {
            exitCode =
                PrintError(written.message() + ", " + written.failure().detail, kExitDeviceFailed);
            return;
        }
        exitCode =
            written ? kExitOk : TransferFailed("Данные не записаны на ПСИ", written.failure());
    });
}

} // namespace kovl::cli
