#pragma once
// Settings kept in an INI file (Windows-1251, as the programs always kept them): read with a
// default for every key the file lacks, written back key by key so that keys the program does
// not own survive.

#include <filesystem>
#include <functional>

#include "model/ini_file.h"
#include "model/outcome.h"

namespace kovl {

// The file's keys; a missing or unreadable file gives no keys, so every read takes its default.
IniFile ReadSettingsFile(const std::filesystem::path& path);

// Loads the file with every key it holds, lets `change` write its keys and replaces the file,
// readable by its owner only (the workstation's holds the service access code).
// A file that exists but cannot be read is left alone: the failure says why.
Status UpdateSettingsFile(const std::filesystem::path& path,
                          const std::function<void(IniFile&)>& change);

} // namespace kovl
