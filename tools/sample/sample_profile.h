#pragma once
// Second-by-second course of one cycle: what the limiter measured and signalled. The same
// course gives the operation log samples, the time spectra and the loads of the cycle record,
// so the three always agree.

#include <array>
#include <cstdint>
#include <vector>

#include "tools/sample/sample_crane.h"
#include "tools/sample/sample_history.h"

namespace kovl {

struct SampleSecond {
    std::array<std::uint8_t, kSampleChannelCount> channel{}; // % of channel capacity
    std::array<int, kSampleWinchCount> winch{};              // % of winch capacity
    int crane = 0;                                           // % of crane capacity
    std::uint8_t relays = 0;                                 // log sample byte 0
    std::uint8_t signals = 0;                                // log sample byte 1
};

std::vector<SampleSecond> BuildCycleProfile(const SampleCycle& cycle, const SampleMode& mode);

// What the cycle record and the stop record carry besides the numbered timestamp.
struct SampleCycleSummary {
    std::uint8_t crane = 0;
    std::array<std::uint8_t, kSampleWinchCount> winch{};
    std::array<std::uint8_t, kSampleMechanismCount> mechanism{};
    std::uint8_t state1 = 0;
    std::uint8_t state2 = 0;
};

SampleCycleSummary SummariseCycle(const SampleCycle& cycle,
                                  const std::vector<SampleSecond>& profile);

// A portable 32-bit mix for per-second jitter, so a profile can be rebuilt from its seed.
std::uint32_t SampleNoise(std::uint32_t seed, std::uint32_t index);

} // namespace kovl
