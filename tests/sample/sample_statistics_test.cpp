/*
 * Checks the spectra and running totals of a generated image against the cycle records they
 * summarise. Sums over a spectrum must equal the header's counters or times, while figures
 * recounted from the ring serve only as lower bounds, because the ring keeps just the latest
 * cycles and the totals cover them all. The SampleSpectra tests run on both the regular and the
 * full sample, so neither may rely on an unfilled stop ring.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>

#include "model/mode_record.h"
#include "model/ring_records.h"
#include "model/spectra.h"
#include "tests/sample/sample_fixture.h"

namespace kovl {
namespace {

using sample_test::CachedSample;
using sample_test::Header;
using sample_test::Record;

// The 64-bit start value sets the type accumulate adds in; a plain 0 would add in int.
std::uint64_t Sum(const LoadSpectrumValues& values) {
    return std::accumulate(values.begin(), values.end(), std::uint64_t{0});
}

// Starts at step 1: the time in step 0 is not part of the usage time kept in the header.
double UsageMinutes(const TimeSpectrumValues& values) {
    double sum = 0.0;
    for (std::size_t k = 1; k < values.size(); ++k)
        sum += values[k];
    return sum;
}

class SampleSpectra : public ::testing::TestWithParam<bool> {};

TEST_P(SampleSpectra, CraneSpectrumCountsEveryCycle) {
    const RecorderImage& image = CachedSample(1, GetParam());
    const StatisticsHeader header = Header(image);
    // Unit 0 is the crane and units 1 to 4 are the winches.
    EXPECT_EQ(Sum(LoadSpectrum(image, 0)), header.cycleCount);
    // Each cycle lifts with one winch, or with both grab winches.
    const std::uint64_t winchCycles = Sum(LoadSpectrum(image, 1)) + Sum(LoadSpectrum(image, 2));
    EXPECT_GE(winchCycles, header.cycleCount);
    // Cycles with both winches count twice: 1000 cycles with 100 of them double give 1100. The
    // strict limit means that at least one cycle used a single winch.
    EXPECT_LT(winchCycles, 2ULL * header.cycleCount);
    EXPECT_EQ(Sum(LoadSpectrum(image, 3)), 0U);
    EXPECT_EQ(Sum(LoadSpectrum(image, 4)), 0U);
}

TEST_P(SampleSpectra, SpectraCoverTheCyclesOfTheRing) {
    const RecorderImage& image = CachedSample(1, GetParam());
    std::array<LoadSpectrumValues, 5> inRing{};
    for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot) {
        const RingRecord record = Record(image, Ring::Cycles, slot);
        // The load is itself the index of the step. The crane counts in each cycle, even at load
        // 0, but a winch only when it carried something.
        ++inRing[0][record.craneLoad];
        for (int w = 0; w < 4; ++w)
            if (record.winchLoad[w] > 0)
                ++inRing[1 + w][record.winchLoad[w]];
    }
    for (int unit = 0; unit < 5; ++unit) {
        const LoadSpectrumValues spectrum = LoadSpectrum(image, unit);
        // The spectrum also holds cycles already overwritten in the ring, so each step may be
        // higher than the recount but not lower.
        for (std::size_t k = 0; k < kSpectrumSteps; ++k)
            EXPECT_LE(inRing[unit][k], spectrum[k]) << "unit " << unit << " step " << k;
    }
    // Overloads reach beyond the stop threshold but stay inside the spectrum.
    const LoadSpectrumValues crane = LoadSpectrum(image, 0);
    EXPECT_GT(std::accumulate(crane.begin() + 110, crane.end(), std::uint64_t{0}), 0U);
}

TEST_P(SampleSpectra, TimeSpectraAddUpToTheUsageTimes) {
    const RecorderImage& image = CachedSample(1, GetParam());
    const StatisticsHeader header = Header(image);
    for (int i = 0; i < 4; ++i) {
        const double mechanism = UsageMinutes(MechanismTimeSpectrum(image, i + 1));
        const double winch = UsageMinutes(WinchTimeSpectrum(image, i + 1));
        // The relative part allows for rounding over many float additions, and the fixed part
        // leaves some room when the time is zero. At 5000 minutes the two allow 0.501.
        EXPECT_NEAR(mechanism, header.mechanismTime[i], 1e-4 * header.mechanismTime[i] + 1e-3);
        EXPECT_NEAR(winch, header.winchTime[i], 1e-4 * header.winchTime[i] + 1e-3);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(header.mechanismTime[i], 0.0f) << i;
        EXPECT_GT(header.mechanismSwitchOns[i], 0U) << i;
    }
    EXPECT_EQ(header.mechanismTime[3], 0.0f);
    EXPECT_EQ(header.mechanismSwitchOns[3], 0U);
    for (int w = 0; w < 2; ++w) {
        EXPECT_GT(header.winchSwitchOns[w], 0U) << w;
        // A winch works at least while it carries a load.
        EXPECT_GE(header.winchTime[w], header.timeUnderLoad[1 + w] * 0.99f) << w;
    }
}

TEST_P(SampleSpectra, TotalsAgreeWithTheCycles) {
    const RecorderImage& image = CachedSample(1, GetParam());
    const StatisticsHeader header = Header(image);
    std::uint64_t ringSeconds = 0;
    std::uint32_t ringTrips = 0;
    for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot) {
        const RingRecord record = Record(image, Ring::Cycles, slot);
        ringSeconds += record.durationSeconds;
        if (RecordAnyWinchStop(record) || RecordSkewStop(record) || RecordSensorBreak(record))
            ++ringTrips;
    }
    // Durations are in seconds and the header's times in minutes.
    EXPECT_GE(header.timeUnderLoad[0], static_cast<float>(ringSeconds) / 60.0f);
    EXPECT_GE(static_cast<float>(header.totalWorkMinutes), header.timeUnderLoad[0]);
    EXPECT_GE(header.tripCount, ringTrips);
    EXPECT_NEAR(header.timeUnderLoad[0], header.timeUnderLoad[1] + header.timeUnderLoad[2],
                header.timeUnderLoad[0] * 0.15f); // grab cycles count for both winches

    // Tonnes lifted: the cycle's load share of the capacity of the mode it worked in.
    float smallest = 1e9f;
    float largest = 0.0f;
    for (int m = 1; m <= 4; ++m) {
        const ModeRecord mode = DecodeModeRecord(image.page(ModePage(m)));
        // The zero capacity of an unused mode would pull the lower bound down to zero and make it
        // useless.
        if (!mode.flagsA.inUse)
            continue;
        smallest = std::min(smallest, mode.craneCapacity);
        largest = std::max(largest, mode.craneCapacity);
    }
    const LoadSpectrumValues crane = LoadSpectrum(image, 0);
    double percentSum = 0.0;
    for (std::size_t k = 0; k < kSpectrumSteps; ++k)
        percentSum += static_cast<double>(k) * crane[k];
    // The spectrum does not tell which mode a cycle ran in, so the total can only be bounded by
    // the smallest and largest capacity. Ten cycles at step 50 sum to 500 percent; with capacities
    // of 10 and 25 t the total must lie between 50 and 125 t.
    EXPECT_GE(header.totalLoad[0], percentSum * smallest / 100.0 * 0.999);
    EXPECT_LE(header.totalLoad[0], percentSum * largest / 100.0 * 1.001);
    EXPECT_GT(header.totalLoad[1], 0.0f);
    EXPECT_GT(header.totalLoad[2], 0.0f);
    EXPECT_EQ(header.totalLoad[3], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(SampleRegularAndFull, SampleSpectra, ::testing::Bool());

TEST(SampleStatistics, RegularTripCountEqualsTheFilledStopSlots) {
    // Holds only for the regular sample: once the stop ring has gone round, the trip count exceeds
    // the number of slots.
    const RecorderImage& image = CachedSample(1);
    std::uint32_t filled = 0;
    for (std::size_t slot = 0; slot < kStopRingSlots; ++slot)
        filled += IsEmptySlot(RingSlot(image, Ring::Stops, slot)) ? 0 : 1;
    EXPECT_EQ(Header(image).tripCount, filled);
}

} // namespace
} // namespace kovl
