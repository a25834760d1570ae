#pragma once
// Timestamps of the recorder image: the 5-byte timestamp (minute, hour, day, month, year-2000),
// the 7-byte numbered timestamp (16-bit sequence number + timestamp) and day numbers.
// A date-time value counts days since 30 December 1899, the time of day as the fraction.

#include <array>
#include <cstdint>
#include <string>

#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

using DateTime = double;

inline constexpr std::size_t kTimestampSize = 5;
inline constexpr std::size_t kNumberedTimestampSize = 7;

using Timestamp = std::array<std::uint8_t, kTimestampSize>;
using NumberedTimestamp = std::array<std::uint8_t, kNumberedTimestampSize>;

Timestamp ReadTimestamp(ConstBytes bytes, std::size_t offset);
NumberedTimestamp ReadNumberedTimestamp(ConstBytes bytes, std::size_t offset);
void WriteTimestamp(MutableBytes bytes, std::size_t offset, const Timestamp& stamp);

// 7 -> "07", 12 -> "12", 123 -> "123".
std::string TwoDigitText(int value);

bool TimestampValid(const Timestamp& stamp);
// "dd.mm.20yy  hh:nn" (two spaces) for a valid timestamp, else "".
std::string TimestampText(const Timestamp& stamp);
// Zero for an invalid timestamp; a failure when the day does not exist in its month.
Outcome<DateTime> TimestampToDateTime(const Timestamp& stamp);

Timestamp TimestampPart(const NumberedTimestamp& stamp);
// The bytes of a timestamp and of a numbered timestamp (year 2000..2255).
Timestamp MakeTimestamp(int day, int month, int year, int hour, int minute);
NumberedTimestamp MakeNumberedTimestamp(std::uint16_t sequence, const Timestamp& stamp);
std::uint16_t SequenceNumber(const NumberedTimestamp& stamp);
bool NumberedTimestampValid(const NumberedTimestamp& stamp);
// "00042 / dd.mm.20yy hh:nn" (one space) for a valid one, else "".
std::string NumberedTimestampText(const NumberedTimestamp& stamp);
Outcome<DateTime> NumberedTimestampToDateTime(const NumberedTimestamp& stamp);

// Clock record (second, minute, hour, day, month, year-2000, day of week) of the device link;
// an impossible date or time gives zero.
DateTime ClockRecordToDateTime(ConstBytes record);

// Calendar arithmetic.
struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
};
struct CivilDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool DateExists(int year, int month, int day);
int DaysInMonth(int year, int month);
std::int32_t DayNumberFromDate(const CivilDate& date);
CivilDate DateFromDayNumber(std::int32_t dayNumber);
DateTime DateTimeFromDayNumber(std::int32_t dayNumber);
std::int32_t DayNumberFromDateTime(DateTime value); // whole part, truncated
DateTime MakeDateTime(const CivilDateTime& value);
CivilDateTime SplitDateTime(DateTime value);
// Weekday as the device counts it: 1 = Sunday .. 7 = Saturday.
int DayOfWeek(DateTime value);

// A timestamp for the given moment (year 2000..2255).
Timestamp TimestampFromDateTime(DateTime value);

inline constexpr const char* kNonExistentDateMessage = "Неверная дата";

} // namespace kovl
