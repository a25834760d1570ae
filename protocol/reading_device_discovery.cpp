/*
 * Picks the reading device's port from a setting or from a list of descriptions, and remembers the
 * operator's choice among several. Discovery yields a sorted list without duplicates; Resolve()
 * turns it into nothing, one port or a question, and Choose() answers the question last asked.
 */
#include "protocol/reading_device_discovery.h"

#include <algorithm>

#include "model/text_trim.h"

namespace kovl {
namespace {

// Entries without a port name are skipped, since they could not be opened.
template <class Matches>
ReadingDeviceDiscovery Collect(std::span<const SerialPortEntry> enumeration, Matches matches) {
    ReadingDeviceDiscovery discovery;
    for (const SerialPortEntry& entry : enumeration) {
        if (!entry.portName.empty() && matches(entry.description))
            discovery.ports.push_back(entry.portName);
    }
    // Sorting puts equal names side by side, which unique() needs, and gives the same ports the
    // same positions whatever order the system lists them in. The order is textual: "ttyUSB10"
    // comes before "ttyUSB2".
    std::sort(discovery.ports.begin(), discovery.ports.end());
    discovery.ports.erase(std::unique(discovery.ports.begin(), discovery.ports.end()),
                          discovery.ports.end());
    if (discovery.found())
        discovery.foundDescription = kReadingDeviceName;
    return discovery;
}

} // namespace

std::string ReadingDevicePortSetting(const IniFile& settings) {
    return std::string(TrimSpaceAndControls(
        settings.ReadString(kReadingDevicePortSection, kReadingDevicePortKey, "")));
}

ReadingDeviceDiscovery DiscoverReadingDevices(std::span<const SerialPortEntry> enumeration) {
    ReadingDeviceDiscovery byEnding = Collect(enumeration, [](std::string_view description) {
        return description.ends_with(kReadingDeviceName);
    });
    if (byEnding.found())
        return byEnding;
    // Catches what the ending test misses, such as "Reader PSI" followed by a blank.
    return Collect(enumeration, [](std::string_view description) {
        return TrimSpaceAndControls(description) == kReadingDeviceName;
    });
}

ReadingDeviceDiscovery DiscoverReadingDevice(std::string_view portSetting,
                                             std::span<const SerialPortEntry> enumeration) {
    const std::string_view named = TrimSpaceAndControls(portSetting);
    if (named.empty())
        return DiscoverReadingDevices(enumeration);
    ReadingDeviceDiscovery discovery;
    discovery.ports.emplace_back(named);
    discovery.foundDescription = kReadingDeviceName;
    return discovery;
}

PortResolution ReadingDevicePortChoice::Resolve(const ReadingDeviceDiscovery& discovery) {
    PortResolution resolution;
    const std::size_t count = discovery.ports.size();
    if (count == 0)
        return resolution;
    if (count == 1) {
        resolution.decision = PortDecision::Use;
        resolution.port = discovery.ports.front();
        return resolution;
    }
    // A choice made among two ports is dropped when three are found, because its index belonged to
    // the shorter list.
    if (count != countWhenMade_)
        made_ = false;
    if (made_ && index_ < count) {
        resolution.decision = PortDecision::Use;
        resolution.port = discovery.ports[index_];
        return resolution;
    }
    made_ = false;
    // Choose() checks its index against this copy, so the answer refers to the list the operator
    // was shown, even if the ports change meanwhile.
    offered_ = discovery.ports;
    resolution.decision = PortDecision::Choose;
    resolution.candidates = offered_;
    return resolution;
}

Outcome<std::string> ReadingDevicePortChoice::Choose(std::size_t index) {
    if (index >= offered_.size())
        return Failure{FailureKind::InvalidInput, "Порт не выбран"};
    made_ = true;
    index_ = index;
    countWhenMade_ = offered_.size();
    std::string port = offered_[index];
    // Each question takes one answer: another Choose() before the next question finds no
    // candidates and is refused.
    offered_.clear();
    return port;
}

} // namespace kovl
