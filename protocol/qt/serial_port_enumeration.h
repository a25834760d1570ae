#pragma once
// The serial ports the system lists, for the discovery of the reading device
// (protocol/reading_device_discovery.h).

#include <vector>

#include "protocol/reading_device_discovery.h"

namespace kovl {

// QSerialPortInfo: the port name and the USB product description of every port.
std::vector<SerialPortEntry> EnumerateSerialPorts();

// The discovery as the workstation and kovl-cli make it: the port of the setting when it is
// not blank, else the system's list.
ReadingDeviceDiscovery DiscoverReadingDeviceOnThisSystem(std::string_view portSetting);

} // namespace kovl
