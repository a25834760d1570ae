#pragma once
// Why a file operation failed, in the language of the rest of the message: Russian for the
// errors users meet every day, the system's own text for the rare rest.

#include <string>

namespace kovl {

std::string ErrorReason(int errorNumber);

// A path that names a FIFO, a device or a socket: reading would block or consume someone else's
// data, replacing it would put a file where a device was.
inline constexpr const char* kNotRegularFileReason =
    "это не обычный файл (устройство, канал или сокет)";

} // namespace kovl
