/*
 * Derives a slider's limits from a mode's two normalisation points, replaces those limits while
 * keeping the position, and works out where one slider goes when it follows another.
 * ClampToTrackBar sets the final position in both range functions. FollowingPosition applies the
 * same rule in double, so it converts back to int only once the value is inside the follower's
 * range.
 */
#include "simulator/track_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kovl {

TrackBar TrackBarRange(const NormalisationPair& pair) {
    const int span = Span(pair);
    const double tenth = span / 10.0;
    TrackBar bar;
    // Zero 100 and nominal 900 give 20 to 980; zero 1200 and nominal 1150 give 1145 to 1205.
    if (span >= 1) {
        bar.minimum = static_cast<int>(std::trunc(pair.zero - tenth));
        bar.maximum = static_cast<int>(std::trunc(pair.nominal + tenth));
    } else {
        bar.minimum = static_cast<int>(std::trunc(pair.nominal + tenth));
        bar.maximum = static_cast<int>(std::trunc(pair.zero - tenth));
    }
    bar.position = ClampToTrackBar(bar, pair.zero);
    return bar;
}

int ClampToTrackBar(const TrackBar& bar, int value) {
    // std::clamp needs low <= high, so an inverted range collapses to its minimum.
    return std::clamp(value, bar.minimum, std::max(bar.minimum, bar.maximum));
}

void SetTrackBarRange(TrackBar& bar, const TrackBar& range) {
    bar.minimum = range.minimum;
    bar.maximum = range.maximum;
    bar.position = ClampToTrackBar(bar, bar.position);
}

int FollowingPosition(const TrackBar& leader, const TrackBar& follower) {
    // In double: the product of two ranges does not fit an int.
    const double followerRange = std::abs(static_cast<double>(follower.maximum) - follower.minimum);
    const double offset = std::abs(static_cast<double>(leader.position) - leader.minimum);
    const double leaderRange = std::abs(static_cast<double>(leader.maximum) - leader.minimum);
    // Leader 0..100 at 25, follower 200..600: 400 * 25 / 100 = 100, position 300.
    const double scaled =
        leaderRange == 0 ? followerRange * offset : followerRange * offset / leaderRange;
    const double position = std::trunc(follower.minimum + scaled);
    const double clamped =
        std::clamp(position, static_cast<double>(follower.minimum),
                   static_cast<double>(std::max(follower.minimum, follower.maximum)));
    return static_cast<int>(clamped);
}

} // namespace kovl
