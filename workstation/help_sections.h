#pragma once
// The sections of the workstation's manual (registrator.html) that F1 and "Справка" open: one
// for each help context of the main window, its pages, the service options and the dialogs.

#include <vector>

#include "qtui/help_launcher.h"

namespace kovl {

inline constexpr const char* kWorkstationManual = "registrator.html";
// The main window and its page control, the action "Справка" itself.
inline constexpr const char* kWorkstationContents = "contents";

std::vector<HelpSection> WorkstationHelpSections();

} // namespace kovl
