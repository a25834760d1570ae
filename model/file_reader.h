#pragma once
// Reading a whole (or the start of a) file into memory, with a message the user can read.
// Only regular files are read (links are followed): a FIFO, a device or a socket is refused at
// once instead of blocking the program or reading data that is not a file's.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/outcome.h"

namespace kovl {

struct FileStart {
    std::vector<std::uint8_t> bytes; // at most the bytes asked for, from the start of the file
    std::uint64_t fileSize = 0;      // the size of the whole file when it was opened
};

// The failure names the file and the reason ("Не удалось открыть файл «path»: reason").
Outcome<FileStart> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// The same, bytes only.
Outcome<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                 std::size_t maxBytes);

// "«path»: reason" for messages that report a failed file operation (see ErrorReason).
std::string FileErrorText(const std::filesystem::path& path, int errorNumber);

} // namespace kovl
