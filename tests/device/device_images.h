#pragma once
// The images the device tests serve: the sample recording with one mode set up as a 20 t crane
// (channels 1 and 2 a pair of 10 t, 5 t each; channel 4 a 4 t winch of its own; channel 3
// unused) and, for every mode and sensor, the zero point 8000 + 100 x sensor and the nominal
// point 16000 + 100 x sensor.

#include <memory>

#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/recorder_image.h"
#include "tools/sample/sample_generator.h"

namespace kovl::test {

inline std::unique_ptr<RecorderImage> DeviceTestImage(int mode = 1) {
    auto image = NewSampleImage({3, false});
    MutableBytes page = image->page(ModePage(mode));
    ModeRecord record = DecodeModeRecord(page);
    record.craneCapacity = 20.0f;
    record.channelCapacities = {5.0f, 5.0f, 0.0f, 4.0f};
    record.pairCapacities = {10.0f, 0.0f};
    record.channelAlone = {0, 0, 0, 1};
    record.flagsA.winch1IsPair = true;
    record.flagsA.winch2IsPair = false;
    record.flagsA.inUse = true;
    EncodeModeRecord(record, page);
    NormalisationBlock block{};
    for (std::size_t m = 0; m < 4; ++m)
        for (std::size_t s = 0; s < 4; ++s)
            block[m][s] = {static_cast<std::int16_t>(8000 + 100 * s),
                           static_cast<std::int16_t>(16000 + 100 * s)};
    EncodeNormalisationBlock(block, image->page(kNormalisationPage));
    return image;
}

inline NormalisationPair PointsIn(const RecorderImage& image, int mode, int sensor) {
    return DecodeNormalisationBlock(image.page(
        kNormalisationPage))[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(sensor)];
}

} // namespace kovl::test
