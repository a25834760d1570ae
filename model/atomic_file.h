#pragma once
// Replacing a user's file in two steps: write a temporary file in the same folder, then rename it
// over the target. A failure at any point leaves the old file as it was and no temporary behind
// (see temporary_file.h for temporaries of a killed process).
// A symbolic link is written through: its final target is replaced and the link kept. A target
// that exists and is not a regular file (a device, a FIFO, a socket, a folder) is refused.

#include <filesystem>

#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

// Who may read the new file: as the old one (new files as the umask allows), or its owner only
// (settings that hold an access code).
enum class FileAccess { AsBefore, OwnerOnly };

// The failure reads "Не удалось записать файл «path»: reason".
Status WriteFileAtomically(const std::filesystem::path& path, ConstBytes contents,
                           FileAccess access = FileAccess::AsBefore);

} // namespace kovl
