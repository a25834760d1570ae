#include "cli/device/device_connection.h"

#include "cli/cli_support.h"
#include "cli/device/event_loop.h"
#include "protocol/connection_texts.h"

namespace kovl::cli {

void AddDeviceOptions(CLI::App& command, DeviceOptions& options) {
    command.add_option("--host", options.host, "Device address")->required();
    command.add_option("--port", options.port, "Device TCP port")
        ->required()
        ->check(CLI::Range(1, 65535));
}

DeviceConnection ConnectToDevice(const DeviceOptions& device) {
    EnsureEventLoop();
    DeviceConnection connection;
    connection.link = std::make_unique<TcpLink>();
    const Status connected = connection.link->Connect(
        QString::fromStdString(device.host), static_cast<quint16>(device.port), kCliConnectTimeout);
    if (!connected) {
        Failure failure = connected.failure();
        failure.message = ConnectFailedText(device.host, device.port);
        connection.exitCode = PrintDeviceFailure(failure);
    }
    return connection;
}

int PrintDeviceFailure(const Failure& failure) {
    std::string text = failure.message;
    if (!failure.detail.empty()) {
        text += ": ";
        text += failure.detail;
    }
    return PrintError(text, kExitDeviceFailed);
}

} // namespace kovl::cli
