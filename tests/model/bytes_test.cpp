#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "model/bytes.h"

namespace kovl {
namespace {

TEST(Bytes, ReadsUnalignedLittleEndianAndStaysInside) {
    std::array<std::uint8_t, 8> raw = {0x00, 0x10, 0x27, 0x00, 0x00, 0x80, 0x3F, 0xFC};
    EXPECT_EQ(ReadU16(raw, 1), 10000);
    EXPECT_EQ(ReadI8(raw, 7), -4);
    EXPECT_FLOAT_EQ(ReadF32(raw, 3), 1.0f); // float at an odd offset
    EXPECT_EQ(ReadU16(raw, 7), 0x00FC);     // the missing high byte reads as zero
    EXPECT_EQ(ReadU32(raw, 100), 0u);
    WriteU32(raw, 6, 0xAABBCCDD); // only the two bytes inside are written
    EXPECT_EQ(raw[6], 0xDD);
    EXPECT_EQ(raw[7], 0xCC);
}

} // namespace
} // namespace kovl
