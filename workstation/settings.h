#pragma once
// The workstation's settings file (KOVL.INI) and the folders the program keeps its files in.
//
// The service access code is a setting ("ServiceCode" in "Main") that the program reads back
// in clear: it goes to the recorder with every service write, and the recorder judges it, so a
// hash would not do. The file is therefore written readable by its owner only, and a file that
// holds the code is made so when it is read. The code is compared in constant time
// (AccessCodesEqual), shown only masked and never logged.

#include <filesystem>
#include <string>

#include "model/outcome.h"
#include "qtui/program_folders.h"
#include "workstation/hidden_sequence.h"

namespace kovl {

// The code the service staff are given with the program.
inline constexpr const char* kDefaultServiceCode = "*cyfdwf*";
// As many characters as the recorder's code field (service page offset 165) holds.
inline constexpr std::size_t kServiceCodeLength = 8;

struct WorkstationSettings {
    std::string naladchikDefault = "Мастер";
    std::string fio, mestoR, nomer, srok;
    // A configured value that is empty or longer than the recorder's field leaves the default.
    std::string serviceCode = kDefaultServiceCode;
    std::string hiddenSequence = std::string(kDefaultHiddenSequence);
    // Where "Имитатор прибора" listens ("SimulatorAddress" in "Main"): this computer only
    // unless the file opens it to the network (see pages/simulator_endpoint.h).
    std::string simulatorAddress = "127.0.0.1";
    // The file could not be read as settings: every value is a default.
    bool damaged = false;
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
