#pragma once
// When the factory check date of a recorder (ОТК, "Дата проверки в ОТК") may be changed: only
// by an adjuster of the factory's quality control, recognised by name. The names are a setting;
// the installation date has its own rule (installation_date.h).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/editor_program.h"

namespace kovl {

// KOVL.INI: the names, separated by ";". Empty by default: nobody may change the date until
// the list is set.
inline constexpr std::string_view kOtkNamesSection = "Main";
inline constexpr std::string_view kOtkNamesKey = "OTKNames";

// The names of the setting, trimmed; empty entries are dropped (an empty name would be found
// in every adjuster's name).
std::vector<std::string> ParseOtkNames(std::string_view setting);

// The adjuster's full name ("Ф.И.О." of "Наладчик") contains one of the names, letter case as
// written.
bool OtkDateAcceptable(std::string_view adjusterFullName, std::span<const std::string> otkNames);

// The same per program: the workstation looks for a name inside the adjuster's full name, the
// service tool accepts only an adjuster name (trimmed) equal to one of the names.
bool OtkDateAcceptable(EditorProgram program, std::string_view adjusterName,
                       std::span<const std::string> otkNames);

} // namespace kovl
