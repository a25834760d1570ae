#pragma once
// The 7-byte clock record of the device (binary, not BCD): second, minute, hour, day, month,
// year - 2000, day of week (1 = Sunday .. 7 = Saturday), and the 39-byte clock-write payload.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/bytes.h"

namespace kovl {

inline constexpr std::size_t kClockRecordSize = 7;
inline constexpr std::size_t kClockWriteSize = 39; // record + adjuster-name field
using ClockRecordBytes = std::array<std::uint8_t, kClockRecordSize>;

struct ClockDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Bytes 0..5; the day of week is not read. Missing bytes read as zero, which no valid date has.
ClockDateTime DecodeClockRecord(ConstBytes record);
// Time in range and the day exists in its month.
bool ClockDateTimeValid(const ClockDateTime& value);

// The year travels as its low 8 bits after subtracting 2000 (years 2000..2255).
ClockRecordBytes EncodeClockRecord(const ClockDateTime& value, int dayOfWeek);
std::array<std::uint8_t, kClockWriteSize>
EncodeClockWrite(const ClockDateTime& value, int dayOfWeek, std::string_view adjusterName);

} // namespace kovl
