#pragma once
// Header of the serial link to the reading device: no CRC, no line end. A read is answered by
// the 528 raw page bytes; a write is followed by them and answered with 6 bytes nobody examines.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kovl {

inline constexpr std::size_t kReadingDeviceHeaderSize = 10;
inline constexpr std::size_t kReadingDeviceWriteReplySize = 6;
using ReadingDeviceHeader = std::array<std::uint8_t, kReadingDeviceHeaderSize>;

// Function 0x01 read or 0x02 write; start offset = low 16 bits of the run's image offset.
ReadingDeviceHeader BuildReadingDeviceHeader(std::uint8_t function, std::uint16_t page,
                                             std::uint16_t startOffset);

} // namespace kovl
