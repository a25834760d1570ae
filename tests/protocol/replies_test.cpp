/*
 * Device replies are built here and put through the checks that the receiving side applies. Page,
 * clock and status replies end in a CRC byte that must match, while an acknowledgement is
 * recognised by its first two bytes and its length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "protocol/replies.h"

namespace kovl {
namespace {

TEST(Replies, DeviceRepliesHaveTheirLengthsAndPassTheCheck) {
    const std::vector<std::uint8_t> page(528, 0);
    const auto pageReply = PageReply(page);
    // 528 data bytes are followed by one CRC byte, at index 528.
    EXPECT_EQ(pageReply.size(), 529u);
    EXPECT_EQ(pageReply[528], 0x9F);
    EXPECT_TRUE(ReplyCrcMatches(pageReply));

    const auto clock = ClockReply({5, 30, 14, 31, 12, 24, 0});
    EXPECT_EQ(clock.size(), 8u);
    EXPECT_TRUE(ReplyCrcMatches(clock));

    const auto status = StatusReply(StatusRecordBytes{});
    EXPECT_EQ(status.size(), 64u);
    EXPECT_EQ(status[63], 0xEE);
    EXPECT_TRUE(ReplyCrcMatches(status));

    EXPECT_EQ(Acknowledgement(), (std::array<std::uint8_t, 3>{0xAA, 0xBB, 0xC5}));
}

TEST(Replies, PageReplyOfAShortSpanKeepsItsLength) {
    const std::vector<std::uint8_t> part(100, 0x33);
    const auto reply = PageReply(part);
    EXPECT_EQ(reply[99], 0x33);
    // The missing 428 bytes are filled with zeros, and the CRC covers the filled page.
    EXPECT_EQ(reply[100], 0x00);
    EXPECT_TRUE(ReplyCrcMatches(reply));
}

TEST(ReplyCrc, RejectsGarbledAndEmptyReplies) {
    auto reply = PageReply(std::vector<std::uint8_t>(528, 0x42));
    reply[17] ^= 0x08;
    EXPECT_FALSE(ReplyCrcMatches(reply));

    auto badCrc = ClockReply({1, 2, 3, 4, 5, 6, 7});
    badCrc[7] ^= 0xFF;
    EXPECT_FALSE(ReplyCrcMatches(badCrc));

    // An empty reply has no CRC byte to compare, so it counts as a mismatch.
    EXPECT_FALSE(ReplyCrcMatches({}));
}

TEST(ReplyCrc, ReportsBothValuesForTheCaption) {
    // What a failed poll leaves: 64 zero bytes.
    const std::vector<std::uint8_t> zeros(64, 0);
    // The CRC of 63 zero bytes is 0xEE, not zero, so a buffer that was left unfilled can't pass as
    // a status reply.
    const auto crc = CheckReplyCrc(zeros);
    EXPECT_FALSE(crc.matches);
    EXPECT_EQ(crc.computed, 0xEE);
    EXPECT_EQ(crc.received, 0x00);
    EXPECT_EQ(CrcPairText(crc), "EE и 00");
    // The computed value comes first and the received one second, each as two upper-case hex
    // digits.
    EXPECT_EQ(CrcPairText({0x3F, 0xA1, false}), "3F и A1");
}

// The third byte may hold anything but must be present: AA BB alone is refused.
TEST(Acknowledgement, NeedsAaBbAndIgnoresTheCrcByte) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> reply;
        bool accepted;
    } cases[] = {
        {"proper", {0xAA, 0xBB, 0xC5}, true},
        {"other CRC byte", {0xAA, 0xBB, 0x00}, true},
        {"second byte wrong", {0xAA, 0xBC, 0xC5}, false},
        {"swapped", {0xBB, 0xAA, 0xC5}, false},
        {"cut short", {0xAA, 0xBB}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcknowledgement(c.reply), c.accepted) << c.name;
}

} // namespace
} // namespace kovl
