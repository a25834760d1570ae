/*
 * Checks how a clock record of seven binary bytes, from seconds up to the year since 2000 and then
 * the weekday, is turned into a ClockDateTime and back. Decoding does not judge the values;
 * ClockDateTimeValid has to be asked separately. The weekday is not kept when decoding, so
 * encoding takes it as an argument of its own. EncodeClockWrite puts the user's name behind the
 * record to form the payload of a clock write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/clock_record.h"

namespace kovl {
namespace {

// Compares the six decoded fields; the weekday has no place among them.
bool SameMoment(const ClockDateTime& a, const ClockDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

TEST(ClockRecord, DecodesSecondsFirstAndIgnoresTheWeekday) {
    const ClockDateTime expected{2024, 12, 31, 14, 30, 5};
    EXPECT_TRUE(
        SameMoment(DecodeClockRecord(ClockRecordBytes{5, 30, 14, 31, 12, 24, 3}), expected));
    EXPECT_TRUE(
        SameMoment(DecodeClockRecord(ClockRecordBytes{5, 30, 14, 31, 12, 24, 0}), expected));
    // A whole reply, CRC byte included, decodes the same.
    const std::vector<std::uint8_t> reply = {5, 30, 14, 31, 12, 24, 0, 0x77};
    EXPECT_TRUE(SameMoment(DecodeClockRecord(reply), expected));
}

// Bytes that are absent decode as zero. The day then becomes 0, which no calendar date has, and so
// the validity check catches a cut record.
TEST(ClockRecord, AShortRecordIsNotReadPastAndIsInvalid) {
    const std::vector<std::uint8_t> cut = {5, 30, 14};
    const auto value = DecodeClockRecord(cut);
    EXPECT_EQ(value.hour, 14);
    EXPECT_EQ(value.day, 0);
    EXPECT_FALSE(ClockDateTimeValid(value));
}

TEST(ClockRecord, ValidityFollowsTheCalendar) {
    const struct {
        ClockDateTime value;
        bool valid;
    } cases[] = {
        {{2024, 2, 29, 0, 0, 0}, true},     {{2023, 2, 29, 0, 0, 0}, false},
        {{2024, 12, 31, 23, 59, 59}, true}, {{2024, 1, 1, 24, 0, 0}, false},
        {{2024, 1, 1, 0, 60, 0}, false},    {{2024, 1, 1, 0, 0, 60}, false},
        {{2024, 13, 1, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockDateTimeValid(c.value), c.valid)
            << c.value.year << "-" << c.value.month << "-" << c.value.day << " " << c.value.hour
            << ":" << c.value.minute << ":" << c.value.second;
}

TEST(ClockRecord, EncodesBinaryNotBcd) {
    // Second 59 is stored as the number 59, which is 0x3B; BCD would store 0x59.
    EXPECT_EQ(EncodeClockRecord({2024, 12, 31, 14, 30, 59}, 3),
              (ClockRecordBytes{59, 30, 14, 31, 12, 24, 3}));
    // The year byte holds year - 2000, so 2255 is the last year that fits.
    EXPECT_EQ(EncodeClockRecord({2255, 1, 1, 0, 0, 0}, 1)[5], 255);
}

TEST(ClockWrite, IsTheRecordFollowedByTheNameField) {
    const auto payload = EncodeClockWrite({2025, 3, 9, 8, 7, 6}, 1, "Иванов");
    // Seven record bytes and a name field of 32 bytes.
    ASSERT_EQ(payload.size(), 39u);
    // The name is written in code page 1251, one byte for each Cyrillic letter, so six letters end
    // at index 13 and zeros fill the rest.
    const std::vector<std::uint8_t> expectedStart = {6,    7,    8,    9,    3,    25,  1,
                                                     0xC8, 0xE2, 0xE0, 0xED, 0xEE, 0xE2};
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), payload.begin()));
    EXPECT_TRUE(
        std::all_of(payload.begin() + 13, payload.end(), [](std::uint8_t b) { return b == 0; }));

    // A name of 50 letters is cut to the 32 bytes of its field, and no closing zero is kept.
    const auto longName = EncodeClockWrite({2025, 3, 9, 8, 7, 6}, 1, std::string(50, 'A'));
    EXPECT_TRUE(
        std::all_of(longName.begin() + 7, longName.end(), [](std::uint8_t b) { return b == 'A'; }));
}

} // namespace
} // namespace kovl
