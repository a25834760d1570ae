#pragma once
// The limiter settings of the sample: normalisation (page 0), the four modes (pages 1..4) and
// the options (page 5), all for the arrangement of SampleCraneLayout().

#include "model/recorder_image.h"
#include "tools/sample/sample_random.h"

namespace kovl {

void WriteSampleSettings(RecorderImage& image, SampleRandom& random);

} // namespace kovl
