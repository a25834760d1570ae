// The fleet summary over 2,000 generated recordings against one file read alone, in one run: the
// parallel read should reach at least 0.7 x cores x the single-file rate. The recordings are
// generated once per run into a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <execution>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/fleet.h"
#include "cli/fleet_scan.h"
#include "model/data_file.h"
#include "tools/sample/sample_generator.h"

namespace {

using namespace kovl;

constexpr std::size_t kRecordings = 2000;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

class GeneratedFleet {
  public:
    GeneratedFleet()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kovl-bench-fleet-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        inputs_.resize(kRecordings);
        std::vector<std::uint32_t> seeds(kRecordings);
        std::iota(seeds.begin(), seeds.end(), 1u);
        std::for_each(std::execution::par, seeds.begin(), seeds.end(), [this](std::uint32_t seed) {
            const auto image = NewSampleImage({seed, false});
            const auto path = folder_ / ("crane" + std::to_string(seed) + ".bbu");
            if (!SaveDataFile(path, *image).ok())
                failed_ = true;
            inputs_[seed - 1] = {path, path.string()};
        });
    }
    ~GeneratedFleet() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::vector<FleetInput>& inputs() const { return inputs_; }
    bool failed() const { return failed_; }

  private:
    std::filesystem::path folder_;
    std::vector<FleetInput> inputs_;
    std::atomic<bool> failed_{false};
};

const GeneratedFleet& Fleet() {
    static const GeneratedFleet fleet;
    return fleet;
}

// Files per second of one thread reading the fleet's files one after another.
double g_singleFileRate = 0;

void BM_FleetSingleFile(benchmark::State& state) {
    const auto& inputs = Fleet().inputs();
    if (Fleet().failed())
        state.SkipWithError("the recordings could not be written");
    std::size_t next = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        FleetRow row = ReadFleetRow(inputs[next++ % inputs.size()]);
        benchmark::DoNotOptimize(row.craneYearsLeft);
    }
    g_singleFileRate = static_cast<double>(state.iterations()) / Seconds(Clock::now() - start);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetSingleFile)->UseRealTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// The whole fleet on every core, as `kovl-cli fleet` reads it. `ratio` is the parallel rate
// over cores x the single-file rate measured just before.
void BM_Fleet2000(benchmark::State& state) {
    const auto& inputs = Fleet().inputs();
    const unsigned cores = cli::DefaultFleetJobs();
    const auto start = Clock::now();
    for (auto _ : state) {
        std::vector<FleetRow> rows = cli::ReadFleet(inputs, cores);
        SortFleetRows(rows);
        benchmark::DoNotOptimize(rows.data());
        if (ReadRowCount(rows) != inputs.size())
            state.SkipWithError("a recording was refused");
    }
    const auto files = static_cast<double>(state.iterations() * inputs.size());
    const double rate = files / Seconds(Clock::now() - start);
    state.SetItemsProcessed(static_cast<std::int64_t>(files));
    state.counters["files_per_second"] = benchmark::Counter(files, benchmark::Counter::kIsRate);
    state.counters["cores"] = cores;
    state.counters["single_file_rate"] = g_singleFileRate;
    // 0.7 or more is the aim.
    if (g_singleFileRate > 0)
        state.counters["ratio"] = rate / (static_cast<double>(cores) * g_singleFileRate);
}
BENCHMARK(BM_Fleet2000)->UseRealTime()->MinTime(3)->Unit(benchmark::kMillisecond);

} // namespace
