#pragma once
// The workstation's settings file (KOVL.INI) and the folders the program keeps its files in.

#include <filesystem>
#include <string>

#include "model/outcome.h"
#include "qtui/access_code.h"
#include "qtui/program_folders.h"
#include "workstation/hidden_sequence.h"

namespace kovl {

struct WorkstationSettings {
    std::string naladchikDefault = "Мастер";
    std::string fio, mestoR, nomer, srok;
    // A salted hash of the service access code, never the code itself.
    std::string serviceCodeHash = std::string(kDefaultServiceCodeHash);
    std::string hiddenSequence = std::string(kDefaultHiddenSequence);
};

// "KOVL.INI" next to the executable when that folder is writable, else in the per-user
// configuration folder (created when missing).
std::filesystem::path SettingsFilePath(const std::filesystem::path& executable);

// Defaults for every key the file does not hold; a missing or unreadable file gives defaults.
WorkstationSettings LoadSettings(const std::filesystem::path& iniPath);

// Writes the four "Naladchik" keys; every other key of an existing file is kept.
Status SaveAdjusterKeys(const std::filesystem::path& iniPath, const WorkstationSettings& settings);

// ProgramFolder/"Данные", created when missing.
std::filesystem::path DefaultDataFolder(const std::filesystem::path& executable);

} // namespace kovl
