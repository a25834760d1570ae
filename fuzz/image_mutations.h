#pragma once
// Images for the targets that need a whole recording: generated samples as the starting point,
// and small edit operations read from the fuzz input that change them where it matters.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "model/recorder_image.h"

namespace kovl::fuzz {

inline constexpr std::size_t kSampleSeedCount = 3;

// Choice % 6: seeds 1..3, then the same seeds in full. Generated once per process: the
// generator takes far longer than one run of a small target.
const RecorderImage& SampleBase(std::uint8_t choice);

// Applies the edit operations of `input` (at most 256) to pages 0..pageLimit-1 of the image:
// byte patches, filled runs, ring pointers, and operation headers for ring records (these only
// when the operation log lies below pageLimit).
void ApplyMutations(RecorderImage& image, FuzzInput& input, std::size_t pageLimit);

} // namespace kovl::fuzz
