#pragma once
// The crane that the sample recordings describe: a truck crane with a main winch on a pair of
// load channels and an auxiliary winch on a third, plus a two-rope grab mode. The settings
// pages, the cycle history and the operation log are all derived from this one arrangement so
// that they agree with each other.

#include <array>
#include <cstdint>

namespace kovl {

inline constexpr int kSampleModeCount = 4;
inline constexpr int kSampleChannelCount = 4;
inline constexpr int kSampleWinchCount = 4;
inline constexpr int kSampleMechanismCount = 4;
// Mechanisms 1..3 are monitored; mechanism 4 keeps its default name and stays idle.
inline constexpr int kSampleMonitoredMechanisms = 3;

struct SampleMode {
    bool inUse = false;
    std::int8_t equipment = 0;
    // Capacities in tenths of a tonne.
    int craneTenths = 0;
    std::array<int, kSampleChannelCount> channelTenths{};
    std::array<int, 2> pairTenths{};
    std::array<bool, 2> pairWinch{}; // winch 1 = channels 1+2, winch 2 = channels 3+4
    std::array<bool, kSampleChannelCount> channelOwn{};
    // Weight of the load-handling device on each winch, hundredths of a tonne.
    std::array<int, kSampleWinchCount> deviceHundredths{};
    // Winches in the recorder's numbering: capacity and the channels (-1 = none) they load.
    int winchCount = 0;
    std::array<int, kSampleWinchCount> winchTenths{};
    std::array<std::array<int, 2>, kSampleWinchCount> winchChannels{};
    // Both winches carry the load together (two-rope grab).
    bool jointWinches = false;
    // Share of the crane's cycles worked in this mode, per mille.
    int usagePerMille = 0;
};

struct SampleCrane {
    std::array<SampleMode, kSampleModeCount> modes{};
};

// The fixed arrangement; mode 4 is the one not in use.
const SampleCrane& SampleCraneLayout();

inline constexpr int kSampleUnusedMode = 3; // zero-based

} // namespace kovl
