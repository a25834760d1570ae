#pragma once
// The cycle ring (pages 46..145) and the stop ring (pages 26..45) of the sample, with their
// pointers on page 8. A trip is recorded in both rings under the same numbered timestamp.

#include <cstddef>
#include <cstdint>

#include "model/recorder_image.h"
#include "tools/sample/sample_history.h"

namespace kovl {

inline constexpr std::size_t kSampleRecordSize = 22;
inline constexpr std::size_t kSampleCycleSlots = 2400;
inline constexpr std::size_t kSampleStopSlots = 480;
// What the recorder leaves in a slot it has not written yet.
inline constexpr std::uint8_t kSampleEmptySlotByte = 254;

void WriteSampleRings(RecorderImage& image, const SampleHistory& history);

// Page within the ring and offset within that page, as page 8 keeps them.
void WriteSampleRingPointer(MutableBytes page8, std::size_t offset, std::size_t position);

} // namespace kovl
