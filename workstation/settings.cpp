#include "workstation/settings.h"

#include <system_error>

#include "qtui/settings_file.h"
#include "qtui/text_conversion.h"

namespace kovl {

namespace fs = std::filesystem;

namespace {

// Counts UTF-16 units, not UTF-8 bytes: eight Cyrillic letters take 16 bytes in the string but
// count as 8 and fit.
bool UsableServiceCode(const std::string& code) {
    const qsizetype length = Q(code).size();
    return length > 0 && static_cast<std::size_t>(length) <= kServiceCodeLength;
}

// The code must not be readable by others; a file that cannot be changed stays as it is.
void KeepOwnerOnly(const fs::path& iniPath) {
    std::error_code error;
    const fs::perms current = fs::status(iniPath, error).permissions();
    if (error)
        return;
    constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;
    // With the remove option only these bits are cleared, so 0644 becomes 0600; without it the
    // mode would be replaced by kOthers itself. The error is left unread, so a failure here does
    // not stop the load.
    if ((current & kOthers) != fs::perms::none)
        fs::permissions(iniPath, kOthers, fs::perm_options::remove, error);
}

} // namespace

fs::path SettingsFilePath(const fs::path& executable) {
    return SettingsFilePath(executable, "KOVL.INI");
}

WorkstationSettings LoadSettings(const fs::path& iniPath) {
    WorkstationSettings settings;
    const IniFile ini = ReadSettingsFile(iniPath);
    settings.damaged = ini.Damaged();
    settings.naladchikDefault = ini.ReadString("Main", "Naladchik", settings.naladchikDefault);
    const std::string code = ini.ReadString("Main", "ServiceCode", "");
    if (!code.empty())
        KeepOwnerOnly(iniPath);
    if (UsableServiceCode(code))
        settings.serviceCode = code;
    settings.hiddenSequence = ini.ReadString("Main", "HiddenSequence", settings.hiddenSequence);
    settings.simulatorAddress =
        ini.ReadString("Main", "SimulatorAddress", settings.simulatorAddress);
    settings.fio = ini.ReadString("Naladchik", "FIO", "");
    settings.mestoR = ini.ReadString("Naladchik", "MestoR", "");
    settings.nomer = ini.ReadString("Naladchik", "Nomer", "");
    settings.srok = ini.ReadString("Naladchik", "Srok", "");
    return settings;
}

Status SaveAdjusterKeys(const fs::path& iniPath, const WorkstationSettings& settings) {
    return UpdateSettingsFile(iniPath, [&settings](IniFile& ini) {
        ini.WriteString("Naladchik", "FIO", settings.fio);
        ini.WriteString("Naladchik", "MestoR", settings.mestoR);
        ini.WriteString("Naladchik", "Nomer", settings.nomer);
        ini.WriteString("Naladchik", "Srok", settings.srok);
    });
}

fs::path DefaultDataFolder(const fs::path& executable) {
    return ProgramSubfolder(executable, "Данные");
}

} // namespace kovl
