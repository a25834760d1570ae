#pragma once
// Deterministic generator of realistic recorder images, for the bundled sample and for tests.

#include <cstdint>

#include "model/recorder_image.h"

namespace kovl {

struct SampleOptions {
    std::uint32_t seed = 1;
    // Fill every slot of both rings and the whole operation log (benchmarks, stress tests).
    bool full = false;
};

RecorderImage GenerateSampleImage(const SampleOptions& options);

} // namespace kovl
