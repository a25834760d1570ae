#pragma once
// The operation log of the sample (pages 146..745): one recorded operation per cycle, written
// as a ring of bytes. The log has wrapped: the newest operations end at the log pointer, one
// of them runs across the end of the log, and the rest of the page under the pointer is
// erased flash (0xFF). The oldest operation left is cut at its head, as an overwrite leaves it.

#include <cstddef>

#include "model/recorder_image.h"
#include "tools/sample/sample_history.h"
#include "tools/sample/sample_random.h"

namespace kovl {

inline constexpr std::size_t kSampleLogSampleSize = 11;
inline constexpr std::size_t kSampleOperationHead = 8; // marker + numbered timestamp
inline constexpr std::uint8_t kSampleMarker = 0xFF;

void WriteSampleOperationLog(RecorderImage& image, const SampleHistory& history,
                             SampleRandom& random);

} // namespace kovl
