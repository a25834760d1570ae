/*
 * Checks the 128-byte header at the start of the statistics page and the wrapping of ring
 * pointers. The header codec passes pointers through unchanged, even a negative offset, so that
 * encoding restores the same bytes. WrapRingPosition is the separate step that turns such a
 * pointer into a position inside a ring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/statistics_header.h"

namespace kovl {
namespace {

TEST(StatisticsHeader, FieldsSitAtTheirOffsetsAndOnlyTheHeaderIsWritten) {
    std::array<std::uint8_t, 528> page{};
    page.fill(0xA5);
    WriteU32(page, 0, 123456);
    WriteU32(page, 4, 77);
    // Above 2147483647, so this count survives only if it is read as unsigned.
    WriteU32(page, 8, 4000000000u);
    // The floats here are exact in binary, which is why they can be compared with plain equality.
    WriteF32(page, 12, 1.5f);  // crane total load
    WriteF32(page, 28, 4.25f); // winch 4 total load
    WriteF32(page, 32, 10.0f); // crane time under load
    WriteF32(page, 48, 0.5f);  // winch 4 time under load
    WriteI16(page, 52, 19);
    WriteI16(page, 54, 506);
    WriteI16(page, 56, 99);
    WriteI16(page, 58, 22);
    WriteI16(page, 60, 599);
    WriteI16(page, 62, -1);
    WriteU32(page, 64, 11);     // mechanism 1 switch-ons
    WriteU32(page, 76, 14);     // mechanism 4
    WriteF32(page, 80, 2.0f);   // mechanism 1 time
    WriteF32(page, 92, 8.0f);   // mechanism 4
    WriteU32(page, 96, 21);     // winch 1 switch-ons
    WriteU32(page, 108, 24);    // winch 4
    WriteF32(page, 112, 3.0f);  // winch 1 time
    WriteF32(page, 124, 9.75f); // winch 4

    const StatisticsHeader h = DecodeStatisticsHeader(page);
    EXPECT_EQ(h.totalWorkMinutes, 123456u);
    EXPECT_EQ(h.tripCount, 77u);
    EXPECT_EQ(h.cycleCount, 4000000000u);
    // Entry 0 is the crane and 1 to 4 are the winches: entry 4 lies at 12 + 4 * 4 = 28. The
    // switch-on and time arrays have no crane entry, so there index 0 is number 1.
    EXPECT_EQ(h.totalLoad[0], 1.5f);
    EXPECT_EQ(h.totalLoad[4], 4.25f);
    EXPECT_EQ(h.timeUnderLoad[0], 10.0f);
    EXPECT_EQ(h.timeUnderLoad[4], 0.5f);
    EXPECT_EQ(h.stopRing, (RingPointer{19, 506}));
    EXPECT_EQ(h.cycleRing, (RingPointer{99, 22}));
    EXPECT_EQ(h.logPointer, (RingPointer{599, -1}));
    EXPECT_EQ(h.mechanismSwitchOns[0], 11u);
    EXPECT_EQ(h.mechanismSwitchOns[3], 14u);
    EXPECT_EQ(h.mechanismTime[0], 2.0f);
    EXPECT_EQ(h.mechanismTime[3], 8.0f);
    EXPECT_EQ(h.winchSwitchOns[0], 21u);
    EXPECT_EQ(h.winchSwitchOns[3], 24u);
    EXPECT_EQ(h.winchTime[0], 3.0f);
    EXPECT_EQ(h.winchTime[3], 9.75f);

    std::array<std::uint8_t, 528> rewritten{};
    // A fill other than 0xA5 shows which bytes the encoder wrote: 0 to 127 must match the source
    // page, the rest must stay 0x3C.
    rewritten.fill(0x3C);
    EncodeStatisticsHeader(h, rewritten);
    EXPECT_TRUE(std::equal(page.begin(), page.begin() + 128, rewritten.begin()));
    EXPECT_TRUE(std::all_of(rewritten.begin() + 128, rewritten.end(),
                            [](std::uint8_t b) { return b == 0x3C; }));
}

TEST(RingPosition, PointersFromTheImageAreWrappedIntoTheRing) {
    struct Case {
        std::int16_t page, offset;
        std::size_t ringSize, position;
    };
    // The position is page * 528 + offset, reduced to the range from 0 to just below the ring
    // size: 19 * 528 + 506 = 10538 fits already. Page -32768 gives -17301504, whose remainder of
    // -35904 becomes 16896 after adding 52800. A ring size of 0 must return 0, as a division by it
    // would be undefined.
    const Case cases[] = {
        {0, 0, 10560, 0},
        {19, 506, 10560, 10538},
        {19, 528, 10560, 0},         // exactly one ring
        {20, 5, 10560, 5},           // a page past the end
        {-1, 0, 10560, 10560 - 528}, // negative page
        {0, -1, 10560, 10559},       // negative offset
        {0, 600, 10560, 600},        // an offset beyond its page still names a byte
        {-32768, 0, 52800, (52800 - (32768 * 528) % 52800) % 52800},
        {5, 5, 0, 0}, // no ring
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapRingPosition({c.page, c.offset}, c.ringSize), c.position)
            << c.page << "/" << c.offset << " in " << c.ringSize;
    }
}

} // namespace
} // namespace kovl
