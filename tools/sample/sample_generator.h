#pragma once
// Deterministic generator of realistic recorder images, for the bundled sample and for tests.

#include <cstdint>
#include <memory>

#include "model/recorder_image.h"

namespace kovl {

struct SampleOptions {
    std::uint32_t seed = 1;
    // Fill every slot of both rings and the whole operation log (benchmarks, stress tests).
    bool full = false;
};

RecorderImage GenerateSampleImage(const SampleOptions& options);
// The same filled in place (an image is 394 KB: programs keep it off the stack).
void GenerateSampleImageInto(RecorderImage& image, const SampleOptions& options);
std::unique_ptr<RecorderImage> NewSampleImage(const SampleOptions& options);

} // namespace kovl
