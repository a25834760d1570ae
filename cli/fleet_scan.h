#pragma once
// Many recordings read in parallel on the standard library's parallel algorithms (TBB behind
// them), on at most `jobs` threads. The rows come back in the order of the inputs.

#include <cstddef>
#include <functional>
#include <vector>

#include "analysis/fleet.h"

namespace kovl::cli {

// The cores of the machine (at least 1).
unsigned DefaultFleetJobs();

// `progress` is called after each file with the number done so far, from the thread that read
// it, one call at a time.
std::vector<FleetRow> ReadFleet(const std::vector<FleetInput>& inputs, unsigned jobs,
                                const std::function<void(std::size_t done)>& progress = {});

} // namespace kovl::cli
