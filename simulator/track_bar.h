#pragma once
// The track bars that stand for the four load sensors: their range follows the normalisation
// points of the current mode, and a position is always kept inside the range, as a slider does.

#include "model/normalisation_block.h"

namespace kovl {

struct TrackBar {
    int minimum = 0;
    int maximum = 32768; // until the first preparation
    int position = 0;
};

// A tenth of the span beyond both points, truncated toward zero; a falling span (nominal below
// zero) puts the nominal point at the low end.
TrackBar TrackBarRange(const NormalisationPair& pair);

int ClampToTrackBar(const TrackBar& bar, int value);

// The new range keeps the position where it was, moved inside the range if needed.
void SetTrackBarRange(TrackBar& bar, const TrackBar& range);

// Where a paired track bar goes when it follows its leader: the same fraction of its own range.
// A leader without a range leaves the division out.
int FollowingPosition(const TrackBar& leader, const TrackBar& follower);

} // namespace kovl
