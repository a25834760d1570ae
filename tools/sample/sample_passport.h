#pragma once
// Who and what the sample recording belongs to: the identification page (page 6), the service
// page (page 7) and the limiter information text (pages 22 and 23).

#include <cstdint>

#include "model/recorder_image.h"
#include "tools/sample/sample_random.h"

namespace kovl {

struct SamplePassportDates {
    std::int32_t installationDay = 0;
    std::int64_t readingMinute = 0; // minutes since day number 0
};

void WriteSamplePassport(RecorderImage& image, SampleRandom& random,
                         const SamplePassportDates& dates);

} // namespace kovl
