#pragma once
// Finding the reading device's serial port among the ports the system lists, and the choice
// among several. The enumeration itself is the Qt adapter's (protocol/qt); this is the rule.
//
// Two ways over the same list, the second only when the first finds nothing: a description
// that ends with "Reader PSI" (what the USB driver reports, sometimes with a prefix), then a
// description that is exactly "Reader PSI" once blanks are trimmed. A port named in the settings
// ("Main"/"PSIPort": a pseudo-terminal, a port without a USB description) is taken as it is.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ini_file.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::string_view kReadingDeviceName = "Reader PSI";
inline constexpr std::string_view kReadingDevicePortSection = "Main";
inline constexpr std::string_view kReadingDevicePortKey = "PSIPort";

// "Main"/"PSIPort" of the settings file; empty when not set.
std::string ReadingDevicePortSetting(const IniFile& settings);

struct SerialPortEntry {
    std::string portName;    // as the port is opened: "ttyUSB0", or a path "/dev/pts/3"
    std::string description; // the USB product text, empty for a port without one
};

struct ReadingDeviceDiscovery {
    std::vector<std::string> ports; // every matching port, sorted as texts
    std::string foundDescription;   // "Reader PSI" once a device is identified, else empty

    bool found() const { return !ports.empty(); }
    // Only an identified reading device is written to.
    bool identified() const { return foundDescription == kReadingDeviceName; }
};

ReadingDeviceDiscovery DiscoverReadingDevices(std::span<const SerialPortEntry> enumeration);

// The port of the setting when it is not blank (identified: the user named it), else the
// enumeration's.
ReadingDeviceDiscovery DiscoverReadingDevice(std::string_view portSetting,
                                             std::span<const SerialPortEntry> enumeration);

enum class PortDecision {
    NotFound, // status text kReadingDeviceNotFoundMessage (load only), nothing else
    Use,      // open `port`
    Choose,   // show the port-choice window with `candidates`, then call Choose(index)
};

struct PortResolution {
    PortDecision decision = PortDecision::NotFound;
    std::string port;
    std::vector<std::string> candidates;
};

// The port choice between discoveries: made once among several devices and kept for later
// runs, asked again on every load and whenever the number of devices changes.
class ReadingDevicePortChoice {
  public:
    // At the start of every load from the reading device (not before a write).
    void ClearForLoad() { made_ = false; }

    // One device is used directly; among several the remembered choice, or a question.
    PortResolution Resolve(const ReadingDeviceDiscovery& discovery);

    // "Выбрать" of the port-choice window: the index into the candidates of the last Resolve.
    // An index outside them is refused and leaves the choice as it was.
    Outcome<std::string> Choose(std::size_t index);

    bool made() const { return made_; }
    std::size_t index() const { return index_; }

  private:
    bool made_ = false;
    std::size_t index_ = 0;
    std::size_t countWhenMade_ = 0;
    std::vector<std::string> offered_;
};

} // namespace kovl
