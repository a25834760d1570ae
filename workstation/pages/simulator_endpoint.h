#pragma once
// Where the page's simulated device listens. By default on this computer only (127.0.0.1),
// port 8888: whoever reaches the device writes into the open recording, so the network is let
// in on purpose, with [Main] SimulatorAddress in KOVL.INI (0.0.0.0: every interface). A value
// that is not an address keeps loopback, and the page says so. KOVL_SIMULATOR_PORT (0 = any
// free port) and KOVL_SIMULATOR_ADDRESS override both, so tests and a second instance can run
// beside another simulator; an override that does not parse is left out.

#include <QHostAddress>
#include <QString>

namespace kovl {

struct SimulatorEndpoint {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8888;
    // The configured address, when it is not one.
    QString rejectedAddress;
};

// From the texts of a port and an address; empty ones keep the defaults.
SimulatorEndpoint SimulatorEndpointFrom(const QString& port, const QString& address);
// The settings file's address, then the environment.
SimulatorEndpoint SimulatorEndpointFor(const QString& configuredAddress);
SimulatorEndpoint SimulatorEndpointFromEnvironment();

// "127.0.0.1:8888", "[::1]:8888"; an address of every interface says so.
QString ListeningText(const QHostAddress& address, quint16 port);

} // namespace kovl
