/*
 * Adds up a whole sample history into load counts, working times and switch-on counters, then
 * writes them to the statistics, load spectrum and time spectrum pages. AddCycle rebuilds the
 * second-by-second profile of each cycle and sorts its loads into percent steps held in Totals.
 * Sums stay in integers until WriteSampleStatistics converts them to tonnes and minutes, so
 * rounding does not build up over a long history.
 */
#include "tools/sample/sample_statistics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "tools/sample/sample_profile.h"

namespace kovl {

namespace {

// One four-byte value for each percent step 0..131, 528 bytes per spectrum.
constexpr std::size_t kSteps = 132;

using Counts = std::array<std::uint32_t, kSteps>;
using Seconds = std::array<std::uint64_t, kSteps>;

// Clamping keeps the result a valid index: a load of 140 % is counted in step 131, a negative one
// in step 0.
std::size_t Step(int percent) {
    return static_cast<std::size_t>(std::clamp(percent, 0, 131));
}

// Share of a capacity that the empty load-handling device makes, at least one step.
int DeviceStep(int deviceHundredths, int capacityTenths) {
    if (capacityTenths <= 0)
        return 1;
    // Hundredths over tenths of a tonne need a factor of 10 to give percent, and half the capacity
    // is added to round to nearest. A device of 45 (0.45 t) on a capacity of 160 (16 t) gives (450
    // + 80) / 160 = 3.
    return std::max(1, (deviceHundredths * 10 + capacityTenths / 2) / capacityTenths);
}

float Minutes(std::uint64_t seconds) {
    return static_cast<float>(static_cast<double>(seconds) / 60.0);
}

// Where an array has 1 + kSampleWinchCount entries, index 0 is the crane and winch w is at 1 + w.
// The initialisers matter, since AddCycle only ever adds.
struct Totals {
    std::array<Counts, 1 + kSampleWinchCount> load{}; // crane, winches
    std::array<Seconds, kSampleMechanismCount> mechanism{};
    std::array<Seconds, kSampleWinchCount> winch{};
    std::array<std::uint64_t, 1 + kSampleWinchCount> loadTenthPercent{}; // % x tenths of a tonne
    std::array<std::uint64_t, 1 + kSampleWinchCount> loadedSeconds{};
    std::array<std::uint32_t, kSampleMechanismCount> mechanismSwitchOns{};
    std::array<std::uint32_t, kSampleWinchCount> winchSwitchOns{};
};

void AddCycle(Totals& totals, const SampleCycle& cycle) {
    const SampleMode& mode = SampleCraneLayout().modes[cycle.mode];
    const auto profile = BuildCycleProfile(cycle, mode);
    const SampleCycleSummary summary = SummariseCycle(cycle, profile);

    ++totals.load[0][Step(summary.crane)];
    totals.loadTenthPercent[0] +=
        static_cast<std::uint64_t>(summary.crane) * static_cast<std::uint64_t>(mode.craneTenths);
    totals.loadedSeconds[0] += cycle.duration;
    for (int w = 0; w < kSampleWinchCount; ++w) {
        // A winch without load in this cycle is left out completely, its switch-ons included.
        if (summary.winch[w] == 0)
            continue;
        ++totals.load[1 + w][Step(summary.winch[w])];
        totals.loadTenthPercent[1 + w] += static_cast<std::uint64_t>(summary.winch[w]) *
                                          static_cast<std::uint64_t>(mode.winchTenths[w]);
        totals.loadedSeconds[1 + w] += cycle.duration;
        totals.winchSwitchOns[w] += static_cast<std::uint32_t>(cycle.winchSwitchOns[w]);
        for (const SampleSecond& s : profile)
            if (s.winch[w] > 0)
                ++totals.winch[w][Step(s.winch[w])];
    }
    for (int m = 0; m < kSampleMechanismCount; ++m) {
        const SampleMechanismRun& run = cycle.mechanisms[m];
        if (run.length == 0)
            continue;
        ++totals.mechanismSwitchOns[m];
        // A run that reaches past the end of the cycle is cut at its duration, which also bounds
        // the index into the profile. Seconds with no crane load go to step 1, because
        // UsageSeconds leaves out step 0 and would lose them.
        for (int t = run.start; t < run.start + run.length && t < cycle.duration; ++t)
            ++totals.mechanism[m][Step(std::max(1, profile[static_cast<std::size_t>(t)].crane))];
    }
    // Moving the empty hook between cycles.
    if (cycle.idleSlewSeconds > 0) {
        // Idle slewing is booked on mechanism 0 as one more switch-on, at the share of crane
        // capacity taken by the device of winch 0. The cycle's load counts are not touched.
        ++totals.mechanismSwitchOns[0];
        totals.mechanism[0][Step(DeviceStep(mode.deviceHundredths[0], mode.craneTenths))] +=
            static_cast<std::uint64_t>(cycle.idleSlewSeconds);
    }
    // The same for winch 0, measured against the winch's own capacity instead of the crane's.
    if (cycle.idleHookSeconds > 0) {
        ++totals.winchSwitchOns[0];
        totals.winch[0][Step(DeviceStep(mode.deviceHundredths[0], mode.winchTenths[0]))] +=
            static_cast<std::uint64_t>(cycle.idleHookSeconds);
    }
}

// Usage time is the sum of steps 1..131, step 0 being no load step at all.
std::uint64_t UsageSeconds(const Seconds& spectrum) {
    std::uint64_t sum = 0;
    for (std::size_t k = 1; k < kSteps; ++k)
        sum += spectrum[k];
    return sum;
}

void WriteTimeSpectrum(MutableBytes page, const Seconds& spectrum) {
    for (std::size_t k = 0; k < kSteps; ++k)
        WriteF32(page, 4 * k, Minutes(spectrum[k]));
}

} // namespace

void WriteSampleStatistics(RecorderImage& image, const SampleHistory& history) {
    Totals totals;
    for (const SampleCycle& cycle : history.cycles)
        AddCycle(totals, cycle);

    MutableBytes header = image.page(kStatisticsPage);
    WriteU32(header, 0, history.workMinutes);
    WriteU32(header, 4, history.tripCount);
    WriteU32(header, 8, static_cast<std::uint32_t>(history.cycles.size()));
    for (std::size_t u = 0; u < 1 + kSampleWinchCount; ++u) {
        // Percent times tenths of a tonne is a thousandth of a tonne: 50 % of 160 tenths adds
        // 8000, which is 8 t.
        const double tonnes = static_cast<double>(totals.loadTenthPercent[u]) / 1000.0;
        WriteF32(header, 12 + 4 * u, static_cast<float>(tonnes));
        // The two groups of five floats take offsets 12..31 and 32..51, ending right before the
        // ring pointers at 52.
        WriteF32(header, 32 + 4 * u, Minutes(totals.loadedSeconds[u]));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        WriteU32(header, 64 + 4 * i, totals.mechanismSwitchOns[i]);
        WriteF32(header, 80 + 4 * i, Minutes(UsageSeconds(totals.mechanism[i])));
        WriteU32(header, 96 + 4 * i, totals.winchSwitchOns[i]);
        WriteF32(header, 112 + 4 * i, Minutes(UsageSeconds(totals.winch[i])));
    }

    for (std::size_t u = 0; u < 1 + kSampleWinchCount; ++u) {
        MutableBytes page = image.page(kFirstLoadSpectrumPage + u);
        for (std::size_t k = 0; k < kSteps; ++k)
            WriteU32(page, 4 * k, totals.load[u][k]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // Mechanisms take the first four time spectrum pages and winches the next four.
        WriteTimeSpectrum(image.page(kFirstTimeSpectrumPage + i), totals.mechanism[i]);
        WriteTimeSpectrum(image.page(kFirstTimeSpectrumPage + 4 + i), totals.winch[i]);
    }
}

} // namespace kovl
