/*
 * Turns Qt's list of serial ports into plain entries for the discovery rule, which it consults
 * with the setting first and with the system's list only if that names no port.
 */
#include "protocol/qt/serial_port_enumeration.h"

#include <QSerialPortInfo>

namespace kovl {

std::vector<SerialPortEntry> EnumerateSerialPorts() {
    std::vector<SerialPortEntry> entries;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    entries.reserve(static_cast<std::size_t>(ports.size()));
    for (const QSerialPortInfo& port : ports)
        entries.push_back({port.portName().toStdString(), port.description().toStdString()});
    return entries;
}

ReadingDeviceDiscovery DiscoverReadingDeviceOnThisSystem(std::string_view portSetting) {
    // A port named in the settings needs no enumeration.
    ReadingDeviceDiscovery named = DiscoverReadingDevice(portSetting, {});
    // The empty list passed above cannot match, so a port found here came from the setting; a
    // blank setting finds nothing and falls through.
    if (named.found())
        return named;
    const std::vector<SerialPortEntry> entries = EnumerateSerialPorts();
    return DiscoverReadingDevices(entries);
}

} // namespace kovl
