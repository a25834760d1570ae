/*
 * Maps the tool's settings between an INI file and a WifiSettings struct. Loading starts from the
 * struct's own defaults and passes each as the fallback of its read, so a missing key keeps its
 * default. Numbers and the address are checked on loading only; saving writes the struct as it
 * stands.
 */
#include "wifitool/wifi_settings.h"

#include <algorithm>

#include "config/otk_date.h"
#include "qtui/program_folders.h"
#include "qtui/settings_file.h"

namespace kovl {

namespace {

constexpr const char* kMain = "Main";
constexpr const char* kSkin = "Skin";

// Both bounds count as inside. A value outside is replaced, not clamped: a poll interval of 2
// becomes 300, not the minimum 3.
int InRange(int value, int minimum, int maximum, int fallback) {
    return value >= minimum && value <= maximum ? value : fallback;
}

} // namespace

std::filesystem::path WifiSettingsPath(const std::filesystem::path& executable) {
    // The stem drops the extension, so "tool.exe" gives "tool.INI".
    std::filesystem::path name = executable.stem();
    name += ".INI";
    return SettingsFilePath(executable, name);
}

WifiSettings LoadWifiSettings(const std::filesystem::path& iniPath) {
    const IniFile ini = ReadSettingsFile(iniPath);
    WifiSettings s;
    s.rememberPosition = ini.ReadBool(kMain, "OnMemo", s.rememberPosition);
    s.top = ini.ReadInteger(kMain, "Top", s.top);
    s.left = ini.ReadInteger(kMain, "Left", s.left);
    s.skinned = ini.ReadBool(kMain, "Skin", s.skinned);
    // A negative index becomes 0; no upper limit is applied here.
    s.skinIndex = std::max(0, ini.ReadInteger(kSkin, "NumSkin", s.skinIndex));
    s.adjusterName = ini.ReadString(kMain, "NName", s.adjusterName);
    s.confirmWrites = ini.ReadBool(kMain, "Check", s.confirmWrites);
    s.pollInterval = InRange(ini.ReadInteger(kMain, "Interval", s.pollInterval), kMinPollInterval,
                             kMaxPollInterval, kDefaultPollInterval);
    std::string host = ini.ReadString(kMain, "Host", s.host);
    // An address of more than 15 characters is dropped and the default stays.
    if (host.size() <= static_cast<std::size_t>(kMaxAddressLength))
        s.host = std::move(host);
    s.port = InRange(ini.ReadInteger(kMain, "Port", s.port), kMinDevicePort, kMaxDevicePort,
                     kDefaultDevicePort);
    s.pageRepeats = InRange(ini.ReadInteger(kMain, "Repeats", s.pageRepeats), 0, kMaxPageRepeats,
                            s.pageRepeats);
    s.serviceCodeHash = ini.ReadString(kMain, "ServiceCode", s.serviceCodeHash);
    s.otkNames = ini.ReadString(kOtkNamesSection, kOtkNamesKey, s.otkNames);
    return s;
}

// The access code's hash and the list of adjusters' names are not written, so a value changed in
// memory never reaches the file.
Status SaveWifiSettings(const std::filesystem::path& iniPath, const WifiSettings& s) {
    return UpdateSettingsFile(iniPath, [&](IniFile& ini) {
        ini.WriteInteger(kMain, "Top", s.top);
        ini.WriteInteger(kMain, "Left", s.left);
        ini.WriteBool(kMain, "Skin", s.skinned);
        ini.WriteInteger(kMain, "Interval", s.pollInterval);
        ini.WriteBool(kMain, "Check", s.confirmWrites);
        ini.WriteBool(kMain, "OnMemo", s.rememberPosition);
        ini.WriteString(kMain, "NName", s.adjusterName);
        ini.WriteString(kMain, "Host", s.host);
        ini.WriteInteger(kMain, "Port", s.port);
        ini.WriteInteger(kMain, "Repeats", s.pageRepeats);
        ini.WriteInteger(kSkin, "NumSkin", s.skinIndex);
    });
}

} // namespace kovl
