#pragma once
// The Wi-Fi tool's settings file: named after the executable with ".INI", next to it when that
// folder is writable, else in the per-user configuration folder. Read once at start, written
// in full when the program closes; keys of other owners in the file are kept.

#include <filesystem>
#include <string>

#include "model/outcome.h"
#include "protocol/image_transfer.h"
#include "qtui/access_code.h"

namespace kovl {

inline constexpr const char* kDefaultDeviceAddress = "192.168.4.1";
inline constexpr int kDefaultDevicePort = 8888;
inline constexpr int kMinDevicePort = 100;
inline constexpr int kMaxDevicePort = 65535;
inline constexpr int kDefaultPollInterval = 300;
inline constexpr int kMinPollInterval = 3;
inline constexpr int kMaxPollInterval = 10000;
inline constexpr int kMaxAddressLength = 15;
inline constexpr int kMaxPageRepeats = 1000;

struct WifiSettings {
    bool rememberPosition = true; // "OnMemo"
    int top = 0;
    int left = 0;
    bool skinned = true;       // "Skin"
    int skinIndex = 0;         // "NumSkin" in section "Skin"
    std::string adjusterName;  // "NName"
    bool confirmWrites = true; // "Check"
    int pollInterval = kDefaultPollInterval;
    std::string host = kDefaultDeviceAddress;
    int port = kDefaultDevicePort;
    // How often a failed page is asked for again before a whole-image run gives up.
    int pageRepeats = static_cast<int>(kDefaultPageRepeats);
    // A salted hash of the access code, never the code. Read only: set by the administrator.
    std::string serviceCodeHash = kDefaultServiceCodeHash;
    // "Main" / "OTKNames", as in the workstation's settings: the adjusters who may set the ОТК
    // date, separated by ";". Read only: set by configuration.
    std::string otkNames;
};

// "<executable name>.INI" in the folder chosen as described above.
std::filesystem::path WifiSettingsPath(const std::filesystem::path& executable);

// Defaults for every key the file lacks or holds out of range.
WifiSettings LoadWifiSettings(const std::filesystem::path& iniPath);

// Every key of the table but the access code's hash.
Status SaveWifiSettings(const std::filesystem::path& iniPath, const WifiSettings& settings);

} // namespace kovl
