#pragma once
// The protocol's floor for a whole-image read: a bare blocking client on a loopback socket that
// sends the same requests and keeps the same pauses (readiness, 50 ms, then 746 times a request,
// the 529-byte reply and 2 ms), with nothing else. The read benchmarks measure against it in the
// same run and report the ratio.

#include <chrono>

namespace benchmark {
class State;
}

namespace kovl {
struct RecorderImage;
}

namespace kovl::bench {

using Clock = std::chrono::steady_clock;

// The floor read on the connected socket `fd`; false when the simulator stops answering.
bool BareRead(int fd, RecorderImage& image);

double Seconds(Clock::duration duration);

// The counters "floor_ms" and "read_ms" (per iteration) and "ratio" (read time / floor time).
void SetFloorCounters(benchmark::State& state, double floorSeconds, double readSeconds);

} // namespace kovl::bench
