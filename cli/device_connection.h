#pragma once
// What the kovl-cli commands that talk to a limiter share: the event loop their waits run, the
// connection with its message, and the exit code of a device that failed.

#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "model/outcome.h"
#include "protocol/qt/tcp_link.h"

namespace kovl::cli {

// A device that does not answer the connection attempt within this is given up.
inline constexpr Milliseconds kCliConnectTimeout{15000};

struct DeviceConnection {
    std::unique_ptr<TcpLink> link;
    int exitCode = 0; // non-zero: the message has been printed
};

// Creates the application object once per process, then connects.
DeviceConnection ConnectToDevice(const std::string& host, int port);

// "message: detail" (or the message alone) on stderr; returns kExitDeviceFailed.
int PrintDeviceFailure(const Failure& failure);

} // namespace kovl::cli
