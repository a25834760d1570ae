/*
 * Checks how a mode's capacities and pair flags are turned into a winch layout: which winch each
 * channel hangs on, and what part of the load each carries. Channel and winch indices count from
 * 0, and kNoWinch marks a channel without a winch. A channel's share is its part of its winch's
 * capacity, a winch's share its part of the crane's. LayoutWinches also takes an earlier layout,
 * which supplies the shares that cannot be computed because the divisor is zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "simulator/winch_layout.h"

namespace kovl {
namespace {

using Shares = std::array<float, 4>;
using Winches = std::array<int, 4>;

// The pair capacities are given separately and are not derived from the channels, so a test can
// set a pair to zero while its channels are not.
ModeRecord Capacities(float crane, Shares channels, float pair1, float pair2, bool withPair1,
                      bool withPair2) {
    ModeRecord mode;
    mode.craneCapacity = crane;
    mode.channelCapacities = channels;
    mode.pairCapacities = {pair1, pair2};
    mode.flagsA.winch1IsPair = withPair1;
    mode.flagsA.winch2IsPair = withPair2;
    return mode;
}

struct LayoutCase {
    const char* name;
    ModeRecord mode;
    WinchConfiguration configuration;
    Winches winchOfChannel;
    Shares channelShare;
    Shares winchShare;
    Shares winchCapacity;
};

// Both pair flags stay set beside the single winch flag, which takes precedence. Clearing that one
// flag therefore turns the same capacities into the two pairs case. With one winch the channels
// add up to 30, so channel 1 carries 5/30 and the winch 30/40 of the crane.
ModeRecord Spreader() {
    ModeRecord mode = Capacities(40, {5, 5, 10, 10}, 10, 20, true, true);
    mode.equipmentType = kSpreaderEquipment;
    mode.flagsC.spreaderSingleWinch = true;
    return mode;
}

TEST(WinchLayout, EachConfigurationAssignsChannelsAndShares) {
    constexpr int none = kNoWinch;
    ModeRecord spreaderWithTwoWinches = Spreader();
    spreaderWithTwoWinches.flagsC.spreaderSingleWinch = false;
    // A pair takes one winch index, so after a first pair channels 3 and 4 move down to indices 1
    // and 2. A second pair alone stays at index 1 and leaves index 0 empty. An unused channel can
    // still have share 1, so its winch index must be checked, not its share.
    const std::vector<LayoutCase> cases = {
        {"spreader with one winch: all four on winch 1",
         Spreader(),
         WinchConfiguration::SpreaderOneWinch,
         {0, 0, 0, 0},
         {5.f / 30, 5.f / 30, 10.f / 30, 10.f / 30},
         {30.f / 40, 0, 0, 0},
         {30, 0, 0, 0}},
        {"two pairs",
         spreaderWithTwoWinches,
         WinchConfiguration::TwoPairs,
         {0, 0, 1, 1},
         {0.5f, 0.5f, 0.5f, 0.5f},
         {0.25f, 0.5f, 0, 0},
         {10, 20, 0, 0}},
        {"first pair, channels 3 and 4 alone",
         Capacities(30, {5, 5, 8, 6}, 10, 0, true, false),
         WinchConfiguration::FirstPairOnly,
         {0, 0, 1, 2},
         {0.5f, 0.5f, 1, 1},
         {10.f / 30, 8.f / 30, 6.f / 30, 0},
         {10, 8, 6, 0}},
        {"first pair, channel 4 unused",
         Capacities(30, {5, 5, 8, 0}, 10, 0, true, false),
         WinchConfiguration::FirstPairOnly,
         {0, 0, 1, none},
         {0.5f, 0.5f, 1, 1},
         {10.f / 30, 8.f / 30, 0, 0},
         {10, 8, 0, 0}},
        {"second pair only: channels 1 and 2 unused",
         Capacities(20, {4, 4, 6, 6}, 0, 12, false, true),
         WinchConfiguration::SecondPairOnly,
         {none, none, 1, 1},
         {0, 0, 0.5f, 0.5f},
         {0, 12.f / 20, 0, 0},
         {0, 12, 0, 0}},
        {"no pair: channel k is winch k when in use",
         Capacities(20, {10, 0, 5, 5}, 0, 0, false, false),
         WinchConfiguration::NoPair,
         {0, none, 2, 3},
         {1, 1, 1, 1},
         {0.5f, 0, 0.25f, 0.25f},
         {10, 0, 5, 5}},
    };
    for (const auto& c : cases) {
        const WinchLayout layout = LayoutWinches(c.mode, {});
        EXPECT_EQ(layout.configuration, c.configuration) << c.name;
        EXPECT_EQ(layout.winchOfChannel, c.winchOfChannel) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(layout.channelShare[i], c.channelShare[i]) << c.name << " a" << i + 1;
            EXPECT_FLOAT_EQ(layout.winchShare[i], c.winchShare[i]) << c.name << " s" << i + 1;
            EXPECT_FLOAT_EQ(layout.winchCapacity[i], c.winchCapacity[i]) << c.name << " w" << i + 1;
        }
    }
}

TEST(WinchLayout, ChannelsInUseFollowTheCapacities) {
    const WinchLayout noPair = LayoutWinches(Capacities(20, {10, 0, 5, 0}, 0, 0, false, false), {});
    EXPECT_EQ(noPair.channelInUse, (std::array<bool, 4>{true, false, true, false}));
    const WinchLayout secondPair =
        LayoutWinches(Capacities(20, {4, 4, 6, 6}, 0, 12, false, true), {});
    EXPECT_EQ(secondPair.channelInUse, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(secondPair.channelCount(1), 2u);
    EXPECT_FALSE(secondPair.winchAssigned(0));
}

TEST(WinchLayout, ASharesWithAZeroDivisorKeepsItsPreviousValue) {
    WinchLayout previous;
    // None of these values equals a share computed below, so a kept value can be told from a new
    // one. The first pair's zero capacity keeps 0.1 and 0.2, the crane's zero keeps 0.6 and 0.7,
    // and channel 3 still gets 6/12 = 0.5.
    previous.channelShare = {0.1f, 0.2f, 0.3f, 0.4f};
    previous.winchShare = {0.6f, 0.7f, 0.8f, 0.9f};
    // Two pairs with a zero crane capacity and a zero first pair.
    const WinchLayout layout =
        LayoutWinches(Capacities(0, {5, 5, 6, 6}, 0, 12, true, true), previous);
    EXPECT_FLOAT_EQ(layout.channelShare[0], 0.1f);
    EXPECT_FLOAT_EQ(layout.channelShare[1], 0.2f);
    EXPECT_FLOAT_EQ(layout.channelShare[2], 0.5f);
    EXPECT_FLOAT_EQ(layout.winchShare[0], 0.6f);
    EXPECT_FLOAT_EQ(layout.winchShare[1], 0.7f);
}

} // namespace
} // namespace kovl
