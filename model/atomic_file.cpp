#include "model/atomic_file.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/error_reason.h"
#include "model/file_type.h"
#include "model/temporary_file.h"

namespace kovl {
namespace {

bool WriteAll(int fd, ConstBytes contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(fd, contents.data() + written, contents.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        written += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

Status WriteFileAtomically(const std::filesystem::path& path, ConstBytes contents,
                           FileAccess access) {
    const auto failed = [&path](const std::string& reason) {
        std::string message = "Не удалось записать файл «";
        message += path.string();
        message += "»: ";
        message += reason;
        return Failure{FailureKind::File, std::move(message)};
    };

    // Renaming over a link would replace the link; the file it leads to is the one to replace.
    const auto resolved = FollowLinks(path);
    if (!resolved)
        return failed(resolved.message());
    const std::filesystem::path& target = resolved.value();
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(ErrorReason(EISDIR));
    if (exists && !S_ISREG(existing.st_mode))
        return failed(kNotRegularFileReason);

    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    RemoveStaleTemporaries(folder);
    TemporaryFile temporary(folder);
    if (!temporary.ok())
        return failed(ErrorReason(temporary.error()));

    // An existing file keeps its permissions; an owner-only file is never readable by others,
    // not even for the moment before the rename. Without those permissions nothing is written:
    // the file would hold what others must not read, or lose what they may.
    int error = 0;
    if (access == FileAccess::OwnerOnly) {
        if (::fchmod(temporary.fd(), S_IRUSR | S_IWUSR) != 0)
            error = errno;
    } else if (exists && ::fchmod(temporary.fd(), existing.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && (!WriteAll(temporary.fd(), contents) || ::fsync(temporary.fd()) != 0))
        error = errno;
    if (const int closed = temporary.Close(); error == 0)
        error = closed;
    if (error == 0)
        error = temporary.RenameTo(target);
    if (error != 0)
        return failed(ErrorReason(error)); // the temporary goes with it
    return Success();
}

} // namespace kovl
