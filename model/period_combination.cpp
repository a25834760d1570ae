#include "model/period_combination.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "model/bytes.h"
#include "model/data_file.h"
#include "model/service_page.h"

namespace kovl {
namespace {

// Statistics header fields that cover the period (page 8).
constexpr std::size_t kTotalsOffsets[] = {0, 4, 8};          // work time, trips, cycles
// Stored as floats and subtracted as floats, unlike the integer totals above.
constexpr std::size_t kLoadOffsets[] = {12, 16, 20, 24, 28}; // total load lifted

constexpr std::size_t kLoadSpectrumPages = 5;
constexpr std::size_t kTimeSpectrumPages = 8;
constexpr std::size_t kSpectrumValues = kPageSize / 4; // 132

// Must agree with the ring layout in ring_records.h: 480 * 22 bytes fill pages 26..45 and 2400 *
// 22 bytes fill pages 46..145.
constexpr std::size_t kRecordSize = 22;
constexpr std::size_t kStopRecords = 480;
constexpr std::size_t kCycleRecords = 2400;

// A timestamp that is invalid, or names a day that does not exist, counts as no date.
DateTime DateOfReading(const RecorderImage& image) {
    const auto value =
        TimestampToDateTime(ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset));
    return value ? value.value() : DateTime{0};
}

// Unsigned arithmetic wraps modulo 2^32, so a counter that overflowed once between the readings
// still gives the right count: 5 minus 4294967294 is 7.
void SubtractU32(MutableBytes current, ConstBytes previous, std::size_t offset) {
    WriteU32(current, offset, ReadU32(current, offset) - ReadU32(previous, offset));
}

// Both values lose their fraction before the subtraction, so 10.9 and 3.2 give 7, not 7.7. The
// difference is taken in unsigned 64-bit, where even saturated operands cannot cause signed
// overflow, and its low 32 bits are stored back as a float.
void SubtractTruncated(MutableBytes current, ConstBytes previous, std::size_t offset) {
    const auto now = static_cast<std::uint64_t>(TruncateToWhole(ReadF32(current, offset)));
    const auto before = static_cast<std::uint64_t>(TruncateToWhole(ReadF32(previous, offset)));
    const auto difference = static_cast<std::uint32_t>(now - before);
    WriteF32(current, offset, static_cast<float>(difference));
}

// Records still present from the previous reading are cleared, so only new ones remain.
void ClearCarriedRecords(MutableBytes current, ConstBytes previous, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        auto record = current.subspan(i * kRecordSize, kRecordSize);
        const auto old = previous.subspan(i * kRecordSize, kRecordSize);
        // Slots are compared by position and over all 22 bytes; a slot that differs in a single
        // byte is kept whole.
        if (std::equal(record.begin(), record.end(), old.begin()))
            std::fill(record.begin(), record.end(), std::uint8_t{0});
    }
}

void Subtract(RecorderImage& current, const RecorderImage& previous) {
    auto header = current.page(kStatisticsPage);
    const auto oldHeader = previous.page(kStatisticsPage);
    for (const std::size_t offset : kTotalsOffsets)
        SubtractU32(header, oldHeader, offset);
    for (const std::size_t offset : kLoadOffsets)
        WriteF32(header, offset, ReadF32(header, offset) - ReadF32(oldHeader, offset));

    // Counter 0 is not used by the classification but is differenced all the same.
    auto loads = current.pages(kFirstLoadSpectrumPage, kLoadSpectrumPages);
    const auto oldLoads = previous.pages(kFirstLoadSpectrumPage, kLoadSpectrumPages);
    for (std::size_t i = 0; i < kLoadSpectrumPages * kSpectrumValues; ++i)
        SubtractU32(loads, oldLoads, 4 * i);

    auto times = current.pages(kFirstTimeSpectrumPage, kTimeSpectrumPages);
    const auto oldTimes = previous.pages(kFirstTimeSpectrumPage, kTimeSpectrumPages);
    for (std::size_t i = 0; i < kTimeSpectrumPages * kSpectrumValues; ++i)
        SubtractTruncated(times, oldTimes, 4 * i);

    // These spans run from the ring's first page to the end of the image, so the record count
    // alone keeps the clearing inside the ring.
    ClearCarriedRecords(current.all().subspan(PageOffset(kStopRingPage)),
                        previous.all().subspan(PageOffset(kStopRingPage)), kStopRecords);
    ClearCarriedRecords(current.all().subspan(PageOffset(kCycleRingPage)),
                        previous.all().subspan(PageOffset(kCycleRingPage)), kCycleRecords);
}

} // namespace

std::int64_t TruncateToWhole(float value) {
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a float; every float below it in magnitude converts exactly.
    constexpr float kLimit = 9223372036854775808.0f;
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits the result type, while +2^63 does not and is caught
    // by >= above.
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value); // truncates toward zero
}

Outcome<DateTime> CombineWithPrevious(RecorderImage& current, const RecorderImage& previous,
                                      bool skipVersionCheck) {
    // Only the previous image's version is tested here; the current one is taken as given.
    if (!DataVersionAccepted(previous.all(), skipVersionCheck))
        return Failure{FailureKind::DataVersion, kDataVersionMessage};

    const auto page6 = current.page(kIdentificationPage);
    const auto oldPage6 = previous.page(kIdentificationPage);
    const DateTime startOfPeriod = DateOfReading(previous);
    // All 528 bytes of page 6 must match. Equal dates are refused too, so an image cannot be
    // combined with itself, and two unreadable dates, both 0, fail as well.
    if (!std::equal(page6.begin(), page6.end(), oldPage6.begin()) ||
        !(startOfPeriod < DateOfReading(current)))
        return Failure{FailureKind::WrongFile, kWrongPreviousFileMessage};

    Subtract(current, previous);
    return startOfPeriod;
}

Outcome<DateTime> CombineWithPreviousFile(RecorderImage& current,
                                          const std::filesystem::path& previousPath,
                                          bool skipVersionCheck) {
    // Too large for the stack.
    const auto previous = std::make_unique<RecorderImage>();
    if (const Status loaded = LoadDataFile(previousPath, *previous); !loaded)
        return loaded.failure();
    return CombineWithPrevious(current, *previous, skipVersionCheck);
}

} // namespace kovl
