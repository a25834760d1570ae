/*
 * Packs a date and time into single bytes and back, and builds the write payload from that record
 * followed by the adjuster name. Neither direction checks ranges; ClockDateTimeValid is the
 * separate step for that.
 */
#include "protocol/clock_record.h"

#include <algorithm>

#include "model/Structu.h"
#include "protocol/request_frames.h"

namespace kovl {

namespace {
std::uint8_t Byte(int value) {
    // Keeps the low 8 bits, so a value out of range wraps instead of failing: year 2256 gives 256,
    // which is sent as 0 and decodes as 2000.
    return static_cast<std::uint8_t>(value & 0xFF);
}
} // namespace

ClockDateTime DecodeClockRecord(ConstBytes record) {
    ClockDateTime value;
    value.second = ReadU8(record, 0);
    value.minute = ReadU8(record, 1);
    value.hour = ReadU8(record, 2);
    value.day = ReadU8(record, 3);
    value.month = ReadU8(record, 4);
    value.year = 2000 + ReadU8(record, 5);
    return value;
}

bool ClockDateTimeValid(const ClockDateTime& value) {
    return value.hour >= 0 && value.hour <= 23 && value.minute >= 0 && value.minute <= 59 &&
           value.second >= 0 && value.second <= 59 &&
           DateExists(value.year, value.month, value.day);
}

ClockRecordBytes EncodeClockRecord(const ClockDateTime& value, int dayOfWeek) {
    return {Byte(value.second), Byte(value.minute),      Byte(value.hour), Byte(value.day),
            Byte(value.month),  Byte(value.year - 2000), Byte(dayOfWeek)};
}

std::array<std::uint8_t, kClockWriteSize>
EncodeClockWrite(const ClockDateTime& value, int dayOfWeek, std::string_view adjusterName) {
    std::array<std::uint8_t, kClockWriteSize> payload{};
    const auto record = EncodeClockRecord(value, dayOfWeek);
    const auto name = AdjusterNameField(adjusterName);
    std::copy(record.begin(), record.end(), payload.begin());
    // The name starts at byte 7 and must fit the remaining 32 bytes, since std::copy checks no
    // bounds.
    std::copy(name.begin(), name.end(), payload.begin() + kClockRecordSize);
    return payload;
}

} // namespace kovl
