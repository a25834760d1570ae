/*
 * Answers questions about a path before the file behind it is read or replaced. InspectPath looks
 * through links at the final object, while FollowLinks walks the links itself to learn the final
 * name. Both fail with a bare reason, and HasFileExtension looks at the name alone without
 * touching the disk.
 */
#include "model/file_type.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/error_reason.h"

namespace kovl {
namespace {

// The kernel's own limit for a path's links.
constexpr int kMaxLinks = 40;

Failure ReasonOnly(int errorNumber) {
    return Failure{FailureKind::File, ErrorReason(errorNumber)};
}

} // namespace

Outcome<PathState> InspectPath(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // stat follows links, so a dangling link also ends here and reports Missing, a success
        // rather than a failure.
        if (errno == ENOENT)
            return PathState{};
        return ReasonOnly(errno);
    }
    PathState state;
    if (S_ISREG(info.st_mode))
        state.kind = PathKind::Regular;
    else if (S_ISDIR(info.st_mode))
        state.kind = PathKind::Directory;
    else
        state.kind = PathKind::Other;
    state.identity = {static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
    state.size = static_cast<std::uint64_t>(info.st_size);
    return state;
}

Outcome<std::filesystem::path> FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return current; // a new file, or the missing end of a dangling link
            return ReasonOnly(errno);
        }
        if (!S_ISLNK(info.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return ReasonOnly(errno);
        // readlink cuts silently and adds no terminator, so a completely filled buffer may hold a
        // shortened target and is refused.
        if (static_cast<std::size_t>(length) >= target.size())
            return ReasonOnly(ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        const std::filesystem::path link(target);
        // A link /a/b/x holding ../c continues as /a/b/../c.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    // Reached for a cycle, or when the 40 look-ups are used up before a non-link is found.
    return ReasonOnly(ELOOP);
}

bool HasFileExtension(const std::filesystem::path& path, std::string_view extension) {
    const std::string name = path.filename().string();
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values, which UTF-8
        // bytes can be.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i])
            return false;
    }
    return true;
}

} // namespace kovl
