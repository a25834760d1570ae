/*
 * Turns one recorded operation into chart data for the viewer. A row's caption is first matched to
 * a ring slot, and the stamp found there then locates the operation in the log, whose plotted
 * samples become points in parallel series. Signal bands are stored as fractions until the largest
 * load is known, so scaling has to follow the sample loop and the axis limits have to follow
 * scaling. The mode of the last matched cycle is held by the caller and passed back in.
 */
#include "analysis/operation_view.h"

#include <algorithm>
#include <cmath>

#include "model/operation_log.h"
#include "model/statistics_header.h"

namespace kovl {
namespace {

// One on/off signal drawn as a band: fraction is its height as a share of the signal scale, and
// bit reads its state from a sample. Table order fixes the series numbers, because entry i becomes
// series 4 + i.
struct SignalBand {
    const char* name;
    double fraction;
    bool (*bit)(const OperationSample&);
};

// The bands lie below the load curves, each a little lower than the one before.
const std::array<SignalBand, kOperationSeriesCount - kChannelSeriesCount> kSignals = {{
    {"Реле №1", 0.26, [](const OperationSample& s) { return s.relay[0]; }},
    {"Реле №2", 0.24, [](const OperationSample& s) { return s.relay[1]; }},
    {"Реле №3", 0.22, [](const OperationSample& s) { return s.relay[2]; }},
    {"Реле №4", 0.20, [](const OperationSample& s) { return s.relay[3]; }},
    {"Скорость", 0.18, [](const OperationSample& s) { return s.speed; }},
    {"Слабина 1", 0.16, [](const OperationSample& s) { return s.slack1; }},
    {"Слабина 2", 0.14, [](const OperationSample& s) { return s.slack2; }},
    {"Реле №8", 0.12, [](const OperationSample& s) { return s.relay8; }},
    {"Звук", 0.10, [](const OperationSample& s) { return s.sound; }},
    {"Обрыв датчика", 0.08, [](const OperationSample& s) { return s.sensorBreak; }},
    {"Перекос", 0.06, [](const OperationSample& s) { return s.skew; }},
    {"Анемометр", 0.05, [](const OperationSample& s) { return s.anemometer; }},
    {"Блокировка", 0.04, [](const OperationSample& s) { return s.blocking; }},
}};

constexpr int kCheckedLoad = 5; // a channel is checked when its load exceeds this

std::array<OperationSeries, kOperationSeriesCount> EmptySeries() {
    std::array<OperationSeries, kOperationSeriesCount> series;
    for (std::size_t c = 0; c < kChannelSeriesCount; ++c) {
        series[c].name = "Канал №" + std::to_string(c + 1);
        series[c].checkListText = series[c].name;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        OperationSeries& s = series[kChannelSeriesCount + i];
        s.name = kSignals[i].name;
        s.checkListText = s.name;
    }
    // Index 17 - 2 = 15 is entry 11 of the table, the anemometer; adding a band after it or moving
    // it breaks this match.
    series[kOperationSeriesCount - 2].checkListText = "Анемотр";
    return series;
}

// A null mask counts the whole view. The search starts at 0, so a view without points or with
// everything hidden gives 0.
double LargestValue(const OperationView& view, const std::vector<bool>* shown) {
    double largest = 0;
    for (std::size_t s = 0; s < view.series.size(); ++s) {
        if (shown != nullptr && (s >= shown->size() || !(*shown)[s]))
            continue;
        for (const ChartPoint& p : view.series[s].points)
            largest = std::max(largest, p.y);
    }
    return largest;
}

// Appends one point to each series, which keeps them equally long; that is why the length of
// series 0 can serve as the next x and later as the sample count.
void AddSample(OperationView& view, const OperationSample& sample) {
    const std::size_t n = view.series[0].points.size();
    const double x = static_cast<double>(n);
    const std::string label = OperationPointLabel(n);
    for (std::size_t c = 0; c < kChannelSeriesCount; ++c) {
        OperationSeries& s = view.series[c];
        s.points.push_back({x, label, static_cast<double>(sample.channelLoad[c])});
        // One sample above the threshold keeps the channel checked for the whole operation: a load
        // of 5 does not count, 6 does.
        s.checked = s.checked || sample.channelLoad[c] > kCheckedLoad;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        OperationSeries& s = view.series[kChannelSeriesCount + i];
        const bool on = kSignals[i].bit(sample);
        s.points.push_back({x, label, on ? kSignals[i].fraction : 0.0});
        s.checked = s.checked || on;
    }
}

} // namespace

// Slots are scanned in storage order, not by age, and cycles come before stops, so a caption
// present in both rings opens the cycle. A stop opened after a cycle of mode 3 carries "3".
std::optional<OperationTarget> FindViewerTarget(const RecorderImage& image,
                                                std::string_view caption, int& lastCycleMode) {
    for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot) {
        const RingRecord record = DecodeRingRecord(RingSlot(image, Ring::Cycles, slot));
        if (NumberedTimestampText(record.stamp) == caption) {
            lastCycleMode = RecordModeNumber(record);
            return OperationTarget{Ring::Cycles, slot, record.stamp, std::to_string(lastCycleMode)};
        }
    }
    for (std::size_t slot = 0; slot < kStopRingSlots; ++slot) {
        const NumberedTimestamp stamp =
            ReadNumberedTimestamp(RingSlot(image, Ring::Stops, slot), 0);
        if (NumberedTimestampText(stamp) == caption)
            return OperationTarget{Ring::Stops, slot, stamp,
                                   lastCycleMode == 0 ? std::string()
                                                      : std::to_string(lastCycleMode)};
    }
    return std::nullopt;
}

bool ViewerMayOpen(bool valid, std::string_view caption, bool hasOperation, bool targetFound) {
    return valid && caption != "0" && hasOperation && targetFound;
}

bool ViewerMayOpen(bool valid, const OperationalRow& row, bool targetFound) {
    return ViewerMayOpen(valid, row.caption, row.hasOperation, targetFound);
}

OperationView BuildOperationView(const RecorderImage& image, const NumberedTimestamp& stamp,
                                 std::string_view modeText) {
    OperationView view;
    view.series = EmptySeries();
    const std::string stampText = NumberedTimestampText(stamp);
    const ConstBytes log = OperationLog(image);
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const std::optional<std::size_t> first =
        FindOperationLiteral(log, OperationLogPosition(header.logPointer), stamp);
    if (!first) {
        view.message =
            "Записей с меткой времени <" + stampText + "> в оперативной памяти не найдено!";
        return view;
    }
    view.found = true;

    for (const OperationSample& sample : ReadOperationSamples(log, *first)) {
        if (!sample.notPlotted)
            AddSample(view, sample);
    }

    // The bands still hold fractions of at most 0.26 here, so truncation drops them when all loads
    // are 0: the scale falls back to 100 and an active relay 1 is drawn at 26. With a top load of
    // 80 it is drawn at 20.8.
    const double largest = std::trunc(LargestValue(view, nullptr));
    view.signalScale = largest == 0 ? 100 : largest;
    for (std::size_t s = kChannelSeriesCount; s < kOperationSeriesCount; ++s) {
        for (ChartPoint& p : view.series[s].points)
            p.y *= view.signalScale;
    }

    const std::size_t points = view.series[0].points.size();
    // The first point stands at second 0, so 126 points last 125 seconds, shown as 2 minutes 5
    // seconds.
    view.durationSeconds = points == 0 ? 0 : static_cast<int>(points - 1);
    view.title = "Метка времени: " + stampText +
                 "    Длительность: " + std::to_string(view.durationSeconds / 60) + " мин " +
                 std::to_string(view.durationSeconds % 60) + " с" + "       Режим №" +
                 std::string(modeText);
    // Measured again because the bands now have their final heights; a top load of 80 gives an
    // axis up to 94.
    view.leftAxisMax = LargestValue(view, nullptr) + 14;
    view.rightAxisMax = view.leftAxisMax;
    return view;
}

std::string OperationPointLabel(std::size_t n) {
    if (n == 0)
        return {};
    if (n < 60)
        return std::to_string(n);
    // Whole minutes fall through to the last line: 59 gives "59", 60 gives "1мин" and 61 gives "1"
    // again.
    if (n % 60 != 0)
        return std::to_string(n % 60);
    return std::to_string(n / 60) + "мин";
}

double LeftAxisMaximumAfterChange(const OperationView& view, const std::vector<bool>& shown) {
    return LargestValue(view, &shown) + 13;
}

bool LeftAxisTitleVisible(const std::vector<bool>& shown) {
    // The sizes are tested before indexing, so a short or empty mask counts as hidden.
    return (!shown.empty() && shown[0]) || (shown.size() > 1 && shown[1]);
}

std::vector<bool> CheckedSeries(const OperationView& view) {
    std::vector<bool> checked;
    for (const OperationSeries& s : view.series)
        checked.push_back(s.checked);
    return checked;
}

std::size_t PointsPerPage(int pageItem) {
    switch (pageItem) {
    case 0:
        return 20;
    case 1:
        return 60;
    default:
        return 0;
    }
}

} // namespace kovl
