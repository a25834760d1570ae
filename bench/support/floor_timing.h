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

// For the callables of TimeAgainstFloor: skips the benchmark with `why`; false.
inline bool SkipWith(benchmark::State& state, const std::string& why) {
    state.SkipWithError(why.c_str());
    return false;
}

// Each iteration `floor()` and then `work()`, each true when it succeeded (a failure skips the
// benchmark with its reason and ends the iterations); the manual time is the work's. Then the
// counters, with `measured` naming the work's.
template <class Floor, class Work>
void TimeAgainstFloor(benchmark::State& state, const std::string& measured, Floor floor,
                      Work work) {
    double floorSeconds = 0, workSeconds = 0;
    for (auto _ : state) {
        const auto floorStart = Clock::now();
        if (!floor())
            break;
        const auto workStart = Clock::now();
        if (!work())
            break;
        const auto workEnd = Clock::now();
        floorSeconds += Seconds(workStart - floorStart);
        workSeconds += Seconds(workEnd - workStart);
        state.SetIterationTime(Seconds(workEnd - workStart));
    }
    SetFloorCounters(state, floorSeconds, measured, workSeconds);
}

} // namespace kovl::bench
