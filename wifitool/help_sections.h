#pragma once
// The sections of the Wi-Fi service tool's manual (kovl_wifi.html) that F1 and "Справка" open:
// one for each of its windows and the editor's sheets.

#include <vector>

#include "qtui/help_launcher.h"

namespace kovl {

inline constexpr const char* kWifiManual = "kovl_wifi.html";
inline constexpr const char* kWifiContents = "connect";

std::vector<HelpSection> WifiHelpSections();

} // namespace kovl
