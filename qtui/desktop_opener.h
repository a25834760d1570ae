#pragma once
// Hands a file to the desktop to open (documents, help).

#include <QString>

#include "model/outcome.h"

namespace kovl {

// Opens `path` with the desktop's program for its type. When the environment variable
// KOVL_OPEN_COMMAND names a program, that program is started with the path as its only
// argument instead (tests, kiosk set-ups); the value is a program, never a shell command line.
// The failure tells why nothing could be started.
Status OpenWithDesktop(const QString& path);

} // namespace kovl
