#pragma once
// The .bbu file type for the current user: an XDG MIME type and a desktop entry that opens
// data files with this executable. Written at every start, so the newest instance wins.

#include <QString>

#include <filesystem>

#include "model/outcome.h"

namespace kovl {

inline constexpr const char* kDataFileMimeType = "application/x-kovl-bbu";

// The Exec value of the desktop entry: the executable quoted and escaped as desktop entries
// require, followed by " %f".
QString DesktopExecLine(const std::filesystem::path& executable);

// Writes <data home>/mime/packages/kovl-bbu.xml and <data home>/applications/kovl.desktop
// (data home = XDG_DATA_HOME or ~/.local/share) and refreshes the desktop databases when
// their tools are installed.
Status RegisterDataFileType(const std::filesystem::path& executable);

} // namespace kovl
