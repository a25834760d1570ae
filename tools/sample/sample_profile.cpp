/*
 * Computes what the limiter would have seen in each second of a cycle and condenses that course
 * into the bytes of the cycle record. BuildCycleProfile turns the planned peaks into winch levels
 * through WinchLevel, then derives channel readings, relay and signal bits and the crane load from
 * them. SummariseCycle takes maxima over that result, so it must be given the profile built from
 * the same cycle. There is no shared state: the jitter depends on the cycle's seed and the second
 * alone.
 */
#include "tools/sample/sample_profile.h"

#include <algorithm>

#include "model/bytes.h"

namespace kovl {

namespace {

// Limiter thresholds of the sample modes, % of capacity.
constexpr int kStopLevel = 110;
// Lower than the stop level to give hysteresis: a winch latched at 110 stays stopped at 100 and is
// released at 89, while one rising to 100 is not stopped yet.
constexpr int kReleaseLevel = 90;
constexpr int kSpeedLevel = 90;
constexpr int kSoundLevel = 95;
// Compared with the difference between the two channels of a pair, not with a single reading.
constexpr int kSkewLevel = 30;
constexpr int kCycleStartLevel = 6;
constexpr int kCycleEndLevel = 5;

// Relay bits below these belong to the winches, bit w for winch w.
enum RelayBit { kSoundBit = 4, kBlockingBit = 5 };
enum SignalBit { kSpeedBit = 0, kBreakBit = 4, kSkewBit = 5, kWindBit = 6 };

// Load of one winch at second t of the cycle.
int WinchLevel(const SampleCycle& cycle, int peak, int t) {
    if (peak <= 0)
        return 0;
    const int d = cycle.duration;
    const int rise = cycle.riseSeconds;
    const int fall = cycle.fallSeconds;
    // Whole percent, rounded down but at least 1, so a lifting winch never reads zero: a peak of
    // 50 held at 85 % gives 42.
    const int hold = std::max(1, peak * cycle.holdPercent / 100);
    if (t < rise) {
        const int start = std::min(kCycleStartLevel, hold);
        // With hold 46 and 4 s of rise the levels are 6, 16, 26, 36. A rise of 0 never gets here,
        // so there is no division by zero.
        return start + (hold - start) * t / rise;
    }
    if (t == rise)
        return peak; // the swing of lifting off
    if (t < d - fall) {
        // -1, 0 or +1, and the same for every winch in a given second because seed and t are the
        // same.
        const int jitter =
            static_cast<int>(SampleNoise(cycle.noiseSeed, static_cast<std::uint32_t>(t)) % 3) - 1;
        return std::clamp(hold + jitter, 1, peak);
    }
    const int end = std::min(kCycleEndLevel, hold);
    // Runs from 1 to fall, so the last second lands on end: hold 45 over 4 s gives 35, 25, 15, 5.
    const int step = t - (d - fall) + 1;
    return std::max(1, hold - (hold - end) * step / fall);
}

// The ceiling is the byte, not 100, so an overload of 130 is kept and 300 becomes 255.
std::uint8_t Percent(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

std::uint32_t SampleNoise(std::uint32_t seed, std::uint32_t index) {
    std::uint32_t x = seed ^ (index * 0x9E3779B9U);
    x ^= x >> 16;
    x *= 0x7FEB352DU;
    x ^= x >> 15;
    x *= 0x846CA68BU;
    x ^= x >> 16;
    return x;
}

std::vector<SampleSecond> BuildCycleProfile(const SampleCycle& cycle, const SampleMode& mode) {
    const int d = cycle.duration;
    // The plateau starts after the peak second. With 65 s, rise 5 and fall 5 it spans 6 to 59; a
    // skew then starts at 6 + 54 / 3 = 24 and a sensor break at 6 + 54 / 2 = 33.
    const int holdStart = cycle.riseSeconds + 1;
    const int holdEnd = d - cycle.fallSeconds;
    const int skewStart = holdStart + (holdEnd - holdStart) / 3;
    const int breakStart = holdStart + (holdEnd - holdStart) / 2;
    // A small steady imbalance between the two channels of a pair.
    const int imbalance = static_cast<int>(SampleNoise(cycle.noiseSeed, 0xFFFFU) % 3);

    // Only the winches that lift take part; the others read zero throughout.
    std::array<int, kSampleWinchCount> active{};
    int activeCount = 0;
    for (int w = 0; w < kSampleWinchCount; ++w)
        if (cycle.winchPeak[w] > 0)
            active[activeCount++] = w;

    // Elements start zeroed, so channels that no lifting winch uses read zero.
    std::vector<SampleSecond> profile(static_cast<std::size_t>(d));
    // Declared outside the loop because the latch has to carry over from one second to the next.
    std::array<bool, kSampleWinchCount> latched{};
    for (int t = 0; t < d; ++t) {
        SampleSecond& s = profile[static_cast<std::size_t>(t)];
        std::uint8_t relays = 0;
        std::uint8_t signals = 0;
        bool loud = false;
        int craneTenthPercent = 0;
        for (int i = 0; i < activeCount; ++i) {
            const int w = active[i];
            const int level = WinchLevel(cycle, cycle.winchPeak[w], t);
            s.winch[w] = level;
            craneTenthPercent += level * mode.winchTenths[w];
            const auto& channels = mode.winchChannels[w];
            const bool skewing =
                cycle.trip == SampleTrip::Skew && w == 0 && t >= skewStart && t < holdEnd;
            if (channels[0] >= 0 && channels[1] >= 0) {
                // Capped at the level so the lower channel cannot go negative. Skewing at level 50
                // shifts by 20, giving 70 and 30, and the difference of 40 sets the bit; the
                // steady imbalance differs by at most 4 and does not.
                const int shift = std::min(level, skewing ? level * 40 / 100 : imbalance);
                s.channel[channels[0]] = Percent(level + shift);
                s.channel[channels[1]] = Percent(level - shift);
                if (2 * shift >= kSkewLevel)
                    signals = WithBit(signals, kSkewBit, true);
            } else if (channels[0] >= 0) {
                s.channel[channels[0]] = Percent(level);
            }
            if (level >= kStopLevel)
                latched[w] = true;
            else if (level < kReleaseLevel)
                latched[w] = false;
            // Skew and sensor break stop winch 0 without the latch: a skew stop may end with the
            // plateau, a break lasts to the end of the cycle.
            const bool stop = latched[w] || (w == 0 && skewing) ||
                              (w == 0 && cycle.trip == SampleTrip::SensorBreak && t >= breakStart);
            if (stop)
                relays = WithBit(relays, w, true);
            if (level >= kSpeedLevel)
                signals = WithBit(signals, kSpeedBit, true);
            loud = loud || stop || level >= kSoundLevel;
        }
        if (cycle.trip == SampleTrip::SensorBreak && t >= breakStart)
            signals = WithBit(signals, kBreakBit, true);
        if (cycle.wind)
            signals = WithBit(signals, kWindBit, true);
        relays = WithBit(relays, kSoundBit, loud);
        relays = WithBit(relays, kBlockingBit, cycle.blocked);
        s.relays = relays;
        s.signals = signals;
        // Mean of the winch levels weighted by capacity, rounded to nearest. Winches of 125 tenths
        // at 80 and 61 % on a crane of 250 give (17625 + 125) / 250 = 71. A mode without crane
        // capacity would divide by zero, hence the guard.
        s.crane = mode.craneTenths > 0
                      ? (craneTenthPercent + mode.craneTenths / 2) / mode.craneTenths
                      : 0;
    }
    return profile;
}

SampleCycleSummary SummariseCycle(const SampleCycle& cycle,
                                  const std::vector<SampleSecond>& profile) {
    SampleCycleSummary summary;
    int crane = 0;
    for (const SampleSecond& s : profile)
        if (s.crane > crane)
            crane = s.crane;
    summary.crane = Percent(crane);
    for (int m = 0; m < kSampleMechanismCount; ++m) {
        const SampleMechanismRun& run = cycle.mechanisms[m];
        // The sum is formed as int, so it cannot wrap at 16 bits, and a run past the cycle is cut
        // at the profile's end. An idle mechanism gets load 0.
        const int end = std::min(run.start + run.length, static_cast<int>(profile.size()));
        int load = 0;
        for (int t = run.start; t < end; ++t)
            if (profile[static_cast<std::size_t>(t)].crane > load)
                load = profile[static_cast<std::size_t>(t)].crane;
        summary.mechanism[m] = Percent(load);
    }
    std::array<int, kSampleWinchCount> winch{};
    for (int w = 0; w < kSampleWinchCount; ++w) {
        if (cycle.winchPeak[w] == 0)
            continue; // never lifted: zero throughout
        for (const SampleSecond& s : profile)
            if (s.winch[w] > winch[w])
                winch[w] = s.winch[w];
    }
    // Bits 0 and 1 hold the mode and the winch overloads start at bit 2: mode 1 with winch 0
    // peaking at 112 gives 1 + 4 = 5. Overload comes from the measured maximum, not from
    // cycle.trip.
    std::uint8_t state1 = static_cast<std::uint8_t>(cycle.mode & 0x03);
    for (int w = 0; w < kSampleWinchCount; ++w) {
        summary.winch[w] = Percent(winch[w]);
        state1 = WithBit(state1, 2 + w, winch[w] >= kStopLevel);
    }
    state1 = WithBit(state1, 6, cycle.trip == SampleTrip::SensorBreak);
    state1 = WithBit(state1, 7, cycle.service);
    std::uint8_t state2 = 0;
    state2 = WithBit(state2, 0, cycle.trip == SampleTrip::Skew);
    state2 = WithBit(state2, 1, cycle.wind);
    state2 = WithBit(state2, 2, cycle.blocked);
    summary.state1 = state1;
    summary.state2 = state2;
    return summary;
}

} // namespace kovl
