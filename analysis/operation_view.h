#pragma once
// Content of the operation viewer (OperationViewer): the four channel loads and thirteen relay and
// signal bands of one operation of the operation log, second by second.
//
// The x of point n is n: the number of plotted samples before it, i.e. the seconds since the
// start of the operation. Samples that are not plotted leave no gap.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/results.h"
#include "model/Structu.h"
#include "model/recorder_image.h"
#include "model/ring_records.h"

namespace kovl {

inline constexpr std::size_t kOperationSeriesCount = 17;
inline constexpr std::size_t kChannelSeriesCount = 4; // the first four series

struct OperationSeries {
    std::string name;          // series title
    std::string checkListText; // entry of " Отображать "; differs only for the anemometer
    bool checked = false;
    std::vector<ChartPoint> points;
};

struct OperationView {
    bool found = false;
    std::string message; // the message box text when the operation is not in the log
    std::string title;
    std::array<OperationSeries, kOperationSeriesCount> series;
    double signalScale = 0; // M: the signal bands are fractions of it
    int durationSeconds = 0;
    double leftAxisMax = 0;
    double rightAxisMax = 0;
};

// The record a list row stands for, and the mode the viewer's title shows.
struct OperationTarget {
    Ring ring = Ring::Cycles;
    std::size_t slot = 0;
    NumberedTimestamp stamp{};
    std::string modeText; // empty when no cycle record has been matched yet
};

// The first cycle-ring slot (0..2399) whose numbered-timestamp text equals the caption sets
// lastCycleMode (0 = none yet) to its mode; failing that, the first stop-ring slot (0..479) is
// taken and shows lastCycleMode as it stands.
std::optional<OperationTarget> FindViewerTarget(const RecorderImage& image,
                                                std::string_view caption, int& lastCycleMode);

// The viewer opens only for valid data, a caption other than "0", a row whose operation is in
// the log, and a record found for it.
bool ViewerMayOpen(bool valid, std::string_view caption, bool hasOperation, bool targetFound);
bool ViewerMayOpen(bool valid, const OperationalRow& row, bool targetFound);

// Finds the operation of `stamp` in the log and fills the 17 series, the scale, the title and
// the axes. Without the operation: found = false, the message, and empty series.
OperationView BuildOperationView(const RecorderImage& image, const NumberedTimestamp& stamp,
                                 std::string_view modeText);

// Label of point n: none for 0, n below a minute, the seconds within the minute, and the
// minutes followed by "мин" at each whole minute.
std::string OperationPointLabel(std::size_t n);

// Left axis maximum after a change of the check list, the page or the zoom: the largest value
// of the shown series + 13. A series without an entry in `shown` counts as hidden.
double LeftAxisMaximumAfterChange(const OperationView& view, const std::vector<bool>& shown);
// The left axis title is shown while "Канал №1" or "Канал №2" is shown.
bool LeftAxisTitleVisible(const std::vector<bool>& shown);
std::vector<bool> CheckedSeries(const OperationView& view);

// Points per page for the items "20 секунд", "1 минута", "Цикл" (0, 1, 2); 0 means all.
std::size_t PointsPerPage(int pageItem);

} // namespace kovl
