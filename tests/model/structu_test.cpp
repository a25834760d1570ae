/*
 * Exercises the conversions between packed timestamps, calendar dates and DateTime, a
 * floating-point count of days whose whole part is the day and whose fraction is the time. A
 * Timestamp holds minute, hour, day, month and year since 2000 in that order, and a
 * NumberedTimestamp puts a two-byte sequence number, low byte first, in front of it. The range
 * check comes first: a stamp that fails it gives empty text and the DateTime 0.0. Only a stamp
 * within the ranges can fail to convert, when its month has no such day.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "model/Structu.h"

namespace kovl {
namespace {

TEST(Structu, TwoDigitText) {
    EXPECT_EQ(TwoDigitText(0), "00");
    EXPECT_EQ(TwoDigitText(7), "07");
    EXPECT_EQ(TwoDigitText(12), "12");
    // Two digits are a minimum width, so longer numbers are not cut. YearIsNotChecked depends on
    // this.
    EXPECT_EQ(TwoDigitText(123), "123");
}

// Each field is at its upper limit here, except that the year could go on to 255, since it is not
// range-checked.
TEST(Structu, LatestValidTimestamp) {
    const Timestamp stamp = {59, 23, 31, 12, 99};
    EXPECT_TRUE(TimestampValid(stamp));
    EXPECT_EQ(TimestampText(stamp), "31.12.2099  23:59");
    const Outcome<DateTime> value = TimestampToDateTime(stamp);
    ASSERT_TRUE(value.ok());
    EXPECT_DOUBLE_EQ(value.value(), MakeDateTime({{2099, 12, 31}, 23, 59, 0}));
}

// The plain text has two spaces between date and time, while NumberedTimestampText uses one, so
// the two formats cannot share a literal.
TEST(Structu, TextOfOrdinaryTimestampPadsEveryNumber) {
    EXPECT_EQ(TimestampText({7, 14, 5, 3, 17}), "05.03.2017  14:07");
    EXPECT_EQ(TimestampText({0, 0, 1, 1, 0}), "01.01.2000  00:00");
}

TEST(Structu, TimestampsOutsideTheRangesAreInvalid) {
    struct Case {
        const char* what;
        Timestamp stamp;
    };
    // Each of the first six cases moves one field of the valid stamp 31.12.2099 23:59 just outside
    // its range, so a failure points to the check of that field. The all-zero stamp fails because
    // day and month start at 1.
    const Case cases[] = {
        {"minute 60", {60, 23, 31, 12, 99}}, {"hour 24", {59, 24, 31, 12, 99}},
        {"day 0", {59, 23, 0, 12, 99}},      {"day 32", {59, 23, 32, 12, 99}},
        {"month 0", {59, 23, 31, 0, 99}},    {"month 13", {59, 23, 31, 13, 99}},
        {"all zero", {0, 0, 0, 0, 0}},       {"all 0xFF", {255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TimestampValid(c.stamp));
        EXPECT_EQ(TimestampText(c.stamp), "");
        const Outcome<DateTime> value = TimestampToDateTime(c.stamp);
        // A stamp outside the ranges counts as "no date" and not as an error: the outcome is ok
        // and holds 0.0. Callers that need to tell it from a real date must test the value or call
        // TimestampValid.
        ASSERT_TRUE(value.ok());
        EXPECT_EQ(value.value(), 0.0);
    }
}

TEST(Structu, YearIsNotChecked) {
    const Timestamp stamp = {0, 12, 1, 6, 200};
    EXPECT_TRUE(TimestampValid(stamp));
    // The text is the literal century "20" followed by the year byte, so 200 gives the five-digit
    // year 20200.
    EXPECT_EQ(TimestampText(stamp), "01.06.20200  12:00");
}

TEST(Structu, DayThatDoesNotExistInItsMonth) {
    // 31 April passes the validity test but the conversion fails.
    const Timestamp april31 = {0, 10, 31, 4, 17};
    // The validity test looks at each field by itself, and 31 is a permitted day whatever the
    // month. The calendar is consulted only by the conversion.
    EXPECT_TRUE(TimestampValid(april31));
    const Outcome<DateTime> april = TimestampToDateTime(april31);
    ASSERT_FALSE(april.ok());
    EXPECT_EQ(april.message(), kNonExistentDateMessage);

    // 31.02 passes the validity test too, and cannot be converted either.
    const Timestamp february31 = {0, 10, 31, 2, 17};
    EXPECT_TRUE(TimestampValid(february31));
    EXPECT_EQ(TimestampText(february31), "31.02.2017  10:00");
    EXPECT_FALSE(TimestampToDateTime(february31).ok());

    // 29 February exists in a leap year only.
    EXPECT_TRUE(TimestampToDateTime({0, 0, 29, 2, 16}).ok());
    EXPECT_FALSE(TimestampToDateTime({0, 0, 29, 2, 17}).ok());
}

TEST(Structu, NumberedTimestampText) {
    const NumberedTimestamp seven = {7, 0, 7, 14, 5, 3, 17};
    EXPECT_EQ(SequenceNumber(seven), 7);
    EXPECT_TRUE(NumberedTimestampValid(seven));
    EXPECT_EQ(NumberedTimestampText(seven), "00007 / 05.03.2017 14:07");

    // Both number bytes at their maximum give 0xFF + 256 * 0xFF = 65535, which fills the
    // five-digit field of the text.
    const NumberedTimestamp highest = {0xFF, 0xFF, 59, 23, 31, 12, 99};
    EXPECT_EQ(SequenceNumber(highest), 65535);
    EXPECT_EQ(NumberedTimestampText(highest), "65535 / 31.12.2099 23:59");

    // Validity depends on the time part: the sequence number 1 does not make an all-zero time
    // valid, and the number is left out of the text as well.
    const NumberedTimestamp invalid = {1, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(NumberedTimestampValid(invalid));
    EXPECT_EQ(NumberedTimestampText(invalid), "");
    const Outcome<DateTime> zero = NumberedTimestampToDateTime(invalid);
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(zero.value(), 0.0);

    const Outcome<DateTime> value = NumberedTimestampToDateTime(seven);
    ASSERT_TRUE(value.ok());
    EXPECT_DOUBLE_EQ(value.value(), MakeDateTime({{2017, 3, 5}, 14, 7, 0}));
}

TEST(Structu, ReadAndWriteTimestampsAtAnyOffset) {
    std::array<std::uint8_t, 12> raw{};
    // The five bytes land at indexes 3 to 7. The neighbours 2 and 8 must stay zero, which shows
    // that the write keeps to its own bytes.
    WriteTimestamp(raw, 3, {7, 14, 5, 3, 17});
    EXPECT_EQ(raw[2], 0);
    EXPECT_EQ(raw[3], 7);
    EXPECT_EQ(raw[7], 17);
    EXPECT_EQ(raw[8], 0);
    EXPECT_EQ(ReadTimestamp(raw, 3), (Timestamp{7, 14, 5, 3, 17}));
    // These two bytes sit directly before the stamp written above, so the numbered record at
    // offset 1 covers indexes 1 to 7 and reuses that stamp. Low byte first, 0x2A and 0x07 make
    // 0x072A.
    raw[1] = 0x2A;
    raw[2] = 0x07;
    const NumberedTimestamp numbered = ReadNumberedTimestamp(raw, 1);
    EXPECT_EQ(SequenceNumber(numbered), 0x072A);
    EXPECT_EQ(TimestampPart(numbered), (Timestamp{7, 14, 5, 3, 17}));
    EXPECT_EQ(ReadTimestamp(raw, 10), (Timestamp{0, 0, 0, 0, 0})); // outside reads zero
}

TEST(Structu, DayNumbers) {
    const CivilDate march6 = DateFromDayNumber(42800);
    EXPECT_EQ(march6.year, 2017);
    EXPECT_EQ(march6.month, 3);
    EXPECT_EQ(march6.day, 6);
    EXPECT_EQ(DayNumberFromDate({2017, 3, 6}), 42800);

    // Day 0 (the "no date" value) is 30 December 1899, day 1 the day after.
    const CivilDate zero = DateFromDayNumber(0);
    EXPECT_EQ(zero.year, 1899);
    EXPECT_EQ(zero.month, 12);
    EXPECT_EQ(zero.day, 30);
    EXPECT_EQ(DayNumberFromDate({1899, 12, 31}), 1);
    EXPECT_EQ(DateTimeFromDayNumber(0), 0.0);

    EXPECT_EQ(DateTimeFromDayNumber(42800), 42800.0);
    // The fraction is cut off, not rounded: 42800.75 is 18:00 on the same day, and rounding would
    // give 42801.
    EXPECT_EQ(DayNumberFromDateTime(42800.75), 42800);
    EXPECT_EQ(DayNumberFromDateTime(MakeDateTime({{2017, 3, 6}, 23, 59, 59})), 42800);
}

// Days run from 1 for Sunday to 7 for Saturday. For day 42800, (42800 - 1) % 7 + 1 = 2, a Monday;
// day 0 has to wrap to 7.
TEST(Structu, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(DayOfWeek(1.0), 1);                             // 31.12.1899, Sunday
    EXPECT_EQ(DayOfWeek(0.0), 7);                             // 30.12.1899, Saturday
    EXPECT_EQ(DayOfWeek(42800.0), 2);                         // 06.03.2017, Monday
    EXPECT_EQ(DayOfWeek(42800.99), 2);                        // the time of day does not matter
    EXPECT_EQ(DayOfWeek(42805.5), 7);                         // 11.03.2017, Saturday
    EXPECT_EQ(DayOfWeek(DayNumberFromDate({2000, 1, 1})), 7); // Saturday
}

TEST(Structu, TimestampFromDateTimeRoundTrip) {
    const Timestamp stamps[] = {
        {7, 14, 5, 3, 17}, {59, 23, 31, 12, 99}, {0, 0, 1, 1, 0}, {30, 12, 29, 2, 24}};
    // Most times of day have no exact binary fraction, so getting the same minute back needs
    // rounding in the conversion. The last stamp adds a leap day.
    for (const Timestamp& stamp : stamps) {
        const Outcome<DateTime> value = TimestampToDateTime(stamp);
        ASSERT_TRUE(value.ok());
        EXPECT_EQ(TimestampFromDateTime(value.value()), stamp);
    }
    // Seconds are dropped; a moment a hair before midnight rounds to the next day.
    EXPECT_EQ(TimestampFromDateTime(MakeDateTime({{2017, 3, 6}, 14, 7, 29})),
              (Timestamp{7, 14, 6, 3, 17}));
    // 0.9999999 of a day is about 0.009 seconds short of midnight, so day 42800, 6 March, becomes
    // 00:00 on 7 March.
    EXPECT_EQ(TimestampFromDateTime(42800.0 + 0.9999999), (Timestamp{0, 0, 7, 3, 17}));
}

TEST(Structu, SplitDateTime) {
    const CivilDateTime v = SplitDateTime(MakeDateTime({{2017, 3, 6}, 14, 7, 33}));
    EXPECT_EQ(v.date.year, 2017);
    EXPECT_EQ(v.date.month, 3);
    EXPECT_EQ(v.date.day, 6);
    EXPECT_EQ(v.hour, 14);
    EXPECT_EQ(v.minute, 7);
    EXPECT_EQ(v.second, 33);
}

// The record runs from seconds up to the year, followed by the weekday. The function returns a
// bare DateTime, so a date that does not exist and a second of 60 both come back as 0.0, without
// the failure that TimestampToDateTime would report.
TEST(Structu, ClockRecordWithImpossibleDateGivesZero) {
    const std::array<std::uint8_t, 7> good = {33, 7, 14, 6, 3, 17, 2};
    EXPECT_DOUBLE_EQ(ClockRecordToDateTime(good), MakeDateTime({{2017, 3, 6}, 14, 7, 33}));
    const std::array<std::uint8_t, 7> april31 = {0, 0, 0, 31, 4, 17, 1};
    EXPECT_EQ(ClockRecordToDateTime(april31), 0.0);
    const std::array<std::uint8_t, 7> second60 = {60, 0, 0, 1, 1, 17, 1};
    EXPECT_EQ(ClockRecordToDateTime(second60), 0.0);
}

} // namespace
} // namespace kovl
