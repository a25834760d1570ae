#include "workstation/settings.h"

#include "qtui/settings_file.h"

namespace kovl {

namespace fs = std::filesystem;

fs::path SettingsFilePath(const fs::path& executable) {
    return SettingsFilePath(executable, "KOVL.INI");
}

WorkstationSettings LoadSettings(const fs::path& iniPath) {
    WorkstationSettings settings;
    const IniFile ini = ReadSettingsFile(iniPath);
    settings.naladchikDefault = ini.ReadString("Main", "Naladchik", settings.naladchikDefault);
    settings.serviceCodeHash = ini.ReadString("Main", "ServiceCode", settings.serviceCodeHash);
    settings.hiddenSequence = ini.ReadString("Main", "HiddenSequence", settings.hiddenSequence);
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
