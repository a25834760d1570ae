#include "tools/sample/sample_settings.h"

#include <array>
#include <string_view>

#include "model/text_field.h"
#include "tools/sample/sample_crane.h"

namespace kovl {

namespace {

float Tonnes(int tenths) {
    return static_cast<float>(tenths) / 10.0f;
}

// Thresholds as the mode editor proposes them.
void WriteDefaultThresholds(MutableBytes page) {
    WriteI8(page, 30, 90);  // preliminary stop
    WriteI8(page, 31, 110); // stop by mean load
    WriteI8(page, 32, 120); // stop by peak load
    WriteI8(page, 33, 90);  // lift enable
    for (int w = 0; w < 4; ++w) {
        WriteI8(page, 34 + w, 90); // speed reduction
        WriteI8(page, 38 + w, -4); // slack stop
    }
    WriteI8(page, 42, 30); // centre-of-gravity shift
    WriteI8(page, 43, 30); // skew stop
    WriteI8(page, 44, 6);  // cycle start
    WriteI8(page, 45, 5);  // cycle end
    WriteI8(page, 46, -4); // zero drift down
    WriteI8(page, 47, 5);  // zero drift up
    WriteI8(page, 48, 80); // load shown while lowering
    WriteI8(page, 49, 50); // additional threshold signal
    WriteI8(page, 50, 95); // sound threshold
}

void WriteMode(MutableBytes page, const SampleMode& mode) {
    WriteDefaultThresholds(page);
    if (!mode.inUse)
        return; // applied with all capacities zero: nothing else set
    WriteI8(page, 0, mode.equipment);
    WriteI8(page, 1, 0); // own relay
    WriteF32(page, 2, Tonnes(mode.craneTenths));
    for (int c = 0; c < kSampleChannelCount; ++c)
        WriteF32(page, 6 + 4 * static_cast<std::size_t>(c), Tonnes(mode.channelTenths[c]));
    for (int p = 0; p < 2; ++p)
        WriteF32(page, 22 + 4 * static_cast<std::size_t>(p), Tonnes(mode.pairTenths[p]));

    std::uint8_t flagsA = 0;
    flagsA = WithBit(flagsA, 0, mode.pairWinch[0] || mode.pairWinch[1]); // skew control
    flagsA = WithBit(flagsA, 1, true);                                   // preliminary stop
    flagsA = WithBit(flagsA, 5, mode.pairWinch[0]);
    flagsA = WithBit(flagsA, 6, mode.pairWinch[1]);
    flagsA = WithBit(flagsA, 7, true); // in use
    std::uint8_t flagsB = 0;
    flagsB = WithBit(flagsB, 0, mode.jointWinches);
    flagsB = WithBit(flagsB, 7, true); // input signal block present
    std::uint8_t flagsC = 0;
    flagsC = WithBit(flagsC, 2, true); // the block is external
    WriteU8(page, 51, flagsA);
    WriteU8(page, 52, flagsB);
    WriteU8(page, 53, flagsC);
    for (int c = 0; c < kSampleChannelCount; ++c)
        WriteU8(page, 54 + static_cast<std::size_t>(c), mode.channelOwn[c] ? 1 : 0);

    const float crane = Tonnes(mode.craneTenths);
    for (int w = 0; w < kSampleWinchCount; ++w) {
        const float weight = static_cast<float>(mode.deviceHundredths[w]) / 100.0f;
        WriteF32(page, 58 + 4 * static_cast<std::size_t>(w), weight);
        WriteF32(page, 75 + 4 * static_cast<std::size_t>(w), weight / crane * 100.0f);
    }
    WriteI8(page, 74, 0); // weighing "Миди"
}

// Converter counts inside the limiter's valid window (8384..24384): the readings at zero load sit
// a little above its floor, and the span is proportional to the tonnes the channel is normalised
// for, leaving room for a 10 % overload above the nominal point.
void WriteNormalisation(MutableBytes page0, SampleRandom& random, const SampleCrane& crane) {
    std::array<int, kSampleChannelCount> zero{};
    std::array<int, kSampleChannelCount> perTonne{};
    for (int s = 0; s < kSampleChannelCount; ++s) {
        zero[s] = random.Range(9200, 9800);
        perTonne[s] = s < 2 ? random.Range(380, 440) : random.Range(1100, 1300);
    }
    for (int m = 0; m < kSampleModeCount; ++m) {
        const SampleMode& mode = crane.modes[m];
        for (int s = 0; s < kSampleChannelCount; ++s) {
            const auto offset = static_cast<std::size_t>(16 * m + 2 * s);
            if (!mode.inUse || mode.channelTenths[s] == 0) {
                WriteI16(page0, offset, 0);
                WriteI16(page0, offset + 8, 0);
                continue;
            }
            const int z = zero[s] + random.Range(-15, 15);
            const int span = perTonne[s] * mode.channelTenths[s] / 10 + random.Range(-40, 40);
            WriteI16(page0, offset, static_cast<std::int16_t>(z));
            WriteI16(page0, offset + 8, static_cast<std::int16_t>(z + span));
        }
    }
    // Current readings: the empty hook on the sensors that are connected.
    for (int s = 0; s < kSampleChannelCount; ++s) {
        const bool connected = crane.modes[0].channelTenths[s] > 0;
        const int reading = connected ? zero[s] + random.Range(20, 60) : random.Range(0, 8);
        WriteI16(page0, 64 + 2 * static_cast<std::size_t>(s), static_cast<std::int16_t>(reading));
    }
}

void WriteOptions(MutableBytes page) {
    // Own inputs as proposed by default; the external block reports mechanisms and winches.
    constexpr std::array<std::int8_t, 16> inputs = {0, 6,  3,  1,  2,  5, 0, 4,
                                                    9, 10, 11, 13, 14, 0, 0, 0};
    for (std::size_t i = 0; i < inputs.size(); ++i)
        WriteI8(page, i, inputs[i]);
    constexpr std::array<std::uint8_t, 15> outputs = {
        0x01, 0x02, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x20, 0x40, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < outputs.size(); ++i)
        WriteU8(page, 16 + i, outputs[i]);
    WriteU16(page, 31, 20);  // poll interval, ms
    WriteU8(page, 33, 0x02); // RS-232 off, 9600
    WriteU8(page, 34, 0x37); // supervise mechanisms 1..3 and winches 1, 2
    WriteU8(page, 35, 0x07); // mechanisms, winches, external input block

    const SampleMode& main = SampleCraneLayout().modes[0];
    constexpr std::array<std::string_view, kSampleMechanismCount> names = {"Поворот", "Стрела",
                                                                           "Телескоп", "Мех4"};
    for (int m = 0; m < kSampleMechanismCount; ++m) {
        const auto i = static_cast<std::size_t>(m);
        const bool monitored = m < kSampleMonitoredMechanisms;
        WriteF32(page, 36 + 4 * i, 0.0f);
        WriteF32(page, 52 + 4 * i, monitored ? Tonnes(main.craneTenths) : 0.0f);
        WriteU8(page, 68 + i, monitored ? 0x01 : 0x00); // bound to the crane
        WriteTextField(page, 73 + 8 * i, 8, names[i]);
    }
    WriteU8(page, 72, 2);  // preliminary stop, s
    WriteU8(page, 105, 1); // RS-232 interval, 100 ms units
    WriteU8(page, 106, 0);
    WriteU8(page, 107, 0x02); // ModBus RTU off, 4800
    WriteU8(page, 108, 1);
    WriteU8(page, 109, 16); // primary filter
    WriteU8(page, 110, 64); // secondary filter
    for (std::size_t port = 0; port < 2; ++port) {
        const std::size_t base = 111 + 4 * port;
        WriteU8(page, base, 1);        // interval, 100 ms units
        WriteU8(page, base + 1, 0);    // standard protocol
        WriteU8(page, base + 2, 1);    // address
        WriteU8(page, base + 3, 0x02); // off, 4800
    }
}

} // namespace

void WriteSampleSettings(RecorderImage& image, SampleRandom& random) {
    const SampleCrane& crane = SampleCraneLayout();
    WriteNormalisation(image.page(kNormalisationPage), random, crane);
    for (int m = 0; m < kSampleModeCount; ++m)
        WriteMode(image.page(kFirstModePage + static_cast<std::size_t>(m)), crane.modes[m]);
    WriteOptions(image.page(kOptionsPage));
}

} // namespace kovl
