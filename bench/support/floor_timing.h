#pragma once
// Timings against a floor measured in the same run, the one figure that survives a shared,
// noisy machine: the counters "floor_ms" and "<measured>_ms" per iteration, and "ratio", the
// measured time over the floor's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace kovl::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

inline void SetFloorCounters(benchmark::State& state, double floorSeconds,
                             const std::string& measured, double measuredSeconds) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters[measured + "_ms"] = 1000 * measuredSeconds / iterations;
    state.counters["ratio"] = floorSeconds > 0 ? measuredSeconds / floorSeconds : 0;
}

} // namespace kovl::bench
