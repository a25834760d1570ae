#include "cli/device_connection.h"

#include <QtCore/QCoreApplication>

#include <csignal>

#include "cli/cli_support.h"
#include "protocol/connection_texts.h"

namespace kovl::cli {

namespace {

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    // The plain event loop serves a socket with fewer system calls than the GLib one.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // A device that drops the connection mid-write must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    static int argc = 1;
    static char name[] = "kovl-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

} // namespace

void AddDeviceOptions(CLI::App& command, DeviceOptions& options) {
    command.add_option("--host", options.host, "Device address")->required();
    command.add_option("--port", options.port, "Device TCP port")
        ->required()
        ->check(CLI::Range(1, 65535));
}

DeviceConnection ConnectToDevice(const DeviceOptions& device) {
    EnsureApplication();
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
