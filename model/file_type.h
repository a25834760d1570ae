#pragma once
// What a path names once its links are followed. Only regular files are read or replaced: a FIFO
// blocks the reader until some writer comes, and a rename over a device node replaces the device.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "model/outcome.h"

namespace kovl {

enum class PathKind { Missing, Regular, Directory, Other };

// The same device and inode: one file under any name, hard or symbolic link.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct PathState {
    PathKind kind = PathKind::Missing;
    FileIdentity identity; // when it exists
    std::uint64_t size = 0;
};

// Links followed. A failure other than "no such file" carries only the reason (ErrorReason); the
// caller puts it into its own sentence.
Outcome<PathState> InspectPath(const std::filesystem::path& path);

// Where a write to `path` lands: the end of the chain of symbolic links of its last component
// (relative links are read from the link's folder). The result need not exist. A failure
// carries only the reason, as above.
Outcome<std::filesystem::path> FollowLinks(const std::filesystem::path& path);

// The file name (not a folder of the path) ends in `extension`, written in lower case, in any
// letter case: ".bbu" is met by "DATA.BBU" and by ".bbu" itself.
bool HasFileExtension(const std::filesystem::path& path, std::string_view extension);

} // namespace kovl
