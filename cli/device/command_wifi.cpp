// kovl-cli wifi-read and wifi-status: the Wi-Fi tool's whole-image read and one status poll,
// for scripts, over the same TCP link and exchanges.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/device/device_connection.h"
#include "cli/device/status_json.h"
#include "cli/output_target.h"
#include "model/data_file.h"
#include "protocol/command_exchanges.h"
#include "protocol/image_transfer.h"
#include "protocol/status_texts.h"

namespace kovl::cli {

namespace {

struct ReadOptions {
    DeviceOptions device;
    std::string output;
    std::size_t retries = kDefaultPageRepeats;
    bool force = false;
};

int ReadRecorder(const ReadOptions& options) {
    if (const int refused =
            CheckOutputTarget(options.output, {}, kDataFileExtension, options.force);
        refused != kExitOk)
        return refused;
    DeviceConnection connection = ConnectToDevice(options.device);
    if (connection.exitCode != kExitOk)
        return connection.exitCode;
    // The file is written only once every page has come, so a failed read leaves nothing.
    auto image = std::make_unique<RecorderImage>();
    PageRunOptions run;
    run.maxRepeats = options.retries;
    run.timings.settleTime = kLateReplySettle;
    const Status read = ReadWholeImage(*connection.link, *image, run);
    connection.link->Close();
    if (!read)
        return PrintDeviceFailure(read.failure());
    const Status saved = SaveDataFile(options.output, *image);
    return saved ? kExitOk : PrintError(saved.message(), kExitFileError);
}

int PrintStatus(const DeviceOptions& options) {
    DeviceConnection connection = ConnectToDevice(options);
    if (connection.exitCode != kExitOk)
        return connection.exitCode;
    const auto status = ReadStatus(*connection.link, StatusRequestMonitoring());
    connection.link->Close();
    if (!status)
        return PrintDeviceFailure(status.failure());
    // A garbled record is no record: a script must not take its values.
    if (!status.value().crc.matches)
        return PrintError(MonitoringCaption(status.value().crc), kExitDeviceFailed);
    const auto record = DecodeStatusRecord(status.value().record);
    if (!record)
        return PrintDeviceFailure(record.failure());
    std::printf("%s\n", StatusToJson(record.value(), status.value().crc).dump(2).c_str());
    return kExitOk;
}

} // namespace

void AddWifiCommands(CLI::App& app, int& exitCode) {
    auto* read = app.add_subcommand(
        "wifi-read", "Read the whole recorder of a limiter over Wi-Fi (TCP) into a .bbu file");
    auto readOptions = std::make_shared<ReadOptions>();
    AddDeviceOptions(*read, readOptions->device);
    read->add_option("-o,--output", readOptions->output, "Output .bbu file")->required();
    read->add_option("--retries", readOptions->retries, "Repeats of a failed page before giving up")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    AddForceOption(*read, readOptions->force);
    read->callback([readOptions, &exitCode] { exitCode = ReadRecorder(*readOptions); });

    auto* status = app.add_subcommand(
        "wifi-status", "Print one status record of a limiter (the monitoring window's values)");
    auto statusOptions = std::make_shared<DeviceOptions>();
    AddDeviceOptions(*status, *statusOptions);
    status->callback([statusOptions, &exitCode] { exitCode = PrintStatus(*statusOptions); });
}

} // namespace kovl::cli
