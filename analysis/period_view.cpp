/*
 * Lists the working cycles that lie inside a chosen period and sums them up. The mode pages are
 * decoded once beforehand, because the recorder stores loads as percentages and a cycle's mode
 * supplies the capacities that turn them into tonnes. One walk over the cycle ring filters the
 * records, adds to the totals and collects the rows, and the summary texts are formatted after it
 * from the finished numbers.
 */
#include "analysis/period_view.h"

#include <algorithm>
#include <cmath>

#include "analysis/operation_view.h"
#include "analysis/operational_lists.h"
#include "model/statistics_header.h"

namespace kovl {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// Date-time values are compared and subtracted as whole milliseconds, so that a record at
// exactly the start minute compares equal however the start was put together.
std::int64_t Milliseconds(DateTime value) {
    // A DateTime counts days, so 0.5 becomes 43200000. Rounding to the nearest millisecond absorbs
    // the small binary errors of day fractions, which truncation could turn into a difference of
    // one.
    return std::llround(value * kMillisecondsPerDay);
}

double Tonnes(std::uint8_t percent, float capacity) {
    const double tonnes = percent * 0.01 * static_cast<double>(capacity);
    // An infinite or NaN capacity counts as 0; otherwise one such record would spoil the whole
    // load total. Normally 50 percent of 20 gives 10.
    return std::isfinite(tonnes) ? tonnes : 0.0;
}

std::string TonnesText(std::uint8_t percent, float capacity, const LocaleFormat& locale) {
    return FormatGrouped(Tonnes(percent, capacity), locale) + "т";
}

// Channels are numbered from 1 here, while the array starts at 0.
bool Used(const ModeRecord& mode, std::size_t channel) {
    return mode.channelAlone[channel - 1] != 0;
}

} // namespace

// Chooses the capacity behind each winch percentage. The load index stays with the cell, but the
// capacity may come from a later channel or a pair when winch 1 is a pair. The order of the tests
// decides which capacity wins.
std::array<std::string, 5> PeriodLoadCells(const RingRecord& record, const ModeRecord& mode,
                                           const LocaleFormat& locale) {
    const bool pair1 = mode.flagsA.winch1IsPair;
    const bool pair2 = mode.flagsA.winch2IsPair;
    const auto& channel = mode.channelCapacities;
    const auto& pair = mode.pairCapacities;
    const auto& load = record.winchLoad;
    const std::string none(kNoWinchLoadText);
    std::array<std::string, 5> cells;

    if (pair1)
        cells[0] = TonnesText(load[0], pair[0], locale);
    else if (Used(mode, 1))
        cells[0] = TonnesText(load[0], channel[0], locale);
    else
        cells[0] = none;

    // The channel of the same number comes first even when winch 1 is a pair; then channel 3, and
    // the second pair's capacity only if neither is used.
    if (Used(mode, 2))
        cells[1] = TonnesText(load[1], channel[1], locale);
    else if (pair1 && Used(mode, 3))
        cells[1] = TonnesText(load[1], channel[2], locale);
    else if (pair1 && pair2)
        cells[1] = TonnesText(load[1], pair[1], locale);
    else
        cells[1] = none;

    if (Used(mode, 3))
        cells[2] = TonnesText(load[2], channel[2], locale);
    else if (pair1 && Used(mode, 4))
        cells[2] = TonnesText(load[2], channel[3], locale);
    else
        cells[2] = none;

    // The fourth cell has no use test, so it shows tonnes even where the others would show the "no
    // load" text.
    cells[3] = TonnesText(load[3], channel[3], locale);
    cells[4] = TonnesText(record.craneLoad, mode.craneCapacity, locale);
    return cells;
}

PeriodView ShowPeriodData(const RecorderImage& image, const OperationLogIndex& index,
                          DateTime start, DateTime end, int minSeconds,
                          const LocaleFormat& locale) {
    PeriodView view;
    const std::int64_t from = Milliseconds(start);
    const std::int64_t to = Milliseconds(end);
    // The absolute value keeps the length positive for swapped bounds, though no record can then
    // pass the filter below. Incomplete minutes are dropped: 90 minutes 40 seconds count as 90, or
    // 1.5 hours.
    const std::int64_t wholeMinutes = std::llabs(to - from) / 60000;
    view.allTimeHours = static_cast<double>(wholeMinutes) / 60.0;
    const long minimum = std::max(minSeconds, kMinimumCycleSeconds);

    std::array<ModeRecord, kModeCount> modes;
    for (int m = 1; m <= kModeCount; ++m)
        modes[static_cast<std::size_t>(m - 1)] = DecodeModeRecord(image.page(ModePage(m)));

    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    ForEachNewestFirst(header.cycleRing, Ring::Cycles, [&](std::size_t slot) {
        const RingRecord record = DecodeRingRecord(RingSlot(image, Ring::Cycles, slot));
        if (!NumberedTimestampValid(record.stamp))
            return;
        const Outcome<DateTime> time = NumberedTimestampToDateTime(record.stamp);
        if (!time) {
            // Without a calendar time the record cannot be placed in or out of the period, so it
            // is counted apart from the totals.
            ++view.unreadableRecords;
            return;
        }
        const std::int64_t at = Milliseconds(time.value());
        // Both bounds are exclusive: a record at exactly the start or the end is left out, while
        // one lasting exactly the minimum stays.
        if (!(from < at && at < to) || record.durationSeconds < minimum)
            return;

        // Modes are numbered from 1, so mode 1 reads element 0.
        const ModeRecord& mode = modes[static_cast<std::size_t>(RecordModeNumber(record) - 1)];
        view.totalSeconds += record.durationSeconds;
        ++view.cycleCount;
        view.totalLoad += Tonnes(record.craneLoad, mode.craneCapacity);
        if (RecordAnyWinchStop(record))
            ++view.stopCount;

        PeriodRow row;
        row.slot = slot;
        row.caption = NumberedTimestampText(record.stamp);
        row.hasOperation = index.Has(record.stamp);
        row.cells = PeriodLoadCells(record, mode, locale);
        row.state = RecordStateText(record, kPeriodSkewText);
        row.image = RecordImage(record);
        view.lvLasts.push_back(std::move(row));
    });
    view.loadedHours = static_cast<double>(view.totalSeconds) / 3600.0;

    view.deAllTime = FormatFixed(view.allTimeHours, 1, locale);
    view.deAllCnt = FormatFixed(view.cycleCount, 0, locale);
    view.deSTime = FormatFixed(view.loadedHours, 1, locale);
    view.deStopCnt = FormatFixed(view.stopCount, 0, locale);
    view.deSumNagruz = FormatFixed(view.totalLoad, 1, locale);
    return view;
}

bool ViewerMayOpen(bool valid, const PeriodRow& row, bool targetFound) {
    return ViewerMayOpen(valid, row.caption, row.hasOperation, targetFound);
}

} // namespace kovl
