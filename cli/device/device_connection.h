#pragma once
// What the kovl-cli commands that talk to a limiter share: the device's address options, the
// connection with its message, and the message of a device that failed.

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "model/outcome.h"
#include "protocol/qt/tcp_link.h"

namespace kovl::cli {

// A device that does not answer the connection attempt within this is given up.
inline constexpr Milliseconds kCliConnectTimeout{15000};

struct DeviceOptions {
    std::string host;
    int port = 8888;
};

// --host and --port, both required.
void AddDeviceOptions(CLI::App& command, DeviceOptions& options);

struct DeviceConnection {
    std::unique_ptr<TcpLink> link;
    int exitCode = 0; // non-zero: the message has been printed
};

// Makes sure of the event loop (EnsureEventLoop), then connects.
DeviceConnection ConnectToDevice(const DeviceOptions& device);

// "message: detail" (or the message alone) on stderr; returns kExitDeviceFailed.
int PrintDeviceFailure(const Failure& failure);

} // namespace kovl::cli
