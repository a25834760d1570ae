#pragma once
// Reading a whole (or the start of a) file into memory, with a message the user can read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/outcome.h"

namespace kovl {

// At most maxBytes from the start of the file. The failure names the file and the system's reason.
Outcome<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                 std::size_t maxBytes);

// "«path»: reason" for messages that report a failed file operation.
std::string FileErrorText(const std::filesystem::path& path, int errorNumber);

} // namespace kovl
