#pragma once
// The lists of the last working cycles (lvLast) and limiter trips (lvStop), newest first.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/format.h"
#include "analysis/results.h"
#include "model/operation_log.h"
#include "model/recorder_image.h"
#include "model/ring_records.h"

namespace kovl {

// Columns of OperationalRow::cells, in the window's order.
inline constexpr std::array<std::string_view, 10> kOperationalColumns = {
    "Леб 1", "Леб 2", "Леб 3", "Леб 4", "Кран", "Мех 1", "Мех 2", "Мех 3", "Мех 4", "Состояние"};

// Row images.
inline constexpr int kNoImage = 0;
inline constexpr int kWarningImage = 1;
inline constexpr int kServiceImage = 2;

// The two lists spell the skew stop differently from the period list.
inline constexpr std::string_view kListSkewText = "  Стоп(Перекос)";
inline constexpr std::string_view kPeriodSkewText = "  - Перекос";

// "Реж" + mode, then the stops, skew, break, service, anemometer and blocking flags.
std::string RecordStateText(const RingRecord& record, std::string_view skewText);
// 1 for a winch stop, a skew stop or a sensor break; 2 for the service state, which wins.
int RecordImage(const RingRecord& record);

// A slot with 254 in a load byte leaves no row; a slot without a valid numbered timestamp
// gives an empty row (no caption, no cells, no marks), which opens nothing.
std::vector<OperationalRow> BuildCycleList(const RecorderImage& image,
                                           const OperationLogIndex& index,
                                           const LocaleFormat& locale);
std::vector<OperationalRow> BuildStopList(const RecorderImage& image,
                                          const OperationLogIndex& index,
                                          const LocaleFormat& locale);

} // namespace kovl
