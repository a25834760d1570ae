#include "model/file_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace kovl {

std::string FileErrorText(const std::filesystem::path& path, int errorNumber) {
    return "«" + path.string() + "»: " + std::generic_category().message(errorNumber);
}

Outcome<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                 std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{FailureKind::File, "Не удалось открыть файл " + FileErrorText(path, errno)};

    std::vector<std::uint8_t> bytes(maxBytes);
    std::size_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t got = ::read(fd, bytes.data() + filled, maxBytes - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return Failure{FailureKind::File,
                           "Не удалось прочитать файл " + FileErrorText(path, error)};
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

} // namespace kovl
