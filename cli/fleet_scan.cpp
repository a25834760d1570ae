#include "cli/fleet_scan.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <execution>
#include <mutex>
#include <thread>

namespace kovl::cli {

unsigned DefaultFleetJobs() {
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<FleetRow> ReadFleet(const std::vector<FleetInput>& inputs, unsigned jobs,
                                const std::function<void(std::size_t done)>& progress) {
    // The parallel algorithms take their threads from TBB; this caps how many it may use.
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      std::max(1u, jobs));
    std::vector<FleetRow> rows(inputs.size());
    std::atomic<std::size_t> done{0};
    std::mutex reporting;
    std::transform(std::execution::par, inputs.begin(), inputs.end(), rows.begin(),
                   [&](const FleetInput& input) {
                       FleetRow row = ReadFleetRow(input);
                       const std::size_t count = ++done;
                       if (progress) {
                           const std::lock_guard lock(reporting);
                           progress(count);
                       }
                       return row;
                   });
    return rows;
}

} // namespace kovl::cli
