/*
 * Pins the bytes of a read and a write header.
 */
#include <gtest/gtest.h>

#include "protocol/reading_device_header.h"

namespace kovl {
namespace {

TEST(ReadingDeviceHeader, CarriesPageOffsetLengthAndTrailerLowByteFirst) {
    EXPECT_EQ(BuildReadingDeviceHeader(0x01, 0, 0),
              (ReadingDeviceHeader{0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x02, 0xFF, 0x00}));
    // Page 745 is 0x02E9 and travels as E9 02; 0x1234 travels as 34 12.
    EXPECT_EQ(BuildReadingDeviceHeader(0x02, 745, 0x1234),
              (ReadingDeviceHeader{0x0B, 0x02, 0xE9, 0x02, 0x34, 0x12, 0x10, 0x02, 0xFF, 0x00}));
}

} // namespace
} // namespace kovl
