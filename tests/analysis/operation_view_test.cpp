/*
 * Writes operations into the log of a recorder image and checks the chart view built from them:
 * points, labels, checked series, signal heights and axis limits. The viewer tests cover the step
 * before that, in which a record's caption is looked up in the rings to get its slot, stamp and
 * mode text. The last test joins both on a generated image, going from list row to caption, target
 * and view. The operation is found by its timestamp, so the stamp written in the header must equal
 * the one asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/operation_view.h"
#include "analysis/operational_lists.h"
#include "ring_fixture.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

using namespace testing_fixture;

// Shared by writer and lookup; as text it reads "00042 / 05.03.2017 14:07", which the title and
// the not-found message repeat.
const NumberedTimestamp kStamp = MakeStamp(42, 5, 3, 2017, 14, 7);

OperationSample Loads(std::uint8_t c1, std::uint8_t c2 = 0, std::uint8_t c3 = 0,
                      std::uint8_t c4 = 0) {
    OperationSample s;
    s.channelLoad = {c1, c2, c3, c4};
    return s;
}

std::vector<double> Values(const OperationSeries& series) {
    std::vector<double> values;
    for (const ChartPoint& p : series.points)
        values.push_back(p.y);
    return values;
}

class OperationViewer : public testing::Test {
  protected:
    // Writes an operation whose first sample starts at `first`, closed by the next marker.
    void WriteOperation(std::size_t first, const std::vector<OperationSample>& samples) {
        const MutableBytes log = OperationLog(*image_);
        const std::size_t size = log.size();
        // The header sits directly before the first sample. Adding size before subtracting keeps
        // the unsigned arithmetic from going below zero when first is smaller than the header, and
        // the remainder then wraps the position into the log.
        WriteOperationHeader(log, (first + size - kOperationHeaderSize) % size, kStamp);
        std::size_t position = first;
        for (const OperationSample& sample : samples) {
            EncodeOperationSample(sample, log, position);
            position = NextSamplePosition(position, size);
        }
        // The marker goes where the next sample would start and so ends the operation. The log
        // position is set to the same place, so it has to come after the loop.
        log[position] = kOperationMarker;
        SetLogPosition(*image_, position);
    }

    // GoogleTest creates a new fixture object for each test, so no operation written in one test
    // is seen by another.
    std::unique_ptr<RecorderImage> image_ = EmptyRingsImage();
};

TEST_F(OperationViewer, OperationAcrossTheEndOfTheLogIsShownContinuously) {
    // The second sample straddles the end of the log, the third starts at its beginning.
    WriteOperation(kOperationLogSize - 16, {Loads(10), Loads(20), Loads(30), Loads(40)});
    const OperationView view = BuildOperationView(*image_, kStamp, "1");
    ASSERT_TRUE(view.found);
    EXPECT_EQ(Values(view.series[0]), (std::vector<double>{10, 20, 30, 40}));
    ASSERT_EQ(view.series[0].points.size(), 4u);
    EXPECT_EQ(view.series[0].points[3].x, 3);
    // The duration is the x of the last point, not the number of samples: four samples span
    // seconds 0 to 3.
    EXPECT_EQ(view.durationSeconds, 3);
}

// Zero has no label, a multiple of 60 shows whole minutes, and other values show the seconds
// within their minute, so 75 gives "15" and 121 gives "1".
TEST(OperationPointLabels, SecondsAndWholeMinutes) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, ""}, {1, "1"}, {59, "59"}, {60, "1мин"}, {75, "15"}, {120, "2мин"}, {121, "1"},
    };
    for (const auto& [n, label] : cases)
        EXPECT_EQ(OperationPointLabel(n), label) << n;
}

TEST_F(OperationViewer, PointsAreLabelledAndSkippedSamplesLeaveNoGap) {
    std::vector<OperationSample> samples(122, Loads(50));
    samples[1].notPlotted = true; // not a point at all
    WriteOperation(5000, samples);
    const OperationView view = BuildOperationView(*image_, kStamp, "2");
    const std::vector<ChartPoint>& points = view.series[6].points; // "Реле №3"
    // Of 122 samples one is skipped, which leaves 121 points at x 0 to 120. Later samples move up
    // by one, so the last sample, index 121, lands at x 120 and the duration is exactly two
    // minutes.
    ASSERT_EQ(points.size(), 121u);
    EXPECT_EQ(points[0].label, "");
    EXPECT_EQ(points[75].label, "15");
    EXPECT_EQ(points[120].label, "2мин");
    EXPECT_EQ(points[120].x, 120);
    EXPECT_EQ(view.durationSeconds, 120);
    EXPECT_EQ(view.title, "Метка времени: 00042 / 05.03.2017 14:07    Длительность: 2 мин 0 с"
                          "       Режим №2");
}

TEST_F(OperationViewer, LowLoadsAndNoSignalsCheckNothing) {
    // The limit is strict: a load of 5 leaves its channel unchecked, while the 6 in the next test
    // checks it.
    WriteOperation(700, {Loads(5, 0, 5, 1), Loads(0, 5, 0, 0)});
    const OperationView view = BuildOperationView(*image_, kStamp, "1");
    ASSERT_TRUE(view.found);
    for (const OperationSeries& series : view.series) {
        EXPECT_FALSE(series.checked) << series.name;
        // Being unchecked only affects the mark; the series still gets a point for both samples.
        EXPECT_EQ(series.points.size(), 2u);
    }
}

TEST_F(OperationViewer, ChecksLoadsAboveFiveAndSetSignals) {
    OperationSample first = Loads(0, 6, 0, 0);
    first.anemometer = true;
    OperationSample second = Loads(0);
    second.blocking = true;
    WriteOperation(700, {first, second});
    const OperationView view = BuildOperationView(*image_, kStamp, "1");
    // One sample is enough to check a series. Channel 2 and the anemometer come from the first
    // sample, blocking from the second, giving true at indexes 1, 15 and 16.
    const std::vector<bool> expected = {false, true,  false, false, false, false,
                                        false, false, false, false, false, false,
                                        false, false, false, true,  true};
    EXPECT_EQ(CheckedSeries(view), expected);
}

TEST_F(OperationViewer, SignalBandsScaleWithTheLargestLoad) {
    OperationSample top = Loads(80, 30);
    top.relay[0] = true;
    top.blocking = true;
    OperationSample low = Loads(12);
    low.speed = true;
    WriteOperation(2000, {top, low});
    const OperationView view = BuildOperationView(*image_, kStamp, "1");
    // The scale is the largest load of any channel in the whole operation, here 80. A set signal
    // is drawn at its own fraction of it, so relay 1 stands at 0.26 * 80 = 20.8, and an unset one
    // lies at 0.
    EXPECT_EQ(view.signalScale, 80);
    EXPECT_EQ(view.series[4].name, "Реле №1");
    EXPECT_DOUBLE_EQ(view.series[4].points[0].y, 0.26 * 80);
    EXPECT_EQ(view.series[4].points[1].y, 0);
    EXPECT_DOUBLE_EQ(view.series[8].points[1].y, 0.18 * 80);  // "Скорость"
    EXPECT_DOUBLE_EQ(view.series[16].points[0].y, 0.04 * 80); // "Блокировка"
    // The axis ends 14 above the highest point: 80 + 14.
    EXPECT_DOUBLE_EQ(view.leftAxisMax, 94);
    EXPECT_DOUBLE_EQ(view.rightAxisMax, 94);

    // Without any load the bands are fractions of 100.
    OperationSample signalOnly = Loads(0);
    signalOnly.relay[0] = true;
    // This operation has the same stamp as the one at 2000, which is still in the log. The values
    // below hold only if the view takes the one written last.
    WriteOperation(9000, {signalOnly});
    const OperationView unloaded = BuildOperationView(*image_, kStamp, "1");
    EXPECT_EQ(unloaded.signalScale, 100);
    EXPECT_DOUBLE_EQ(unloaded.series[4].points[0].y, 26);
    // The highest point is now the relay at 26, so the axis ends at 26 + 14 = 40.
    EXPECT_DOUBLE_EQ(unloaded.leftAxisMax, 40);
}

TEST_F(OperationViewer, MissingOperationGivesTheMessageAndAnEmptyChart) {
    const OperationView view = BuildOperationView(*image_, kStamp, "1");
    EXPECT_FALSE(view.found);
    EXPECT_EQ(view.message,
              "Записей с меткой времени <00042 / 05.03.2017 14:07> в оперативной памяти "
              "не найдено!");
    // The series themselves still exist when nothing is found; they just have no points.
    for (const OperationSeries& series : view.series)
        EXPECT_TRUE(series.points.empty());
}

// The other tests pick series by number, so they depend on this order: loads at 0 to 3, then the
// signals from 4 on. The names are filled in even though this image holds no matching operation.
TEST(OperationSeriesNames, InTheCheckListOrder) {
    const auto image = std::make_unique<RecorderImage>();
    const OperationView view = BuildOperationView(*image, kStamp, "");
    const char* names[] = {"Канал №1",  "Канал №2",  "Канал №3", "Канал №4",      "Реле №1",
                           "Реле №2",   "Реле №3",   "Реле №4",  "Скорость",      "Слабина 1",
                           "Слабина 2", "Реле №8",   "Звук",     "Обрыв датчика", "Перекос",
                           "Анемометр", "Блокировка"};
    for (std::size_t i = 0; i < kOperationSeriesCount; ++i)
        EXPECT_EQ(view.series[i].name, names[i]);
    EXPECT_EQ(view.series[15].checkListText, "Анемотр");
    EXPECT_EQ(view.series[16].checkListText, "Блокировка");
}

TEST_F(OperationViewer, AxisAfterAChangeFollowsTheShownSeries) {
    OperationSample s = Loads(40, 70);
    s.relay[0] = true;
    WriteOperation(300, {s});
    const OperationView view = BuildOperationView(*image_, kStamp, "1");
    std::vector<bool> shown(kOperationSeriesCount, false);
    shown[0] = true;
    // After a change of the shown series the margin is 13, not the 14 of the first display: 40 +
    // 13 = 53. The hidden load of 70 doesn't count.
    EXPECT_DOUBLE_EQ(LeftAxisMaximumAfterChange(view, shown), 53);
    shown[0] = false;
    shown[4] = true;
    // Hiding channel 2 doesn't rescale the signals. The relay keeps its height of 0.26 * 70 =
    // 18.2, so the axis ends at 31.2.
    EXPECT_DOUBLE_EQ(LeftAxisMaximumAfterChange(view, shown), 0.26 * 70 + 13);
    // The title belongs to the loads: it is hidden with only a relay shown and returns once
    // channel 2 is shown.
    EXPECT_FALSE(LeftAxisTitleVisible(shown));
    shown[1] = true;
    EXPECT_TRUE(LeftAxisTitleVisible(shown));
}

class ViewerTarget : public testing::Test {
  protected:
    void Put(Ring ring, std::size_t slot, const NumberedTimestamp& stamp, int mode) {
        RingRecord r;
        r.stamp = stamp;
        // The record stores the mode minus one, so mode 4 is written as 3 and callers must pass at
        // least 1.
        r.state1 = static_cast<std::uint8_t>(mode - 1);
        PutRecord(*image_, ring, slot, r);
    }
    std::unique_ptr<RecorderImage> image_ = EmptyRingsImage();
};

TEST_F(ViewerTarget, FirstCycleSlotSetsTheModeStopsKeepTheLastOne) {
    const NumberedTimestamp cycle = MakeStamp(1, 1, 6, 2020, 8, 0);
    const NumberedTimestamp trip = MakeStamp(2, 1, 6, 2020, 9, 0);
    Put(Ring::Cycles, 10, cycle, 4);
    Put(Ring::Cycles, 3, cycle, 2); // earlier in index order: this one counts
    Put(Ring::Stops, 5, trip, 3);

    // Carried from call to call: a matching cycle updates it and a stop only reads it. That makes
    // the order of the lookups below part of the test.
    int lastMode = 0;
    auto target = FindViewerTarget(*image_, NumberedTimestampText(trip), lastMode);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->ring, Ring::Stops);
    EXPECT_EQ(target->slot, 5u);
    EXPECT_EQ(target->modeText, ""); // no cycle matched yet

    target = FindViewerTarget(*image_, NumberedTimestampText(cycle), lastMode);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->slot, 3u);
    EXPECT_EQ(target->modeText, "2");
    EXPECT_EQ(target->stamp, cycle);

    target = FindViewerTarget(*image_, NumberedTimestampText(trip), lastMode);
    ASSERT_TRUE(target.has_value());
    // The same stop that had no mode text before now shows "2", taken from the cycle found in
    // between and not from the 3 in its own record.
    EXPECT_EQ(target->modeText, "2");

    EXPECT_FALSE(FindViewerTarget(*image_, "00099 / 01.06.2020 10:00", lastMode).has_value());
}

TEST(ViewerOpening, NeedsDataCaptionOperationAndRecord) {
    // All four conditions must hold. Each line below breaks exactly one of them, with "0" standing
    // for a caption that names no record.
    EXPECT_TRUE(ViewerMayOpen(true, "00001 / 01.06.2020 08:00", true, true));
    EXPECT_FALSE(ViewerMayOpen(false, "00001 / 01.06.2020 08:00", true, true));
    EXPECT_FALSE(ViewerMayOpen(true, "0", true, true));
    EXPECT_FALSE(ViewerMayOpen(true, "00001 / 01.06.2020 08:00", false, true));
    EXPECT_FALSE(ViewerMayOpen(true, "00001 / 01.06.2020 08:00", true, false));
}

TEST(ViewerOnASampleImage, EveryMarkedCycleOpensWithItsOperation) {
    const auto image = std::make_unique<RecorderImage>(GenerateSampleImage({7, false}));
    const std::vector<OperationalRow> rows = BuildCycleList(*image, IndexOf(*image), {});
    std::size_t opened = 0;
    // Declared outside the loop so that the mode carries over between rows.
    int lastMode = 0;
    for (const OperationalRow& row : rows) {
        // Rows without an operation have nothing to open, and after twenty opened rows the rest
        // are passed over.
        if (!row.hasOperation || opened == 20)
            continue;
        const auto target = FindViewerTarget(*image, row.caption, lastMode);
        // Has to stop the test on failure, since target is dereferenced next. An empty target
        // makes ViewerMayOpen return false.
        ASSERT_TRUE(ViewerMayOpen(true, row, target.has_value())) << row.caption;
        const OperationView view = BuildOperationView(*image, target->stamp, target->modeText);
        EXPECT_TRUE(view.found) << row.caption;
        EXPECT_FALSE(view.series[0].points.empty()) << row.caption;
        ++opened;
    }
    // Without this the test would pass even if no row had an operation and the loop checked
    // nothing.
    EXPECT_GT(opened, 0u);
}

} // namespace
} // namespace kovl
