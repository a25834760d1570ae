#include "model/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/error_reason.h"

namespace kovl {
namespace {

Failure OpenFailure(const std::filesystem::path& path, const std::string& reason) {
    std::string message = "Не удалось открыть файл «";
    message += path.string();
    message += "»: ";
    message += reason;
    return Failure{FailureKind::File, std::move(message)};
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::string FileErrorText(const std::filesystem::path& path, int errorNumber) {
    std::string text = "«";
    text += path.string();
    text += "»: ";
    text += ErrorReason(errorNumber);
    return text;
}

Outcome<FileStart> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
    // The type is checked before the open: opening a FIFO waits for a writer, opening a device
    // may already act on it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return OpenFailure(path, ErrorReason(errno));
    if (S_ISDIR(info.st_mode))
        return OpenFailure(path, ErrorReason(EISDIR));
    if (!S_ISREG(info.st_mode))
        return OpenFailure(path, kNotRegularFileReason);

    // Non-blocking and checked again, in case the name was replaced since the look-up.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return OpenFailure(path, ErrorReason(errno));
    if (::fstat(file.fd, &info) != 0)
        return OpenFailure(path, ErrorReason(errno));
    if (!S_ISREG(info.st_mode))
        return OpenFailure(path, kNotRegularFileReason);

    FileStart start;
    start.fileSize = static_cast<std::uint64_t>(info.st_size);
    // Sized by the file, not by the limit; a file that grows meanwhile is read on up to it.
    const std::size_t expected =
        static_cast<std::size_t>(std::min<std::uint64_t>(start.fileSize, maxBytes));
    start.bytes.resize(std::max<std::size_t>(std::min(expected + 1, maxBytes), 1));
    std::size_t filled = 0;
    while (filled < maxBytes) {
        if (filled == start.bytes.size())
            start.bytes.resize(std::min(maxBytes, start.bytes.size() * 2));
        const ssize_t got =
            ::read(file.fd, start.bytes.data() + filled, start.bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::string message = "Не удалось прочитать файл ";
            message += FileErrorText(path, errno);
            return Failure{FailureKind::File, std::move(message)};
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    start.bytes.resize(filled);
    return start;
}

Outcome<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                 std::size_t maxBytes) {
    auto start = ReadFileStart(path, maxBytes);
    if (!start)
        return start.failure();
    return std::move(start.value().bytes);
}

} // namespace kovl
