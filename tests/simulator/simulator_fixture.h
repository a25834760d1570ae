#pragma once
// A small limiter for the simulator tests: an image whose every sensor is normalised from 9000
// (0 %) to 24000 (100 %), so 1 % is 150 counts and the track bars reach 7500..25500, beyond
// both range limits; one mode record per test; output functions wired to known relays.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/identification_page.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/options_block.h"
#include "model/recorder_image.h"
#include "simulator/device_simulator.h"

namespace kovl::test {

inline constexpr int kZeroPoint = 9000;
inline constexpr int kNominalPoint = 24000;
inline constexpr int kPrelimSeconds = 5;

// Relay bits of the output functions in the fixture's options block.
inline constexpr std::uint8_t kStopRelay1 = 0x01; // function 0 -> Out 1
inline constexpr std::uint8_t kStopRelay2 = 0x02; // function 1 -> Out 2
inline constexpr std::uint8_t kStopRelay3 = 0x04;
inline constexpr std::uint8_t kStopRelay4 = 0x08;
inline constexpr std::uint8_t kSpeedRelay1 = 0x10; // function 4 -> Out 5
inline constexpr std::uint8_t kSpeedRelay2 = 0x20;
inline constexpr std::uint8_t kSlackRelay1 = 0x40; // function 8 -> Out 7
inline constexpr std::uint8_t kSlackRelay2 = 0x80;

inline int ReadingAt(double percent) {
    return kZeroPoint + static_cast<int>(std::lround(percent * 150.0));
}

// Two independent winches of 10 t on channels 1 and 2 of a 20 t crane. The thresholds stay
// below 102.5 %, where a reading leaves the limiter's valid range.
inline ModeRecord TwoWinchMode() {
    ModeRecord mode;
    mode.equipmentType = 1;
    mode.craneCapacity = 20.0f;
    mode.channelCapacities = {10.0f, 10.0f, 0.0f, 0.0f};
    mode.prelimStop = 80;
    mode.stopMeanLoad = 95;
    mode.stopPeakLoad = 100;
    mode.liftEnable = 75;
    mode.speedReduction = {70, 70, 70, 70};
    mode.slackStop = {-4, -4, -4, -4};
    mode.cycleStart = 6;
    mode.cycleEnd = 5;
    mode.soundThreshold = 85;
    mode.flagsA.prelimStop = true;
    mode.flagsA.inUse = true;
    mode.channelAlone = {1, 1, 0, 0};
    return mode;
}

inline std::unique_ptr<RecorderImage> MakeImage(const ModeRecord& mode, int modeIndex = 0) {
    auto image = std::make_unique<RecorderImage>();
    NormalisationBlock block{};
    for (auto& modePoints : block)
        for (auto& pair : modePoints)
            pair = {static_cast<std::int16_t>(kZeroPoint),
                    static_cast<std::int16_t>(kNominalPoint)};
    EncodeNormalisationBlock(block, image->page(kNormalisationPage));
    StampDataVersion(image->page(kNormalisationPage));
    EncodeModeRecord(mode, image->page(ModePage(modeIndex + 1)));

    OptionsRecord options;
    options.outputs = {};
    const std::vector<std::pair<std::size_t, int>> wiring = {{0, 0}, {1, 1}, {2, 2}, {3, 3},
                                                             {4, 4}, {5, 5}, {8, 6}, {9, 7}};
    for (const auto& [function, relay] : wiring)
        options.outputs[function] = EncodeOutput(relay);
    options.prelimStopSeconds = kPrelimSeconds;
    EncodeOptionsBlock(options, image->page(kOptionsPage));

    // Quality check before installation: no E-66.
    WriteI32(image->page(kIdentificationPage), kIdentificationLayout.otkSetupDay.offset, 44000);
    WriteI32(image->page(kIdentificationPage), kIdentificationLayout.regSetupDay.offset, 44100);
    return image;
}

// The simulator on a fixture image, switched on, with helpers that move the track bars and
// run one sensor tick and one model tick, as the timers do once a second.
struct SimulatorBench {
    explicit SimulatorBench(const ModeRecord& mode, int modeIndex = 0)
        : image(MakeImage(mode, modeIndex)), simulator(*image) {
        simulator.setCurrentMode(modeIndex);
        simulator.SwitchSimulation(true);
    }

    void SetLoad(std::size_t sensor, double percent) {
        SetTrackBarPosition(simulator.model(), sensor, ReadingAt(percent));
    }
    void SetReading(std::size_t sensor, int reading) {
        SetTrackBarPosition(simulator.model(), sensor, reading);
    }
    TickEffects Tick() {
        simulator.SensorTick();
        return simulator.ModelTick();
    }
    TickEffects TickTimes(int count) {
        TickEffects last;
        for (int i = 0; i < count; ++i)
            last = Tick();
        return last;
    }
    std::uint8_t relays() const { return simulator.model().relayOutputs; }
    const LimiterModel& model() const { return simulator.model(); }
    const ModelPosition& winch(std::size_t w) const { return model().positions[w]; }

    std::unique_ptr<RecorderImage> image;
    DeviceSimulator simulator;
};

} // namespace kovl::test
