#pragma once
// Where the page's simulated device listens: every address of the computer on port 8888, as a
// real limiter's Wi-Fi module answers on it. KOVL_SIMULATOR_PORT (0 = any free port) and
// KOVL_SIMULATOR_ADDRESS override them, so tests and a second instance can run beside another
// simulator; a value that does not parse keeps the default.

#include <QHostAddress>
#include <QString>

namespace kovl {

struct SimulatorEndpoint {
    QHostAddress address = QHostAddress(QHostAddress::Any);
    quint16 port = 8888;
};

SimulatorEndpoint SimulatorEndpointFrom(const QString& port, const QString& address);
SimulatorEndpoint SimulatorEndpointFromEnvironment();

} // namespace kovl
