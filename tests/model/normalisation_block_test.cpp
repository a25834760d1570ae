/*
 * Checks the block of zero and nominal readings for four modes and four sensors, stored as
 * little-endian 16-bit numbers. Each mode takes 16 bytes, four zeros followed by four nominals,
 * and four current readings come after the block at byte 64. The remaining tests cover the span
 * calculation and the parsing of typed text into a 16-bit value.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "model/bytes.h"
#include "model/normalisation_block.h"
#include "model/recorder_image.h"

namespace kovl {
namespace {

using Page = std::array<std::uint8_t, kPageSize>;

TEST(NormalisationBlock, FFFFAtOffset0IsMinusOneForMode1Sensor1) {
    Page page{};
    page[0] = 0xFF;
    page[1] = 0xFF;
    const NormalisationBlock block = DecodeNormalisationBlock(page);
    EXPECT_EQ(block[0][0].zero, -1);
    EXPECT_EQ(block[0][0].nominal, 0);
}

TEST(NormalisationBlock, Mode3Sensor2MapsToOffsets34And42) {
    NormalisationBlock block{};
    // Indices start at 0, so this is mode 3, sensor 2. Its zero sits at 2 * 16 + 1 * 2 = 34 and
    // its nominal 8 bytes later, at 42.
    block[2][1] = {1234, -5678};
    Page page{};
    EncodeNormalisationBlock(block, page);
    EXPECT_EQ(ReadI16(page, 34), 1234);
    EXPECT_EQ(ReadI16(page, 42), -5678);
    // Everything outside the two 2-byte fields must still be zero.
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (i < 34 || (i > 35 && i < 42) || i > 43) {
            ASSERT_EQ(page[i], 0) << i;
        }
    }
}

TEST(NormalisationBlock, RoundTripLeavesBytes64OnUntouched) {
    NormalisationBlock block{};
    // Gives all 32 numbers different values, so a mix-up of modes, sensors or zero and nominal
    // breaks the round trip. Mode index 1, sensor index 2 gets -2002 and 2002.
    for (std::size_t m = 0; m < 4; ++m)
        for (std::size_t s = 0; s < 4; ++s)
            block[m][s] = {
                static_cast<std::int16_t>(-1000 * static_cast<int>(m + 1) - static_cast<int>(s)),
                static_cast<std::int16_t>(1000 * static_cast<int>(m + 1) + static_cast<int>(s))};
    Page page;
    page.fill(0xA5);
    EncodeNormalisationBlock(block, page);
    EXPECT_EQ(DecodeNormalisationBlock(page), block);
    for (std::size_t i = kNormalisationBlockSize; i < page.size(); ++i)
        ASSERT_EQ(page[i], 0xA5) << i;
}

TEST(NormalisationBlock, CurrentReadingsFollowTheBlock) {
    Page page{};
    WriteI16(page, 64, 100);
    WriteI16(page, 66, -2);
    // Bytes 68 and 69 are skipped, so the third reading stays 0.
    WriteI16(page, 70, 32767);
    const std::array<std::int16_t, 4> expected = {100, -2, 0, 32767};
    EXPECT_EQ(DecodeCurrentReadings(page), expected);
}

TEST(NormalisationBlock, SpanIsNominalMinusZeroWithoutOverflow) {
    EXPECT_EQ(Span({1200, 1150}), -50);
    // The result needs more than 16 bits: 32767 - (-32768) = 65535 would wrap to -1 in an int16_t.
    EXPECT_EQ(Span({-32768, 32767}), 65535);
    EXPECT_EQ(Span({32767, -32768}), -65535);
}

struct ParseCase {
    const char* text;
    bool accepted;
    std::int16_t value;
};

TEST(NormalisationBlock, ParseAcceptsOnlyWholeNumbersInRange) {
    const ParseCase cases[] = {
        {"1200", true, 1200}, {"-32768", true, -32768}, {"32767", true, 32767},
        {" 15 ", true, 15},   {"+7", true, 7},          {"0", true, 0},
        {"32768", false, 0},  {"-32769", false, 0},     {"abc", false, 0},
        {"", false, 0},       {"   ", false, 0},        {"12a", false, 0},
        {"1.5", false, 0},    {"+-5", false, 0},        {"99999999999999999999", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseNormalisationText(c.text);
        // An assertion, because value() and message() below are each read for one outcome only.
        ASSERT_EQ(parsed.ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(parsed.value(), c.value);
        } else {
            // The message must quote the text as typed, including blanks, so the input of three
            // spaces appears untrimmed.
            EXPECT_NE(parsed.message().find(std::string("«") + c.text + "»"), std::string::npos);
        }
    }
}

TEST(NormalisationBlock, RejectionNamesTheRange) {
    EXPECT_EQ(ParseNormalisationText("abc").message(),
              "«abc» не является целым числом от -32768 до 32767");
}

} // namespace
} // namespace kovl
