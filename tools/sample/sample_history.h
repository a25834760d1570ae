#pragma once
// The working history of the sample crane: every cycle from installation to the date of
// reading, in order. The statistics, both rings and the operation log are written from it.

#include <array>
#include <cstdint>
#include <vector>

#include "model/Structu.h"
#include "tools/sample/sample_crane.h"
#include "tools/sample/sample_random.h"

namespace kovl {

// Why the limiter stopped the crane during a cycle.
enum class SampleTrip : std::uint8_t { None, Overload, Skew, SensorBreak };

// Where a mechanism worked within a cycle: seconds from the cycle start; length 0 = idle.
struct SampleMechanismRun {
    std::uint16_t start = 0;
    std::uint16_t length = 0;
};

struct SampleCycle {
    std::uint16_t sequence = 0;
    std::int64_t startMinute = 0; // minutes since day number 0
    std::uint16_t duration = 0;   // seconds, one log sample each
    int mode = 0;                 // zero-based
    // Shape of the load curve: seconds of lifting off and of setting down, and the level held
    // in between as a percentage of the peak.
    int riseSeconds = 0;
    int fallSeconds = 0;
    int holdPercent = 0;
    // Peak load of each winch, % of its capacity; 0 = the winch did not lift.
    std::array<int, kSampleWinchCount> winchPeak{};
    SampleTrip trip = SampleTrip::None;
    bool service = false;
    bool wind = false;
    bool blocked = false;
    std::array<SampleMechanismRun, kSampleMechanismCount> mechanisms{};
    // Switch-ons of each winch within the cycle, and the empty hook moved after it.
    std::array<int, kSampleWinchCount> winchSwitchOns{};
    int idleSlewSeconds = 0;
    int idleHookSeconds = 0;
    std::uint32_t noiseSeed = 0;
};

struct SampleHistory {
    std::int32_t installationDay = 0;
    std::vector<SampleCycle> cycles; // oldest first, sequence numbers 1, 2, ...
    std::uint32_t tripCount = 0;
    std::uint32_t workMinutes = 0; // the crane switched on, shifts included
    std::int64_t readingMinute = 0;
};

struct SampleHistoryPlan {
    std::int32_t installationDay = 0;
    std::uint32_t cycleCount = 0;
    std::uint32_t tripCount = 0;
};

SampleHistory PlanSampleHistory(SampleRandom& random, const SampleHistoryPlan& plan);

// The 5-byte timestamp of a moment given in minutes since day number 0.
Timestamp SampleTimestamp(std::int64_t minute);
// The numbered timestamp that opens the cycle's record, stop record and operation.
NumberedTimestamp SampleCycleStamp(const SampleCycle& cycle);

inline constexpr std::int64_t kMinutesPerDay = 1440;

} // namespace kovl
