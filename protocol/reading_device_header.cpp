/*
 * Builds the fixed ten-byte request header for one page: two single bytes, then four 16-bit fields
 * at offsets 2, 4, 6 and 8.
 */
#include "protocol/reading_device_header.h"

#include "model/bytes.h"
#include "model/recorder_image.h"

namespace kovl {

namespace {
constexpr std::uint8_t kAddress = 0x0B;
constexpr std::size_t kPageOffset = 2;
constexpr std::size_t kStartOffset = 4;
constexpr std::size_t kLengthOffset = 6;
constexpr std::size_t kTrailerOffset = 8;
constexpr std::uint16_t kTrailer = 0x00FF;
} // namespace

// The start offset arrives already cut to 16 bits: image offset 105600 is passed as 40064.
ReadingDeviceHeader BuildReadingDeviceHeader(std::uint8_t function, std::uint16_t page,
                                             std::uint16_t startOffset) {
    ReadingDeviceHeader header{kAddress, function};
    WriteU16(header, kPageOffset, page);
    WriteU16(header, kStartOffset, startOffset);
    WriteU16(header, kLengthOffset, static_cast<std::uint16_t>(kPageSize));
    WriteU16(header, kTrailerOffset, kTrailer);
    return header;
}

} // namespace kovl
