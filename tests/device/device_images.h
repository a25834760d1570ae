#pragma once
// The images the device tests serve: the sample recording with one mode set up as a 20 t crane
// (channels 1 and 2 a pair of 10 t, 5 t each; channel 4 a 4 t winch of its own; channel 3
// unused) and, for every mode and sensor, the zero point 8000 + 100 x sensor and the nominal
// point 16000 + 100 x sensor.

#include <algorithm>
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

// A device whose mode changes from 1 to 2 while it is in service mode: mode 2 set up as mode 1,
// and sensor 1 of mode 2 at the zero point 9000 and the nominal point 19000.
inline std::unique_ptr<RecorderImage> ModeChangeImage() {
    auto image = DeviceTestImage(1);
    const auto second = DeviceTestImage(2);
    std::copy(second->page(2).begin(), second->page(2).end(), image->page(2).begin());
    NormalisationBlock block = DecodeNormalisationBlock(image->page(0));
    block[1][0] = {9000, 19000};
    EncodeNormalisationBlock(block, image->page(0));
    return image;
}

// Mode 1 without a channel (every capacity 0), flagged in use or not: a mode the service mode
// cannot work in.
inline std::unique_ptr<RecorderImage> ModeWithoutChannelsImage(bool flaggedInUse) {
    auto image = DeviceTestImage(1);
    ModeRecord mode = DecodeModeRecord(image->page(1));
    mode.flagsA.inUse = flaggedInUse;
    mode.channelCapacities = {};
    EncodeModeRecord(mode, image->page(1));
    return image;
}

inline NormalisationPair PointsIn(const RecorderImage& image, int mode, int sensor) {
    return DecodeNormalisationBlock(image.page(
        kNormalisationPage))[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(sensor)];
}

} // namespace kovl::test
