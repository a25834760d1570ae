/*
 * Turns two optional texts into a listening endpoint, judging port and address separately so that
 * one bad value does not discard the other.
 */
#include "workstation/pages/simulator_endpoint.h"

#include <QtGlobal>

#include <algorithm>

namespace kovl {

SimulatorEndpoint SimulatorEndpointFrom(const QString& port, const QString& address) {
    SimulatorEndpoint endpoint;
    const QString digits = port.trimmed();
    bool ok = false;
    const uint number = digits.toUInt(&ok, 10);
    // Digits only: "+80" or " 8 8" are typing errors, not ports.
    const bool allDigits =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // "70000" converts without error but exceeds the port range, so 8888 stays.
    if (ok && allDigits && number <= 65535U)
        endpoint.port = static_cast<quint16>(number);
    QHostAddress parsed;
    // Parsing into a separate object leaves the default address untouched on failure.
    if (parsed.setAddress(address.trimmed()))
        endpoint.address = parsed;
    return endpoint;
}

SimulatorEndpoint SimulatorEndpointFromEnvironment() {
    return SimulatorEndpointFrom(qEnvironmentVariable("KOVL_SIMULATOR_PORT"),
                                 qEnvironmentVariable("KOVL_SIMULATOR_ADDRESS"));
}

} // namespace kovl
