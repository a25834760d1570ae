#include "workstation/settings.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <system_error>

#include "model/ini_file.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

fs::path ToPath(const QString& text) {
    return fs::path(text.toStdU16String());
}

bool FolderWritable(const fs::path& folder) {
    const QFileInfo info(QString::fromStdU16String(folder.u16string()));
    return !folder.empty() && info.isDir() && info.isWritable();
}

fs::path UserFolder(QStandardPaths::StandardLocation location) {
    fs::path folder = ToPath(QStandardPaths::writableLocation(location));
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

} // namespace

fs::path SettingsFilePath(const fs::path& executable) {
    const fs::path folder = executable.parent_path();
    if (FolderWritable(folder))
        return folder / "KOVL.INI";
    return UserFolder(QStandardPaths::AppConfigLocation) / "KOVL.INI";
}

WorkstationSettings LoadSettings(const fs::path& iniPath) {
    WorkstationSettings settings;
    std::error_code error;
    if (!fs::exists(iniPath, error))
        return settings;
    const Outcome<IniFile> loaded = IniFile::Load(iniPath);
    if (!loaded)
        return settings;
    const IniFile& ini = loaded.value();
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
    Outcome<IniFile> loaded = IniFile::Load(iniPath);
    if (!loaded)
        return loaded.failure();
    IniFile& ini = loaded.value();
    ini.WriteString("Naladchik", "FIO", settings.fio);
    ini.WriteString("Naladchik", "MestoR", settings.mestoR);
    ini.WriteString("Naladchik", "Nomer", settings.nomer);
    ini.WriteString("Naladchik", "Srok", settings.srok);
    return ini.Save(iniPath);
}

fs::path ProgramFolder(const fs::path& executable) {
    const fs::path folder = executable.parent_path();
    if (FolderWritable(folder))
        return folder;
    return UserFolder(QStandardPaths::AppDataLocation);
}

fs::path DefaultDataFolder(const fs::path& executable) {
    fs::path folder = ProgramFolder(executable) / "Данные";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

} // namespace kovl
