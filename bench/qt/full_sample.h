#pragma once
// The recording the widget benchmarks work on: the full sample (seed 7, every ring slot and the
// whole operation log used), made once for the process.

namespace benchmark {
class State;
}

namespace kovl {
struct RecorderImage;
class SessionModel;
} // namespace kovl

namespace kovl::bench {

const RecorderImage& FullSample();

// The full sample decoded into `session` (with the band widths it has); false, and the
// benchmark skipped, when it does not load.
bool LoadFullSample(SessionModel& session, benchmark::State& state);

} // namespace kovl::bench
