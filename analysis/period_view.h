#pragma once
// The period view ("Данные за период"): the registered cycles of an interval, newest first,
// with the winch and crane loads in tonnes, and the interval's totals.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/format.h"
#include "model/Structu.h"
#include "model/mode_record.h"
#include "model/operation_log.h"
#include "model/recorder_image.h"
#include "model/ring_records.h"

namespace kovl {

// Columns of PeriodRow::cells; the state text is kept apart.
inline constexpr std::array<std::string_view, 5> kPeriodColumns = {
    "Лебёдка 1", "Лебёдка 2", "Лебёдка 3", "Лебёдка 4", "Кран"};

// The field's lower limit: shorter minimum lengths are raised to it.
inline constexpr int kMinimumCycleSeconds = 5;

// Printed for a winch that the record's mode does not form.
inline constexpr std::string_view kNoWinchLoadText = "0.0т";

struct PeriodRow {
    std::string caption; // numbered-timestamp text
    std::array<std::string, 5> cells;
    std::string state;
    int image = 0; // 0 none, 1 warning, 2 service state
    bool hasOperation = false;
    std::size_t slot = 0; // cycle-ring slot
};

struct PeriodView {
    std::vector<PeriodRow> lvLasts;
    std::string deAllTime, deAllCnt, deSTime, deStopCnt, deSumNagruz;

    double allTimeHours = 0;
    std::uint32_t cycleCount = 0;
    std::uint64_t totalSeconds = 0;
    double loadedHours = 0;
    std::uint32_t stopCount = 0;
    double totalLoad = 0; // tonnes
    // Records whose timestamp names a day that does not exist; they are left out.
    std::size_t unreadableRecords = 0;
};

// The cycles with start < time < end (both exclusive, compared to the millisecond) and at least
// minSeconds long, in the newest-first order of the cycle ring.
PeriodView ShowPeriodData(const RecorderImage& image, const OperationLogIndex& index,
                          DateTime start, DateTime end, int minSeconds, const LocaleFormat& locale);

// The five load texts of a record under its mode.
std::array<std::string, 5> PeriodLoadCells(const RingRecord& record, const ModeRecord& mode,
                                           const LocaleFormat& locale);

bool ViewerMayOpen(bool valid, const PeriodRow& row, bool targetFound);

} // namespace kovl
