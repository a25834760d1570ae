/*
 * Turns port and address texts into an endpoint by starting from the defaults and overwriting only
 * what parses. The configured address is applied first and the environment's after it, so the
 * latter wins. A separate function renders an address and port for display.
 */
#include "workstation/pages/simulator_endpoint.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>

#include "simulator/qt/listen_address.h"

namespace kovl {

namespace {

// Surrounding blanks are trimmed first: " 8080 " gives 8080, 0 passes, and 65536 or an empty text
// gives nullopt.
std::optional<quint16> PortFrom(const QString& text) {
    const QString digits = text.trimmed();
    bool ok = false;
    const uint number = digits.toUInt(&ok, 10);
    // Digits only: "+80" or " 8 8" are typing errors, not ports.
    const bool allDigits =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (ok && allDigits && number <= 65535U)
        return static_cast<quint16>(number);
    return std::nullopt;
}

} // namespace

SimulatorEndpoint SimulatorEndpointFrom(const QString& port, const QString& address) {
    SimulatorEndpoint endpoint;
    if (const auto number = PortFrom(port))
        endpoint.port = *number;
    // An empty address is not a mistake, so it returns before rejectedAddress could be set.
    if (address.trimmed().isEmpty())
        return endpoint;
    if (const auto parsed = ParseListenAddress(address))
        endpoint.address = *parsed;
    else
        endpoint.rejectedAddress = address.trimmed();
    return endpoint;
}

SimulatorEndpoint SimulatorEndpointFor(const QString& configuredAddress) {
    SimulatorEndpoint endpoint =
        SimulatorEndpointFrom(qEnvironmentVariable("KOVL_SIMULATOR_PORT"), configuredAddress);
    if (const auto overridden =
            ParseListenAddress(qEnvironmentVariable("KOVL_SIMULATOR_ADDRESS"))) {
        endpoint.address = *overridden;
        // The override decides now, so an unreadable configured address is no longer reported.
        endpoint.rejectedAddress.clear();
    }
    return endpoint;
}

SimulatorEndpoint SimulatorEndpointFromEnvironment() {
    return SimulatorEndpointFor(QString());
}

QString ListeningText(const QHostAddress& address, quint16 port) {
    const bool everyInterface = address == QHostAddress(QHostAddress::Any) ||
                                address == QHostAddress(QHostAddress::AnyIPv4) ||
                                address == QHostAddress(QHostAddress::AnyIPv6);
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    QString text =
        address == QHostAddress(QHostAddress::Any) ? QStringLiteral("0.0.0.0") : address.toString();
    // IPv6 addresses need brackets to keep their own colons apart from the one before the port.
    if (v6 && address != QHostAddress(QHostAddress::Any))
        text = QLatin1Char('[') + text + QLatin1Char(']');
    text += QLatin1Char(':') + QString::number(port);
    if (everyInterface)
        text += QStringLiteral(" (все сетевые интерфейсы)");
    return text;
}

} // namespace kovl
