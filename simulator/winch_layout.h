#pragma once
// How the four channels of a mode form winches and how the winches make up the crane: which
// winch each channel belongs to, the share a_k of channel k in its winch, the share s_w of winch
// w in the crane and the winch capacities. Indices are 0-based (channel 0 = sensor 1).

#include <array>
#include <cstddef>

#include "model/mode_record.h"

namespace kovl {

inline constexpr std::size_t kChannelCount = 4;
inline constexpr std::size_t kWinchCount = 4;
inline constexpr int kNoWinch = -1;

enum class WinchConfiguration {
    SpreaderOneWinch, // both pairs, equipment "6 - Спредер" with one winch: all four channels
    TwoPairs,
    FirstPairOnly,
    SecondPairOnly,
    NoPair,
};

struct WinchLayout {
    WinchConfiguration configuration = WinchConfiguration::NoPair;
    std::array<bool, kChannelCount> channelInUse{};
    std::array<int, kChannelCount> winchOfChannel{kNoWinch, kNoWinch, kNoWinch, kNoWinch};
    std::array<float, kChannelCount> channelShare{}; // a_k
    std::array<float, kWinchCount> winchShare{};     // s_w
    std::array<float, kWinchCount> winchCapacity{};  // tonnes

    bool winchAssigned(std::size_t winch) const;
    std::size_t channelCount(std::size_t winch) const;
};

inline constexpr int kSpreaderEquipment = 6;

WinchConfiguration ConfigurationOf(const ModeRecord& mode);

// A share whose divisor is zero keeps its value from `previous`. A winch without channels gets
// capacity 0; the spreader's single winch carries both pairs.
WinchLayout LayoutWinches(const ModeRecord& mode, const WinchLayout& previous);

} // namespace kovl
