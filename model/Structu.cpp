/*
 * Converts moments between packed timestamp bytes, calendar fields and a day-count double.
 * Timestamp bytes pass a range check first and then become display text or, once the day is known
 * to exist in its month, a date-time value. The numbered variants cut off the sequence number and
 * reuse the plain functions. Calendar conversions meet in one pair of day-count helpers, shifted
 * so that day 0 is 30 December 1899. No state is kept between calls.
 */
#include "model/Structu.h"

#include <cmath>
#include <cstdio>

namespace kovl {

Timestamp ReadTimestamp(ConstBytes bytes, std::size_t offset) {
    Timestamp stamp{};
    // Bytes past the end of the span read as zero, so a timestamp wholly outside it has day 0 and
    // month 0 and fails TimestampValid.
    for (std::size_t i = 0; i < stamp.size(); ++i)
        stamp[i] = ReadU8(bytes, offset + i);
    return stamp;
}

NumberedTimestamp ReadNumberedTimestamp(ConstBytes bytes, std::size_t offset) {
    NumberedTimestamp stamp{};
    for (std::size_t i = 0; i < stamp.size(); ++i)
        stamp[i] = ReadU8(bytes, offset + i);
    return stamp;
}

void WriteTimestamp(MutableBytes bytes, std::size_t offset, const Timestamp& stamp) {
    for (std::size_t i = 0; i < stamp.size(); ++i)
        WriteU8(bytes, offset + i, stamp[i]);
}

std::string TwoDigitText(int value) {
    std::string text = value >= 0 && value < 10 ? "0" : "";
    text += std::to_string(value);
    return text;
}

bool TimestampValid(const Timestamp& s) {
    // Only ranges are checked here: 31 February passes and is caught later by DateExists. The year
    // byte may hold anything.
    return s[0] <= 59 && s[1] <= 23 && s[2] >= 1 && s[2] <= 31 && s[3] >= 1 && s[3] <= 12;
}

namespace {

// Appends the two-digit text of a byte (three digits from 100 on) to a character buffer.
char* PutTwoDigits(char* out, unsigned value) {
    if (value >= 100)
        *out++ = static_cast<char>('0' + value / 100);
    *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// "dd.mm.20yy" + separator + "hh:nn"; the texts of every list row, so built without streams.
std::string DateAndTimeText(const std::uint8_t* s, const char* separator) {
    char buffer[32];
    char* out = PutTwoDigits(buffer, s[2]);
    *out++ = '.';
    out = PutTwoDigits(out, s[3]);
    *out++ = '.';
    *out++ = '2';
    *out++ = '0';
    out = PutTwoDigits(out, s[4]);
    // The separator is copied without a length check; the buffer has room for the short ones
    // passed here, and a longer one needs a larger buffer.
    while (*separator)
        *out++ = *separator++;
    out = PutTwoDigits(out, s[1]);
    *out++ = ':';
    out = PutTwoDigits(out, s[0]);
    return std::string(buffer, out);
}

} // namespace

std::string TimestampText(const Timestamp& s) {
    if (!TimestampValid(s))
        return {};
    return DateAndTimeText(s.data(), "  ");
}

Outcome<DateTime> TimestampToDateTime(const Timestamp& s) {
    // An invalid stamp is a successful zero, while a date such as 30 February is a failure, so
    // callers can tell an unset stamp from a wrong one.
    if (!TimestampValid(s))
        return DateTime{0};
    const int year = 2000 + s[4];
    if (!DateExists(year, s[3], s[2]))
        return Failure{FailureKind::InvalidData, kNonExistentDateMessage};
    return MakeDateTime({{year, s[3], s[2]}, s[1], s[0], 0});
}

Timestamp TimestampPart(const NumberedTimestamp& s) {
    return {s[2], s[3], s[4], s[5], s[6]};
}

Timestamp MakeTimestamp(int day, int month, int year, int hour, int minute) {
    // Bytes are stored smallest unit first. The casts keep only the low eight bits, so the caller
    // must supply fields already in range.
    return {static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(hour),
            static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>(year - 2000)};
}

NumberedTimestamp MakeNumberedTimestamp(std::uint16_t sequence, const Timestamp& s) {
    // The sequence goes low byte first: 513 (0x0201) is stored as 1, 2.
    return {static_cast<std::uint8_t>(sequence & 0xFF),
            static_cast<std::uint8_t>(sequence >> 8),
            s[0],
            s[1],
            s[2],
            s[3],
            s[4]};
}

std::uint16_t SequenceNumber(const NumberedTimestamp& s) {
    return static_cast<std::uint16_t>(s[0] | (s[1] << 8));
}

bool NumberedTimestampValid(const NumberedTimestamp& s) {
    return TimestampValid(TimestampPart(s));
}

std::string NumberedTimestampText(const NumberedTimestamp& s) {
    if (!NumberedTimestampValid(s))
        return {};
    char number[16];
    const unsigned sequence = SequenceNumber(s);
    // Fills five digits from the right, so 42 becomes "00042"; five are enough for the largest
    // value, 65535. There is no terminator, hence the explicit length below.
    for (int i = 4, rest = static_cast<int>(sequence); i >= 0; --i, rest /= 10)
        number[i] = static_cast<char>('0' + rest % 10);
    return std::string(number, 5) + " / " + DateAndTimeText(s.data() + 2, " ");
}

Outcome<DateTime> NumberedTimestampToDateTime(const NumberedTimestamp& s) {
    return TimestampToDateTime(TimestampPart(s));
}

DateTime ClockRecordToDateTime(ConstBytes r) {
    const int second = ReadU8(r, 0), minute = ReadU8(r, 1), hour = ReadU8(r, 2);
    const int day = ReadU8(r, 3), month = ReadU8(r, 4), year = 2000 + ReadU8(r, 5);
    // A record shorter than six bytes reads zeros for the rest; a missing day or month is
    // therefore rejected here.
    if (second > 59 || minute > 59 || hour > 23 || !DateExists(year, month, day))
        return 0;
    return MakeDateTime({{year, month, day}, hour, minute, second});
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for a bad month makes DateExists refuse every day of it, and keeps the index below
    // inside the table.
    if (month < 1 || month > 12)
        return 0;
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool DateExists(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

namespace {

// Days from 1970-01-01 (proleptic Gregorian), after H. Hinnant's civil algorithms.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the previous one and the
    // leap day falls at its end.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to get the floor: -1
    // belongs to era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the steps give year 1969, era 4, yoe
    // 369, doy 306 and doe 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 cannot run into the next
    // year on the last day of a leap year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March here, so 10 and 11 are January and February, and the year returned is one
    // higher for them.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kEpochShift = 25569; // 1970-01-01 as a day number

} // namespace

std::int32_t DayNumberFromDate(const CivilDate& date) {
    return static_cast<std::int32_t>(DaysFromCivil(date.year, static_cast<unsigned>(date.month),
                                                   static_cast<unsigned>(date.day)) +
                                     kEpochShift);
}

CivilDate DateFromDayNumber(std::int32_t dayNumber) {
    return CivilFromDays(static_cast<std::int64_t>(dayNumber) - kEpochShift);
}

DateTime DateTimeFromDayNumber(std::int32_t dayNumber) {
    return static_cast<DateTime>(dayNumber);
}

std::int32_t DayNumberFromDateTime(DateTime value) {
    // The limits lie inside the 32-bit range, where the cast below is defined; NaN and infinities
    // give zero as well.
    if (!std::isfinite(value) || value > 2.0e9 || value < -2.0e9)
        return 0;
    // Truncation goes toward zero, unlike the floor in SplitDateTime: -1.25 gives -1 here and day
    // -2 there.
    return static_cast<std::int32_t>(std::trunc(value));
}

DateTime MakeDateTime(const CivilDateTime& v) {
    // The time is added even to negative day numbers: 29 December 1899 18:00 is -1 + 0.75 = -0.25,
    // and SplitDateTime's floor takes it apart again.
    const double time = (v.hour * 3600.0 + v.minute * 60.0 + v.second) / 86400.0;
    return static_cast<double>(DayNumberFromDate(v.date)) + time;
}

CivilDateTime SplitDateTime(DateTime value) {
    CivilDateTime out;
    const double days = std::floor(value);
    out.date = DateFromDayNumber(static_cast<std::int32_t>(days));
    // Rounds to the nearest second, because a binary fraction may fall just short of the second it
    // stands for.
    auto seconds = static_cast<long>(std::lround((value - days) * 86400.0));
    if (seconds >= 86400) { // rounding reached midnight
        out.date = DateFromDayNumber(static_cast<std::int32_t>(days) + 1);
        seconds = 0;
    }
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    return out;
}

int DayOfWeek(DateTime value) {
    // Day number 1 (31.12.1899) was a Sunday.
    const auto day = static_cast<std::int64_t>(std::floor(value));
    // The second modulo keeps days before the base non-negative: day 0 gives 6 + 1 = 7, a
    // Saturday.
    return static_cast<int>(((day - 1) % 7 + 7) % 7) + 1;
}

Timestamp TimestampFromDateTime(DateTime value) {
    const CivilDateTime v = SplitDateTime(value);
    // Seconds are dropped, not rounded into the minute. A year outside 2000..2255 does not fit the
    // last byte.
    return {static_cast<std::uint8_t>(v.minute), static_cast<std::uint8_t>(v.hour),
            static_cast<std::uint8_t>(v.date.day), static_cast<std::uint8_t>(v.date.month),
            static_cast<std::uint8_t>(v.date.year - 2000)};
}

} // namespace kovl
