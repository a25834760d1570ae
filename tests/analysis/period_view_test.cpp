/*
 * Checks the period list: ShowPeriodData picks the cycles that lie inside a period and last long
 * enough, turns their percent loads into tonnes and adds up totals. PutCycles lays records out
 * from slot 0 and points the ring just past the last, so the expected slots read backwards. SetUp
 * has to write the mode pages before Show runs, because a row takes its capacities from the page
 * of the mode in its own flags. PeriodLoadCells is also tested alone, with a mode record built in
 * memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/period_view.h"
#include "ring_fixture.h"

namespace kovl {
namespace {

using namespace testing_fixture;

// The default format has a decimal comma and a no-break space between thousands.
const LocaleFormat kRussian{};

using Cells = std::array<std::string, 5>;

// Unequal capacities let a result be traced to its rule: 50% of channel 1 is 2,5, of channel 2
// 3,0, of pair 1 5,0 and of pair 2 6,0; 40% of channel 3 is 2,8 and of channel 4 1,0.
ModeRecord Capacities() {
    ModeRecord mode;
    mode.craneCapacity = 20;
    mode.channelCapacities = {5, 6, 7, 2.5f};
    mode.pairCapacities = {10, 12};
    return mode;
}

RingRecord Cycle(std::uint16_t sequence, DateTime at, std::uint16_t seconds,
                 std::uint8_t state1 = 0, std::uint8_t state2 = 0) {
    RingRecord r;
    r.stamp = MakeNumberedTimestamp(sequence, TimestampFromDateTime(at));
    r.durationSeconds = seconds;
    r.craneLoad = 25;
    r.winchLoad = {50, 50, 40, 40};
    r.state1 = state1;
    r.state2 = state2;
    return r;
}

std::vector<std::size_t> Slots(const PeriodView& view) {
    std::vector<std::size_t> slots;
    for (const PeriodRow& row : view.lvLasts)
        slots.push_back(row.slot);
    return slots;
}

class PeriodData : public testing::Test {
  protected:
    void SetUp() override {
        for (int m = 1; m <= kModeCount; ++m)
            EncodeModeRecord(Capacities(), image_->page(ModePage(m)));
    }
    // Slot i gets records[i]; the newest is the last.
    void PutCycles(const std::vector<RingRecord>& records) {
        for (std::size_t i = 0; i < records.size(); ++i)
            PutRecord(*image_, Ring::Cycles, i, records[i]);
        SetNextSlot(*image_, Ring::Cycles, records.size());
    }
    PeriodView Show(DateTime start, DateTime end, int minSeconds = 5) {
        return ShowPeriodData(*image_, IndexOf(*image_), start, end, minSeconds, kRussian);
    }

    // Member initialisers run before SetUp, which already writes into this image.
    std::unique_ptr<RecorderImage> image_ = EmptyRingsImage();
    const DateTime start_ = At(1, 6, 2020, 8, 0);
    const DateTime end_ = At(1, 6, 2020, 12, 0);
};

TEST_F(PeriodData, BoundsAreExclusiveAndRowsNewestFirst) {
    // Slots 0 and 3 sit exactly on the bounds and drop out; one minute inside is enough to stay.
    PutCycles({Cycle(1, start_, 60), Cycle(2, At(1, 6, 2020, 8, 1), 60),
               Cycle(3, At(1, 6, 2020, 11, 59), 60), Cycle(4, end_, 60)});
    const PeriodView view = Show(start_, end_);
    EXPECT_EQ(Slots(view), (std::vector<std::size_t>{2, 1}));
    ASSERT_EQ(view.lvLasts.size(), 2u);
    EXPECT_EQ(view.lvLasts[0].caption, "00003 / 01.06.2020 11:59");
    EXPECT_EQ(view.deAllCnt, "2");
    // The length of the period from 8:00 to 12:00, not the running time of the two cycles.
    EXPECT_EQ(view.deAllTime, "4,0");
}

TEST_F(PeriodData, MinimumLengthIsInclusiveAndNeverBelowFive) {
    const DateTime at = At(1, 6, 2020, 9, 0);
    PutCycles({Cycle(1, at, 30), Cycle(2, at, 29), Cycle(3, at, 5), Cycle(4, at, 4)});
    EXPECT_EQ(Slots(Show(start_, end_, 30)), (std::vector<std::size_t>{0}));
    // A request for 2 seconds is raised to 5, so the 5-second cycle stays and the 4-second one
    // does not.
    EXPECT_EQ(Slots(Show(start_, end_, 2)), (std::vector<std::size_t>{2, 1, 0}));
}

TEST_F(PeriodData, EndBeforeStartListsNothingButShowsTheLength) {
    PutCycles({Cycle(1, At(1, 6, 2020, 9, 0), 60)});
    // The bounds are 2 h 30 min 50 s apart the wrong way round, and the length still comes out
    // positive.
    const PeriodView view = Show(At(1, 6, 2020, 10, 30, 50), start_);
    EXPECT_TRUE(view.lvLasts.empty());
    EXPECT_DOUBLE_EQ(view.allTimeHours, 2.5); // 150 whole minutes, the 50 seconds dropped
    EXPECT_EQ(view.deAllTime, "2,5");
    EXPECT_EQ(view.deAllCnt, "0");
    EXPECT_EQ(view.deSTime, "0,0");
}

TEST(PeriodLoads, ColumnRulesFollowTheRecordsMode) {
    struct Case {
        const char* name;
        bool pair1, pair2;
        std::array<std::uint8_t, 4> alone;
        Cells expected;
    };
    // A column without a rule holds the fixed text "0.0т" with a point, while a computed load has
    // the locale's comma. Columns 4 and 5 are the same in all cases: 40% of 2.5 t and 25% of 20 t.
    // With pair 1 and channel 3, 3,5т is 50% of channel 3's 7 t and 2,8т is 40% of it.
    const Case cases[] = {
        {"nothing formed", false, false, {0, 0, 0, 0}, {"0.0т", "0.0т", "0.0т", "1,0т", "5,0т"}},
        {"pair 1, channel 3", true, false, {0, 0, 1, 0}, {"5,0т", "3,5т", "2,8т", "1,0т", "5,0т"}},
        {"both pairs", true, true, {0, 0, 0, 0}, {"5,0т", "6,0т", "0.0т", "1,0т", "5,0т"}},
        {"channels 1-3", false, false, {1, 1, 1, 0}, {"2,5т", "3,0т", "2,8т", "1,0т", "5,0т"}},
        {"pair 1, channel 4", true, false, {0, 0, 0, 1}, {"5,0т", "0.0т", "1,0т", "1,0т", "5,0т"}},
        {"pair wins over channel 1",
         true,
         false,
         {1, 0, 0, 0},
         {"5,0т", "0.0т", "0.0т", "1,0т", "5,0т"}},
    };
    const RingRecord record = Cycle(1, At(1, 6, 2020, 9, 0), 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeRecord mode = Capacities();
        mode.flagsA.winch1IsPair = c.pair1;
        mode.flagsA.winch2IsPair = c.pair2;
        mode.channelAlone = c.alone;
        EXPECT_EQ(PeriodLoadCells(record, mode, kRussian), c.expected);
    }
}

TEST(PeriodLoads, ZeroUnderARuleIsFormattedNotLiteral) {
    RingRecord record = Cycle(1, At(1, 6, 2020, 9, 0), 60);
    // Column 1 has a rule and a zero load, so it is formatted as 0,0т; columns 2 and 3 have no
    // rule and keep the fixed text.
    record.winchLoad = {0, 0, 0, 40};
    record.craneLoad = 100;
    ModeRecord mode = Capacities();
    mode.channelAlone = {1, 0, 0, 0};
    mode.channelCapacities[3] = 0; // winch 4 is printed even without a capacity
    mode.craneCapacity = 2500;
    EXPECT_EQ(PeriodLoadCells(record, mode, kRussian),
              (Cells{"0,0т", "0.0т", "0.0т", "0,0т", "2\u00A0500,0т"}));
}

TEST_F(PeriodData, StateTextsImagesAndTotals) {
    const DateTime at = At(1, 6, 2020, 9, 0);
    PutCycles({Cycle(1, at, 1800, 0b0001'0100), Cycle(2, at, 1800, 0b1000'0101),
               Cycle(3, at, 1800, 0b0000'0001, 0b001)});
    const PeriodView view = Show(start_, end_);
    ASSERT_EQ(view.lvLasts.size(), 3u);
    EXPECT_EQ(view.lvLasts[0].state, "Реж2  - Перекос");
    EXPECT_EQ(view.lvLasts[0].image, 1);
    EXPECT_EQ(view.lvLasts[1].state, "Реж2 Стоп(Л1;) Служ.");
    EXPECT_EQ(view.lvLasts[1].image, 2);
    EXPECT_EQ(view.lvLasts[2].state, "Реж1 Стоп(Л1;Л3;)");
    EXPECT_EQ(view.lvLasts[2].image, 1);
    EXPECT_EQ(view.deStopCnt, "2"); // a skew alone is no winch stop
    EXPECT_EQ(view.deAllCnt, "3");
    // Three cycles of 1800 s make 1,5 h, and three loads of 25% of 20 t make 15 t.
    EXPECT_EQ(view.deSTime, "1,5");
    EXPECT_EQ(view.deSumNagruz, "15,0");
}

TEST_F(PeriodData, UsesTheCapacitiesOfTheRecordsMode) {
    ModeRecord mode3 = Capacities();
    mode3.craneCapacity = 40;
    EncodeModeRecord(mode3, image_->page(ModePage(3)));
    // The mode bits 0 and 2 select modes 1 and 3: 25% of 20 t is 5 t, 25% of 40 t is 10 t.
    PutCycles({Cycle(1, At(1, 6, 2020, 9, 0), 60, 0), Cycle(2, At(1, 6, 2020, 9, 1), 60, 2)});
    const PeriodView view = Show(start_, end_);
    ASSERT_EQ(view.lvLasts.size(), 2u);
    EXPECT_EQ(view.lvLasts[0].cells[4], "10,0т");
    EXPECT_EQ(view.lvLasts[1].cells[4], "5,0т");
    EXPECT_DOUBLE_EQ(view.totalLoad, 15);
}

TEST_F(PeriodData, ShowingTwiceGivesTheSameResult) {
    const DateTime at = At(1, 6, 2020, 9, 0);
    PutCycles({Cycle(1, at, 100, 0b0000'0100), Cycle(2, at, 200)});
    const PeriodView first = Show(start_, end_);
    const PeriodView second = Show(start_, end_);
    EXPECT_EQ(Slots(first), Slots(second));
    EXPECT_EQ(second.deAllCnt, "2");
    EXPECT_EQ(second.deStopCnt, first.deStopCnt);
    EXPECT_EQ(second.deSumNagruz, first.deSumNagruz);
    // 100 + 200; totals carried over from the first call would give 600.
    EXPECT_EQ(second.totalSeconds, 300u);
}

TEST_F(PeriodData, ARecordOnADayThatDoesNotExistIsLeftOut) {
    RingRecord impossible = Cycle(2, At(1, 6, 2020, 9, 0), 600);
    impossible.stamp[4] = 31; // 31.04
    impossible.stamp[5] = 4;
    PutCycles(
        {Cycle(1, At(1, 6, 2020, 9, 0), 1800), impossible, Cycle(3, At(1, 6, 2020, 10, 0), 1800)});
    const PeriodView view = Show(start_, end_);
    EXPECT_EQ(Slots(view), (std::vector<std::size_t>{2, 0}));
    EXPECT_EQ(view.unreadableRecords, 1u);
    // The 600 seconds of the unreadable record stay out: 2 × 1800 s is 1,0 h.
    EXPECT_EQ(view.deSTime, "1,0");
}

TEST_F(PeriodData, OperationMarkFromTheLog) {
    const RingRecord logged = Cycle(1, At(1, 6, 2020, 9, 0), 60);
    PutCycles({logged, Cycle(2, At(1, 6, 2020, 9, 5), 60)});
    WriteOperationHeader(OperationLog(*image_), 4000, logged.stamp);
    const PeriodView view = Show(start_, end_);
    ASSERT_EQ(view.lvLasts.size(), 2u);
    EXPECT_FALSE(view.lvLasts[0].hasOperation);
    EXPECT_TRUE(view.lvLasts[1].hasOperation);
    // Both flags are true in both calls, so the row's own mark decides.
    EXPECT_TRUE(ViewerMayOpen(true, view.lvLasts[1], true));
    EXPECT_FALSE(ViewerMayOpen(true, view.lvLasts[0], true));
}

} // namespace
} // namespace kovl
