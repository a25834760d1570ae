/*
 * Checks how load and time spectra become load classes, utilisation classes and groups. The first
 * tests call the rule functions directly with values on both sides of each limit; the later ones
 * write spectra, the statistics header and dates into a recorder image and run Classify over it.
 * The fixture's Run turns a period length in days into a start date and leaves the switch-on rates
 * in rates_. In the comments D is the period in days, L the service life in days, C the cycle
 * count and o the expected use over the service life.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "analysis/classification.h"
#include "model/identification_page.h"
#include "model/service_page.h"
#include "model/spectra.h"
#include "model/statistics_header.h"
#include "tests/analysis/spectrum_fixture.h"

namespace kovl {
namespace {

using Rows = std::array<ClassificationRow, kClassificationRowCount>;
using Rates = std::array<SwitchOnRate, 8>;

// 5 March 2017, midnight, so that "end - n days" is exact.
constexpr Timestamp kReading = {0, 0, 5, 3, 17};

// Holds a zeroed image with a valid reading date and a service life of one year. In the results
// row 0 is the crane, rows 1 to 4 the winches by load cycles, rows 5 to 8 the mechanisms and rows
// 9 to 12 the winches by time of use.
class Classification : public testing::Test {
  protected:
    Classification() {
        SetReading(kReading);
        SetServiceLife(1);
    }
    void SetReading(const Timestamp& stamp) {
        WriteTimestamp(image_->page(kServicePage), kDateOfReadingOffset, stamp);
    }
    // The service life is a single signed byte, so it ranges from -128 to 127 years.
    void SetServiceLife(std::int8_t years) {
        WriteI8(image_->page(kIdentificationPage), kIdentificationLayout.serviceLifeYears.offset,
                years);
    }
    // Built from the constant kReading, not from the image: a test that writes another reading
    // date must pass its own start to Classify instead of calling Run.
    DateTime End() const { return TimestampToDateTime(kReading).value(); }
    void SetCycles(int which, std::size_t step, std::uint32_t count) {
        test::SetLoadStep(*image_, which, step, count);
    }
    void SetMechanismMinutes(int mechanism, std::size_t step, float minutes) {
        test::SetMechanismStep(*image_, mechanism, step, minutes);
    }
    void SetWinchMinutes(int winch, std::size_t step, float minutes) {
        test::SetWinchStep(*image_, winch, step, minutes);
    }
    StatisticsHeader Header() const {
        return DecodeStatisticsHeader(image_->page(kStatisticsPage));
    }
    void SetHeader(const StatisticsHeader& header) {
        EncodeStatisticsHeader(header, image_->page(kStatisticsPage));
    }
    // Classifies with the period starting `days` before the reading.
    Rows Run(double days) {
        Rows rows{};
        Rates rates{};
        const Status status = Classify(*image_, End() - days, rows, rates);
        EXPECT_TRUE(status.ok());
        // Kept for the tests that look at the rates, since the return value carries only the rows.
        rates_ = rates;
        return rows;
    }

    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    Rates rates_{};
};

// ---- The rules on their own ----

TEST(ClassificationRules, WeightsAreTheCubesOfTheStepInHundredths) {
    EXPECT_EQ(LoadStepWeight(100), 1.0f);
    EXPECT_EQ(LoadStepWeight(50), 0.125f);
    // The expected value is computed in double and rounded once to float, because the comparison
    // is exact.
    EXPECT_EQ(LoadStepWeight(1), static_cast<float>(1e-6));
    // 131 cubed is 2248091. Step 131 is the last one with a weight; 0, 132 and negative steps
    // weigh nothing.
    EXPECT_EQ(LoadStepWeight(131), static_cast<float>(2248091.0 * 1e-6));
    EXPECT_EQ(LoadStepWeight(0), 0.0f);
    EXPECT_EQ(LoadStepWeight(132), 0.0f);
    EXPECT_EQ(LoadStepWeight(-1), 0.0f);
}

TEST(ClassificationRules, LoadClassTakesTheFirstLimitAboveTheCoefficient) {
    struct Case {
        float coefficient;
        int loadClass;
    };
    // The limits are 0.125, 0.25 and 0.5, and a coefficient equal to a limit belongs to the next
    // class. NaN is below no limit and so ends in class 4, as does anything from 0.5 upwards.
    const Case cases[] = {
        {0.0f, 1},  {0.1249f, 1}, {0.125f, 2}, {0.2f, 2},
        {0.25f, 3}, {0.49f, 3},   {0.5f, 4},   {0.99f, 4},
        {1.0f, 4},  {7.0f, 4},    {-1.0f, 1},  {std::numeric_limits<float>::quiet_NaN(), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadClass(c.coefficient), c.loadClass) << c.coefficient;
}

TEST(ClassificationRules, CraneUtilisationClasses) {
    struct Case {
        std::int64_t cycles;
        int utilisationClass;
    };
    // A class begins exactly at its limit: 15999 is still class 0 and 16000 is class 1. Negative
    // counts fall into class 0, which matters because a negative service life produces them.
    const Case cases[] = {
        {std::numeric_limits<std::int64_t>::min(), 0},
        {-5, 0},
        {0, 0},
        {15999, 0},
        {16000, 1},
        {31999, 1},
        {32000, 2},
        {63000, 3},
        {125000, 4},
        {250000, 5},
        {500000, 6},
        {1000000, 7},
        {2000000, 8},
        {3999999, 8},
        {4000000, 9},
        {std::numeric_limits<std::int64_t>::max(), 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CraneUtilisationClass(c.cycles), c.utilisationClass) << c.cycles;
}

TEST(ClassificationRules, MechanismUtilisationClasses) {
    struct Case {
        std::int64_t hours;
        int utilisationClass;
    };
    // Mechanisms have one class more than the crane: 100000 hours and above give class 10, whereas
    // the crane scale ends at 9.
    const Case cases[] = {
        {-1, 0},    {0, 0},     {199, 0},     {200, 1},
        {400, 2},   {800, 3},   {1600, 4},    {3200, 5},
        {6300, 6},  {12500, 7}, {25000, 8},   {49999, 8},
        {50000, 9}, {99999, 9}, {100000, 10}, {std::numeric_limits<std::int64_t>::max(), 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MechanismUtilisationClass(c.hours), c.utilisationClass) << c.hours;
}

TEST(ClassificationRules, GroupsAreClampedToOneToEight) {
    struct Case {
        int loadClass;
        int utilisationClass;
        int crane;
        int mechanism;
    };
    // The group is load class + utilisation class - 2, held between 1 and 8. For example 3 and 4
    // give 5, while 4 and 7 give 9, which is lowered to 8.
    const Case cases[] = {
        {1, 0, 1, 1},                                            // -1 raised to 1
        {1, 1, 1, 1},                                            // 0 raised to 1
        {2, 3, 3, 3}, {3, 4, 5, 5},  {4, 6, 8, 8}, {4, 7, 8, 8}, // 9 lowered to 8
        {4, 8, 8, 8},                                            // 10 lowered to 8
        {1, 8, 7, 7}, {1, 9, 8, 8},  // class 9: 8 whatever the load class
        {4, 9, 8, 8}, {1, 10, 8, 8}, // mechanisms only reach 10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CraneGroup(c.loadClass, c.utilisationClass), c.crane)
            << c.loadClass << "/" << c.utilisationClass;
        EXPECT_EQ(MechanismGroup(c.loadClass, c.utilisationClass), c.mechanism)
            << c.loadClass << "/" << c.utilisationClass;
    }
}

TEST(ClassificationRules, WholeNumbersAreTruncatedTowardZeroAndSaturate) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(TruncateToWhole(2.9), 2);
    EXPECT_EQ(TruncateToWhole(-2.9), -2);
    EXPECT_EQ(TruncateToWhole(3999999.999), 3999999);
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these inputs
    // need a defined result before the cast.
    EXPECT_EQ(TruncateToWhole(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TruncateToWhole(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(TruncateToWhole(-std::numeric_limits<double>::infinity()), kMin);
    EXPECT_EQ(TruncateToWhole(1e300), kMax);
    EXPECT_EQ(TruncateToWhole(-1e300), kMin);
    // This is 2 to the power 63, one more than the largest 64-bit integer, so it has to saturate.
    // Its negative is exactly the smallest one and is representable.
    EXPECT_EQ(TruncateToWhole(9223372036854775808.0), kMax);
    EXPECT_EQ(TruncateToWhole(-9223372036854775808.0), kMin);
}

// ---- Classify over an image ----

TEST_F(Classification, AllSpectraZeroGiveClassOneUtilisationZeroGroupOne) {
    // A long service life cannot lift the utilisation class when there is nothing to multiply. The
    // coefficient must also come out as 0 although its divisor, the sum of the counts, is 0.
    SetServiceLife(25);
    const Rows rows = Run(100);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].coefficient, 0.0f);
        EXPECT_EQ(rows[r].characteristic, 0.0f);
        EXPECT_EQ(rows[r].loadClass, 1);
        EXPECT_EQ(rows[r].utilisationClass, 0);
        EXPECT_EQ(rows[r].group, 1);
        EXPECT_EQ(rows[r].cycles, 0u);
    }
    for (const SwitchOnRate& rate : rates_) {
        EXPECT_EQ(rate.count, 0u);
        EXPECT_EQ(rate.perHour, 0.0);
    }
}

TEST_F(Classification, ASingleCycleAtStepHundredGivesKpOneAndLoadClassFour) {
    // One cycle of weight 1 gives S = 1 and C = 1. Spread over 100 days it truncates to 0 cycles
    // per day, hence utilisation class 0 and group 4 + 0 - 2 = 2.
    SetCycles(0, 100, 1);
    const Rows rows = Run(100);
    EXPECT_EQ(rows[0].characteristic, 1.0f);
    EXPECT_EQ(rows[0].coefficient, 1.0f);
    EXPECT_EQ(rows[0].cycles, 1u);
    EXPECT_EQ(rows[0].loadClass, 4);
    EXPECT_EQ(rows[0].utilisationClass, 0);
    EXPECT_EQ(rows[0].group, 2);
}

TEST_F(Classification, CoefficientExactlyOneHalfFallsIntoClassFour) {
    // 4 cycles at 50 % (w = 0.125) and 3 at 100 % (w = 1): S = 3.5, C = 7, Kp = 0.5 exactly.
    SetCycles(1, 50, 4);
    // The weights 0.125 and 1 are exact in binary, so the coefficient lands on the limit itself
    // and not merely close to it.
    SetCycles(1, 100, 3);
    // One cycle at 79 %: Kp = 0.493039.
    SetCycles(2, 79, 1);
    const Rows rows = Run(100);
    EXPECT_EQ(rows[1].characteristic, 3.5f);
    EXPECT_EQ(rows[1].coefficient, 0.5f);
    EXPECT_EQ(rows[1].loadClass, 4);
    EXPECT_NEAR(rows[2].coefficient, 0.493039f, 1e-6f);
    EXPECT_EQ(rows[2].loadClass, 3);
}

TEST_F(Classification, CounterZeroIsNotPartOfTheSums) {
    // Only step 0 is filled. Were it counted, the row would show 1000 cycles.
    SetCycles(0, 0, 1000);
    const Rows rows = Run(100);
    EXPECT_EQ(rows[0].cycles, 0u);
    EXPECT_EQ(rows[0].coefficient, 0.0f);
}

TEST_F(Classification, TheCharacteristicNumberIsASinglePrecisionRunningSum) {
    // 10^6 cycles at 1 % add 1.0; then 2^24 cycles at 100 % add 2^24. In single precision
    // 2^24 + 1 rounds back to 2^24; a double sum would keep 16777217.
    SetCycles(0, 1, 1000000);
    // The order of summation matters: the small contribution comes first and is lost when the
    // large one is added.
    SetCycles(0, 100, 16777216);
    // The usage time B is a single-precision sum as well.
    SetMechanismMinutes(1, 1, 16777216.0f);
    // Here the single minute comes second and is lost in the same way: 2^24 + 1 rounds to 2^24.
    // Row 5 then shows that sum in hours.
    SetMechanismMinutes(1, 2, 1.0f);
    const Rows rows = Run(100);
    EXPECT_EQ(rows[0].characteristic, 16777216.0f);
    EXPECT_EQ(rows[5].time, static_cast<float>(16777216.0 / 60.0));
}

TEST_F(Classification, WinchRowsTakeTheirTotalsFromTheStatisticsHeader) {
    StatisticsHeader header = Header();
    // Index 0 is the crane and 1 to 4 are the winches, the same order as the first five rows.
    // Times under load stay in minutes here; the rows pass them on unconverted.
    header.totalLoad = {100.5f, 1.0f, 12.5f, 3.0f, 4.0f};
    header.timeUnderLoad = {600.0f, 10.0f, 90.0f, 30.0f, 40.0f};
    SetHeader(header);
    // The cycle count still comes from the spectrum, so row 2 combines both sources.
    SetCycles(2, 100, 5);
    const Rows rows = Run(100);
    EXPECT_EQ(rows[0].totalLoad, 100.5f);
    EXPECT_EQ(rows[0].time, 600.0f);
    EXPECT_EQ(rows[2].totalLoad, 12.5f);
    EXPECT_EQ(rows[2].time, 90.0f);
    EXPECT_EQ(rows[2].cycles, 5u);
    EXPECT_EQ(rows[4].time, 40.0f);
}

TEST_F(Classification, CyclesPerDayAreTruncatedBeforeTheServiceLife) {
    // 3 cycles in 2 days: m = 1 (rounding would give 2). 44 years: L = 16071 days.
    SetServiceLife(44);
    // The step is the lowest one with a weight, which keeps the load class at 1 and leaves
    // utilisation as the only thing that varies.
    SetCycles(0, 1, 3);
    const Rows rows = Run(2);
    EXPECT_EQ(rows[0].utilisationClass, 1); // o = 16071; with m = 2 it would be 32142 (class 2)
}

TEST_F(Classification, ExpectedCyclesAtTheTopClassGiveGroupEight) {
    // D = 1 day, L = 365.25 days: o = trunc(C x 365.25).
    SetCycles(0, 1, 10952); // o = 4,000,218: class 9
    SetCycles(1, 1, 10951); // o = 3,999,852: class 8
    const Rows rows = Run(1);
    EXPECT_EQ(rows[0].loadClass, 1);
    EXPECT_EQ(rows[0].utilisationClass, 9);
    EXPECT_EQ(rows[0].group, 8);
    EXPECT_EQ(rows[1].loadClass, 1);
    EXPECT_EQ(rows[1].utilisationClass, 8);
    EXPECT_EQ(rows[1].group, 7);
}

TEST_F(Classification, MechanismRowsClassifyByHoursOfUse) {
    // 30 minutes at 100 % and 30 at 50 %: B = 60, Km = 0.5 x 1 + 0.5 x 0.125 = 0.5625, H = 1 h.
    SetMechanismMinutes(1, 100, 30.0f);
    SetMechanismMinutes(1, 50, 30.0f);
    const Rows rows = Run(1);
    EXPECT_EQ(rows[5].coefficient, 0.5625f);
    EXPECT_EQ(rows[5].loadClass, 4);
    EXPECT_EQ(rows[5].time, 1.0f);
    // o = (1 / 60 / 24 / 1) x 365.25 = 0.25: class 0, characteristic Km x 200.
    EXPECT_EQ(rows[5].utilisationClass, 0);
    // The characteristic number of a mechanism is its coefficient times the T value of its
    // utilisation class, which is 200 for class 0.
    EXPECT_EQ(rows[5].characteristic, 0.5625f * 200.0f);
    EXPECT_EQ(rows[5].group, 2);
    // Cycles and total load have no meaning in a time-based row and stay 0.
    EXPECT_EQ(rows[5].cycles, 0u);
    EXPECT_EQ(rows[5].totalLoad, 0.0f);
}

TEST_F(Classification, MechanismsAtTheTopClassesGetGroupEight) {
    SetServiceLife(100);                   // L = 36525 days; D = 1: o = H / 1440 x 36525
    SetMechanismMinutes(2, 50, 300000.0f); // H = 5000 h: o = 126822, class 10
    SetWinchMinutes(3, 50, 180000.0f);     // H = 3000 h: o = 76093, class 9
    const Rows rows = Run(1);
    const ClassificationRow& mechanism2 = rows[6];
    // All the time at 50 % gives 0.5 cubed. That equals the first limit, so the load class is 2
    // and not 1.
    EXPECT_EQ(mechanism2.coefficient, 0.125f);
    EXPECT_EQ(mechanism2.loadClass, 2);
    EXPECT_EQ(mechanism2.time, 5000.0f);
    EXPECT_EQ(mechanism2.utilisationClass, 10);
    // 2 + 10 - 2 = 10, lowered to 8. The winch below reaches 2 + 9 - 2 = 9, which is lowered as
    // well.
    EXPECT_EQ(mechanism2.group, 8);
    EXPECT_EQ(mechanism2.characteristic, 0.0f); // the eleventh T entry
    const ClassificationRow& winch3 = rows[11];
    EXPECT_EQ(winch3.utilisationClass, 9);
    EXPECT_EQ(winch3.group, 8);
    EXPECT_EQ(winch3.characteristic, 0.125f * 100000.0f);
}

TEST_F(Classification, ZeroPeriodGivesUtilisationZeroEverywhere) {
    SetServiceLife(100);
    // Every load and time spectrum is filled at 100 %, so all rows reach load class 4 and only the
    // zero divisor D can hold the utilisation class at 0.
    for (int which = 0; which <= 4; ++which)
        SetCycles(which, 100, 4000000000u);
    for (int unit = 1; unit <= 4; ++unit) {
        SetMechanismMinutes(unit, 100, 1e9f);
        SetWinchMinutes(unit, 100, 1e9f);
    }
    const Rows rows = Run(0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].utilisationClass, 0);
        EXPECT_EQ(rows[r].loadClass, 4);
        // 4 + 0 - 2.
        EXPECT_EQ(rows[r].group, 2);
    }
}

TEST_F(Classification, ServiceLifeZeroGivesUtilisationZeroEverywhere) {
    SetServiceLife(0);
    SetCycles(0, 100, 4000000000u);
    SetMechanismMinutes(1, 100, 1e9f);
    SetWinchMinutes(4, 100, 1e9f);
    const Rows rows = Run(1);
    // Rows without data are included on purpose: they must give class 0 too.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].utilisationClass, 0);
    }
}

TEST_F(Classification, ANegativeServiceLifeByteIsSigned) {
    SetServiceLife(-1); // byte 0xFF: L = -365.25, o negative, class 0
    SetCycles(0, 1, 100000);
    const Rows rows = Run(1);
    EXPECT_EQ(rows[0].utilisationClass, 0);
}

TEST_F(Classification, AnInvalidDateOfReadingCountsAsZero) {
    // Day 0: the timestamp is invalid, so the end of the period is date-time 0.
    SetReading({0, 0, 0, 0, 0});
    SetServiceLife(1);
    SetCycles(0, 1, 10952);
    Rows rows{};
    Rates rates{};
    // The end is 0, so a start of -1 makes a period of one day. The count is the one that just
    // reaches class 9 with a service life of one year.
    ASSERT_TRUE(Classify(*image_, -1.0, rows, rates).ok()); // D = 1
    EXPECT_EQ(rows[0].utilisationClass, 9);
    ASSERT_TRUE(Classify(*image_, 0.0, rows, rates).ok()); // D = 0
    EXPECT_EQ(rows[0].utilisationClass, 0);
}

TEST_F(Classification, ExtremePeriodsSaturateInsteadOfOverflowing) {
    SetServiceLife(127);
    SetCycles(0, 1, 4000000000u);
    SetMechanismMinutes(1, 100, 1e30f);
    Rows rows{};
    Rates rates{};
    // The smallest positive period the date-time can express: C / D is far beyond 64 bits.
    const DateTime start = std::nextafter(End(), 0.0);
    ASSERT_TRUE(Classify(*image_, start, rows, rates).ok());
    EXPECT_EQ(rows[0].utilisationClass, 9);
    EXPECT_EQ(rows[5].utilisationClass, 10);
    // A start that is not a number: D is NaN, the whole numbers come out as 0.
    ASSERT_TRUE(Classify(*image_, std::numeric_limits<double>::quiet_NaN(), rows, rates).ok());
    EXPECT_EQ(rows[0].utilisationClass, 0);
    EXPECT_EQ(rows[5].utilisationClass, 0);
}

TEST_F(Classification, SwitchOnRatesAreCountsPerHourOfUse) {
    StatisticsHeader header = Header();
    // Rates 0 to 3 belong to the mechanisms and 4 to 7 to the winches. The times are in minutes,
    // and a count without any time gives a rate of 0 instead of a division by zero.
    header.mechanismSwitchOns = {30, 5, 0, 7};
    header.mechanismTime = {120.0f, 0.0f, 60.0f, 90.0f};
    // 4000000000 fits an unsigned 32-bit counter but not a signed one.
    header.winchSwitchOns = {0, 0, 9, 4000000000u};
    header.winchTime = {0.0f, 10.0f, 30.0f, 60.0f};
    SetHeader(header);
    Run(10);
    struct Case {
        std::size_t index;
        std::uint32_t count;
        double perHour;
    };
    const Case cases[] = {
        {0, 30, 15.0}, // 30 in 2 h
        {1, 5, 0.0},   // no time: 0
        {2, 0, 0.0},           {3, 7, 7.0 / 1.5}, {4, 0, 0.0},
        {5, 0, 0.0},           {6, 9, 18.0}, // 9 in half an hour
        {7, 4000000000u, 4e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(rates_[c.index].count, c.count);
        EXPECT_DOUBLE_EQ(rates_[c.index].perHour, c.perHour);
    }
}

TEST_F(Classification, ANonExistentDateOfReadingFailsAndKeepsThePreviousResults) {
    SetCycles(0, 100, 5);
    SetReading({0, 10, 31, 4, 17}); // 31 April passes the timestamp check
    Rows rows{};
    Rates rates{};
    // Recognisable values, different in each row for the cycles, so that a row that was cleared,
    // recomputed or moved would show.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].group = 77;
        rows[r].cycles = static_cast<std::uint32_t>(r);
        rows[r].characteristic = 9.5f;
    }
    for (SwitchOnRate& rate : rates)
        rate = {123, 4.5};
    const Status status = Classify(*image_, 0.0, rows, rates);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Ошибка при обработке данных!\nПроверьте введенные значения.");
    // The date is converted first (D), so nothing had been computed yet: every row and rate
    // keeps its previous value.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].group, 77);
        EXPECT_EQ(rows[r].cycles, r);
        EXPECT_EQ(rows[r].characteristic, 9.5f);
    }
    for (const SwitchOnRate& rate : rates) {
        EXPECT_EQ(rate.count, 123u);
        EXPECT_EQ(rate.perHour, 4.5);
    }
}

TEST_F(Classification, TheThirtiethOfAprilIsFine) {
    // The counterpart of the test above: only the day differs, so the failure there comes from the
    // calendar date alone.
    SetReading({0, 10, 30, 4, 17});
    Rows rows{};
    Rates rates{};
    EXPECT_TRUE(Classify(*image_, 0.0, rows, rates).ok());
}

} // namespace
} // namespace kovl
