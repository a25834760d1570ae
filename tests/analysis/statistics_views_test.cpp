/*
 * Checks how load cycles and working hours stored in a recorder image become the rows, chart
 * points, series switches and axis limit of a statistics view. A test that needs data first writes
 * single bins into an otherwise zero image through the fixture's setters, then calls one of the
 * three Fill functions and compares the view with values worked out by hand. The view reflects the
 * image at the moment of the call, so the setters have to run before it. Cycle and mechanism bands
 * start at 1% and winch bands at 0%, which is why the same bin can close one band in one view and
 * lie inside another band elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/statistics_views.h"
#include "model/spectra.h"
#include "tests/analysis/spectrum_fixture.h"

namespace kovl {
namespace {

const LocaleFormat kRussian{};

class StatisticsViews : public testing::Test {
  protected:
    // Units count from 0: unit 0 is the crane and 1 to 4 are the winches, so the unit is also the
    // index into a row's values. The mechanism and winch setters below count from 1, so winch 2
    // lands in values[1].
    void SetCount(int unit, std::size_t bin, std::uint32_t count) {
        test::SetLoadStep(*image_, unit, bin, count);
    }
    void SetMechanismMinutes(int mechanism, std::size_t bin, float minutes) {
        test::SetMechanismStep(*image_, mechanism, bin, minutes);
    }
    void SetWinchMinutes(int winch, std::size_t bin, float minutes) {
        test::SetWinchStep(*image_, winch, bin, minutes);
    }
    // Collects the labels so that one comparison checks their text, their order and their number.
    static std::vector<std::string> Bands(const StatisticsView& view) {
        std::vector<std::string> bands;
        for (const StatisticsRow& row : view.rows)
            bands.push_back(row.band);
        return bands;
    }

    // GoogleTest builds a new fixture object per test, so no test sees another's bins. The
    // expected zeros in untouched bands rely on this image starting out as zeros.
    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
};

TEST_F(StatisticsViews, OneBasedBandsOfTwentyIncludeBinZeroInTheFirstRow) {
    // Bins 0 and 20 both fall in the band 1..20, so the first row holds 3 + 4 = 7. Bin 21 opens
    // the second band, and bin 119 falls in 101..120, the sixth.
    SetCount(0, 0, 3);
    SetCount(0, 20, 4);
    SetCount(0, 21, 5);
    SetCount(2, 119, 6); // the last bin shown by default
    const StatisticsView view = FillCycleView(*image_, 20, kRussian, {});
    EXPECT_EQ(view.extent, 120);
    EXPECT_EQ(Bands(view),
              (std::vector<std::string>{"от 1% до 20%", "от 21% до 40%", "от 41% до 60%",
                                        "от 61% до 80%", "от 81% до 100%", "от 101% до 120%"}));
    // ASSERT stops the test here when the row count is wrong; the lines below would otherwise
    // index past the end of the rows.
    ASSERT_EQ(view.rows.size(), 6u);
    EXPECT_EQ(view.rows[0].caption, "1");
    EXPECT_EQ(view.rows[5].caption, "6");
    EXPECT_EQ(view.rows[0].values, (std::vector<std::string>{"7", "0", "0", "0", "0"}));
    EXPECT_EQ(view.rows[1].values[0], "5");
    EXPECT_EQ(view.rows[5].values[2], "6");
}

TEST_F(StatisticsViews, ZeroBasedWinchBandsStartAtZero) {
    struct Case {
        int width;
        std::size_t rows;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {20, 6, "от 0% до 19%", "от 100% до 119%"},
        {10, 12, "от 0% до 9%", "от 110% до 119%"},
        {5, 24, "от 0% до 4%", "от 115% до 119%"},
        {1, 120, "0%", "119%"},
    };
    // The first and the last default bin fall in the first and the last row at each width, so one
    // pair of inputs serves the whole table: 60 minutes give 1,0 hour and 120 give 2,0. Bands from
    // zero fit the bins 0..119 exactly, so no empty row follows.
    SetWinchMinutes(1, 0, 60);
    SetWinchMinutes(1, 119, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const StatisticsView view = FillWinchHoursView(*image_, c.width, kRussian, {});
        ASSERT_EQ(view.rows.size(), c.rows);
        EXPECT_EQ(view.rows.front().band, c.first);
        EXPECT_EQ(view.rows.back().band, c.last);
        EXPECT_EQ(view.rows.front().values[0], "1,0");
        EXPECT_EQ(view.rows.back().values[0], "2,0");
    }
}

TEST_F(StatisticsViews, OneBandPerPercentEndsWithAnEmptyRowAfterTheClosedOne) {
    // With bands one percent wide, bins 0 and 1 share the row "1%" (1 + 2 = 3), and from there bin
    // n sits in row n - 1. Bin 119 is therefore in rows[118], which leaves rows[119] without a
    // bin.
    SetCount(1, 0, 1);
    SetCount(1, 1, 2);
    SetCount(1, 119, 9);
    const StatisticsView view = FillCycleView(*image_, 1, kRussian, {});
    ASSERT_EQ(view.rows.size(), 120u);
    EXPECT_EQ(view.rows[0].band, "1%");
    EXPECT_EQ(view.rows[0].values[1], "3"); // bins 0 and 1
    EXPECT_EQ(view.rows[1].band, "2%");
    EXPECT_EQ(view.rows[118].band, "119%");
    EXPECT_EQ(view.rows[118].values[1], "9");
    EXPECT_EQ(view.rows[119].band, "120%");
    EXPECT_EQ(view.rows[119].values[1], "0");
}

TEST_F(StatisticsViews, AValueAbove120ExtendsEveryColumn) {
    SetCount(0, 125, 7);
    SetCount(3, 123, 2); // beyond 120, shown only because the crane extends the table
    const StatisticsView by20 = FillCycleView(*image_, 20, kRussian, {});
    // The extent is one more than the highest filled bin, 125 + 1 = 126. At width 20 that takes
    // seven bands, since six end at 120.
    EXPECT_EQ(by20.extent, 126);
    ASSERT_EQ(by20.rows.size(), 7u);
    EXPECT_EQ(by20.rows.back().band, "от 121% до 140%");
    EXPECT_EQ(by20.rows.back().values, (std::vector<std::string>{"7", "0", "0", "2", "0"}));

    // Bin 125 closes the band 121..125, so an empty band follows.
    const StatisticsView by5 = FillCycleView(*image_, 5, kRussian, {});
    ASSERT_EQ(by5.rows.size(), 26u);
    EXPECT_EQ(by5.rows[24].band, "от 121% до 125%");
    EXPECT_EQ(by5.rows[24].values[0], "7");
    EXPECT_EQ(by5.rows[25].band, "от 126% до 130%");
    EXPECT_EQ(by5.rows[25].values[0], "0");

    // The extent is found per view: the hours views do not follow the cycle spectra.
    EXPECT_EQ(FillMechanismHoursView(*image_, 20, kRussian, {}).extent, 120);
}

TEST_F(StatisticsViews, HoursUseThreeOrOneDecimalsBelowAHundred) {
    struct Case {
        float minutes;
        const char* mechanism;
        const char* winch;
    };
    const Case cases[] = {
        {5730.0f, "95,500", "95,5"}, // 95.5 h
        {6024.0f, "100", "100"},     // 100.4 h
        {0.0f, "0,000", "0,0"},
    };
    // Each case overwrites bin 50 of the same mechanism and winch, so the values do not add up
    // from case to case; the closing zero case depends on that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        SetMechanismMinutes(2, 50, c.minutes);
        SetWinchMinutes(2, 50, c.minutes);
        const StatisticsView mechanisms = FillMechanismHoursView(*image_, 20, kRussian, {});
        const StatisticsView winches = FillWinchHoursView(*image_, 20, kRussian, {});
        EXPECT_EQ(mechanisms.rows[2].values[1], c.mechanism); // 41..60
        EXPECT_EQ(winches.rows[2].values[1], c.winch);        // 40..59
        // The chart keeps the unrounded hours: 6024 minutes plot as 100.4 although the table shows
        // "100". Index 3 is the third band, because points[0] is the opening point.
        EXPECT_DOUBLE_EQ(mechanisms.series[1].points[3].y, c.minutes / 60.0);
    }
}

TEST_F(StatisticsViews, ChartPointsOutlineTheBands) {
    // Bin 5 gives the first band its height of 4 and bin 110 gives the sixth its 8. Two points
    // share x = 0, one at zero height and one at 4, so the outline rises from the axis. The
    // closing point at x = 120 repeats the height of the last band.
    SetCount(0, 5, 4);
    SetCount(0, 110, 8);
    const StatisticsView cycles = FillCycleView(*image_, 20, kRussian, {});
    const std::vector<ChartPoint>& crane = cycles.series[0].points;
    ASSERT_EQ(crane.size(), 8u); // first, six bands, closing
    EXPECT_EQ(crane[0].x, 0);
    EXPECT_EQ(crane[0].label, "0");
    EXPECT_EQ(crane[0].y, 0);
    EXPECT_EQ(crane[1].x, 0);
    EXPECT_EQ(crane[1].y, 4);
    EXPECT_EQ(crane[2].x, 20);
    EXPECT_EQ(crane[2].label, "20");
    EXPECT_EQ(crane[6].x, 100);
    EXPECT_EQ(crane[6].y, 8);
    EXPECT_EQ(crane[7].x, 120);
    EXPECT_EQ(crane[7].y, 8);

    // Zero-based bands put the closing point on the last bin itself, 119 rather than 120. Thirty
    // minutes are 0.5 hours.
    SetWinchMinutes(4, 119, 30);
    const StatisticsView winches = FillWinchHoursView(*image_, 20, kRussian, {});
    const std::vector<ChartPoint>& winch4 = winches.series[3].points;
    EXPECT_EQ(winch4[6].x, 100);
    EXPECT_EQ(winch4.back().x, 119);
    EXPECT_DOUBLE_EQ(winch4.back().y, 0.5);
}

TEST_F(StatisticsViews, SeriesTitles) {
    const StatisticsView cycles = FillCycleView(*image_, 20, kRussian, {});
    const StatisticsView mechanisms = FillMechanismHoursView(*image_, 20, kRussian, {});
    const StatisticsView winches = FillWinchHoursView(*image_, 20, kRussian, {});
    ASSERT_EQ(cycles.series.size(), 5u);
    // The spaces after the crane's title are part of the expected text and bring it to the ten
    // characters of a winch title.
    EXPECT_EQ(cycles.series[0].title, "Кран      ");
    EXPECT_EQ(cycles.series[4].title, "Лебёдка №4");
    ASSERT_EQ(mechanisms.series.size(), 4u);
    EXPECT_EQ(mechanisms.series[0].title, "Механизм №1");
    ASSERT_EQ(winches.series.size(), 4u);
    EXPECT_EQ(winches.series[3].title, "Лебёдка №4");
}

TEST_F(StatisticsViews, RebuildsTurnSwitchesOnButNeverOff) {
    // First showing: only the crane's switch is on, whatever the data.
    EXPECT_EQ(FillCycleView(*image_, 20, kRussian, {}).seriesSwitchOn,
              (std::vector<bool>{true, false, false, false, false}));

    // Unit 0 gets data while its previous switch is off, which separates the crane's rule from
    // that of the winches: data alone turns on unit 2 but not unit 0.
    SetCount(0, 30, 1);
    SetCount(2, 30, 1);
    const std::vector<bool> previous = {false, false, false, true, false};
    // The crane's switch stays off as the operator left it; winch 2 has data; winch 3 stays on.
    EXPECT_EQ(FillCycleView(*image_, 20, kRussian, previous).seriesSwitchOn,
              (std::vector<bool>{false, false, true, true, false}));

    // The hours views have no crane column, so with no previous switches only the mechanism that
    // has minutes comes on. The winch call has no data at all and shows that a switch already on
    // survives.
    SetMechanismMinutes(3, 10, 1);
    EXPECT_EQ(FillMechanismHoursView(*image_, 20, kRussian, {}).seriesSwitchOn,
              (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(FillWinchHoursView(*image_, 20, kRussian, {true, false, false, false}).seriesSwitchOn,
              (std::vector<bool>{true, false, false, false}));
}

TEST_F(StatisticsViews, AxisFollowsTheLargestShownSeries) {
    EXPECT_EQ(AxisMaximum(FillCycleView(*image_, 20, kRussian, {}), {true, true, true, true, true}),
              0);

    // The axis is the largest shown band value plus a tenth: 100 gives 110. For unit 1 the bands
    // hold 40 and 20; the larger one counts, giving 44, where their sum would give 66.
    SetCount(0, 10, 100);
    SetCount(1, 10, 40);
    SetCount(1, 50, 20); // same band width, other band: the largest band value counts
    const StatisticsView view = FillCycleView(*image_, 20, kRussian, {});
    EXPECT_DOUBLE_EQ(AxisMaximum(view, {true, true, false, false, false}), 110);
    EXPECT_DOUBLE_EQ(AxisMaximum(view, {false, true, false, false, false}), 44);
    EXPECT_DOUBLE_EQ(AxisMaximum(view, {false, true}), 44); // missing entries are hidden
    EXPECT_EQ(AxisMaximum(view, {false, false, false, false, false}), 0);
}

TEST(StatisticsLegend, ShownForMoreThanOneSwitch) {
    // One switch that is on needs no legend, wherever it stands in the list; two are enough for
    // one.
    EXPECT_FALSE(LegendVisible({}));
    EXPECT_FALSE(LegendVisible({false, true, false, false}));
    EXPECT_TRUE(LegendVisible({true, false, true, false, false}));
}

TEST_F(StatisticsViews, UnknownBandWidthIsTreatedAsTwenty) {
    // Covers zero, a negative width, a small width that is not offered and one far beyond the
    // table. The view reports the width it really used, so a caller can read it back.
    for (const int width : {0, 7, -5, 1000}) {
        const StatisticsView view = FillCycleView(*image_, width, kRussian, {});
        EXPECT_EQ(view.bandWidth, 20);
        EXPECT_EQ(view.rows.size(), 6u);
    }
}

TEST_F(StatisticsViews, MinutesThatAreNotNumbersCountAsZero) {
    // NaN shares the band 1..20 with a valid 120 minutes, and an ordinary sum would turn the whole
    // band into NaN. The infinity lies in bin 125, where a counted value would raise the extent to
    // 126. What remains is 2 hours, and an axis of 2 * 1.1 = 2.2.
    SetMechanismMinutes(1, 10, std::numeric_limits<float>::quiet_NaN());
    SetMechanismMinutes(1, 125, std::numeric_limits<float>::infinity());
    SetMechanismMinutes(1, 12, 120);
    const StatisticsView view = FillMechanismHoursView(*image_, 20, kRussian, {});
    EXPECT_EQ(view.extent, 120);
    EXPECT_EQ(view.rows[0].values[0], "2,000");
    EXPECT_DOUBLE_EQ(AxisMaximum(view, {true, false, false, false}), 2.2);
}

} // namespace
} // namespace kovl
