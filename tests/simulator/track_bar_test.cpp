/*
 * Checks the arithmetic of a track bar, a range with a position in it, using fixed numbers and no
 * simulator. The bounds are derived from a pair of sensor points, then positions are clamped to
 * them, and last one bar's position is carried over to another bar's range. The tables run in one
 * loop each, so a failure prints the case name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "simulator/track_bar.h"

namespace kovl {
namespace {

struct RangeCase {
    const char* name;
    NormalisationPair pair;
    int minimum;
    int maximum;
};

TEST(TrackBar, RangeReachesATenthOfTheSpanBeyondBothPoints) {
    const std::vector<RangeCase> cases = {
        {"rising span", {9000, 24000}, 7500, 25500},
        {"tenth truncated toward zero, not the span", {100, 115}, 98, 116}, // 98.5 and 116.5
        {"falling span puts the nominal point low", {1200, 1150}, 1145, 1205},
        {"falling span truncated", {115, 100}, 98, 116},
        {"zero span is one point", {5000, 5000}, 5000, 5000},
        {"negative points", {-3000, -1000}, -3200, -800},
    };
    for (const auto& c : cases) {
        const TrackBar bar = TrackBarRange(c.pair);
        EXPECT_EQ(bar.minimum, c.minimum) << c.name;
        EXPECT_EQ(bar.maximum, c.maximum) << c.name;
        EXPECT_EQ(bar.position, c.pair.zero) << c.name; // a new bar sits on its zero point
    }
}

TEST(TrackBar, PositionsStayInsideTheRange) {
    TrackBar bar = TrackBarRange({9000, 24000});
    EXPECT_EQ(ClampToTrackBar(bar, 100), 7500);
    EXPECT_EQ(ClampToTrackBar(bar, 30000), 25500);
    EXPECT_EQ(ClampToTrackBar(bar, 12345), 12345);
    bar.position = 25000;
    // The bar keeps its own position, clamped to the new range, and does not take the new range's
    // zero point: 25000 drops to 1200, not 100. Going back lifts 1200 to 7500, as the old 25000 is
    // not remembered.
    SetTrackBarRange(bar, TrackBarRange({100, 1100})); // 0..1200
    EXPECT_EQ(bar.position, 1200);
    SetTrackBarRange(bar, TrackBarRange({9000, 24000}));
    EXPECT_EQ(bar.position, 7500);
}

struct FollowCase {
    const char* name;
    TrackBar leader;
    TrackBar follower;
    int expected;
};

TEST(TrackBar, AFollowerTakesTheLeadersFractionOfItsOwnRange) {
    // The follower's old position has no effect, even when it lies outside its own range.
    const std::vector<FollowCase> cases = {
        {"middle of the range", {0, 1000, 500}, {2000, 4000, 0}, 3000},
        {"truncated", {0, 3, 1}, {0, 10, 0}, 3}, // 3.33
        {"leader at its maximum", {7500, 25500, 25500}, {100, 200, 0}, 200},
        {"ranges of different direction", {1000, 0, 250}, {0, 100, 0}, 75}, // |pos - min| = 750
        {"leader without a range: no division", {500, 500, 500}, {10, 20, 0}, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FollowingPosition(c.leader, c.follower), c.expected) << c.name;
}

} // namespace
} // namespace kovl
