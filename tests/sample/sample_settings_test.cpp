/*
 * Checks the settings in the regular sample of seed 1: the four mode records, the normalisation
 * points with the current readings, and the options. Mode records are tested for fixed values and
 * for agreement between flags, capacities and weight shares. The normalisation test reads the same
 * records to decide which sensors must have calibration points and which must be zero.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "model/cp1251.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/options_block.h"
#include "model/recorder_image.h"
#include "tests/sample/sample_fixture.h"

namespace kovl {
namespace {

using sample_test::CachedSample;

// Takes mode numbers from 1 to 4, whereas the arrays in this file are indexed from 0.
ModeRecord Mode(const RecorderImage& image, int mode) {
    return DecodeModeRecord(image.page(ModePage(mode)));
}

TEST(SampleSettings, ModeFourAloneIsNotInUse) {
    const RecorderImage& image = CachedSample(1);
    for (int m = 1; m <= 3; ++m) {
        const ModeRecord mode = Mode(image, m);
        EXPECT_TRUE(mode.flagsA.inUse) << "mode " << m;
        EXPECT_GT(mode.craneCapacity, 0.0f) << "mode " << m;
    }
    const ModeRecord unused = Mode(image, 4);
    EXPECT_FALSE(unused.flagsA.inUse);
    EXPECT_EQ(unused.craneCapacity, 0.0f);
    for (float capacity : unused.channelCapacities)
        EXPECT_EQ(capacity, 0.0f);
    for (float capacity : unused.pairCapacities)
        EXPECT_EQ(capacity, 0.0f);
}

TEST(SampleSettings, MainModeLiftsWithAPairOfChannels) {
    const ModeRecord mode = Mode(CachedSample(1), 1);
    EXPECT_TRUE(mode.flagsA.winch1IsPair);
    EXPECT_FLOAT_EQ(mode.craneCapacity, 25.0f);
    // The pair carries the crane's full capacity, yet both of its channels need a capacity of
    // their own as well.
    EXPECT_FLOAT_EQ(mode.pairCapacities[0], 25.0f);
    EXPECT_GT(mode.channelCapacities[0], 0.0f);
    EXPECT_GT(mode.channelCapacities[1], 0.0f);
    EXPECT_NE(mode.channelAlone[2], 0); // the auxiliary winch
    EXPECT_EQ(mode.equipmentType, 1);
}

TEST(SampleSettings, ModesKeepTheEditorsRules) {
    const RecorderImage& image = CachedSample(1);
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const ModeRecord mode = Mode(image, m);
        // Limits in percent of capacity, rising from the preliminary stop to the peak stop. Unused
        // mode 4 must carry them too.
        EXPECT_EQ(mode.prelimStop, 90);
        EXPECT_EQ(mode.stopMeanLoad, 110);
        EXPECT_EQ(mode.stopPeakLoad, 120);
        EXPECT_EQ(mode.liftEnable, 90);
        for (std::int8_t slack : mode.slackStop)
            EXPECT_EQ(slack, -4);
        for (int c = 0; c < 4; ++c) {
            EXPECT_LE(mode.channelCapacities[c], mode.craneCapacity);
            // Channels 0 and 1 form the pair of winch 1, channels 2 and 3 that of winch 2.
            const bool pairUsed = c < 2 ? mode.flagsA.winch1IsPair : mode.flagsA.winch2IsPair;
            const bool used = mode.channelAlone[c] != 0 || pairUsed;
            // Works both ways: a channel in use, alone or in a pair, needs a capacity, and an idle
            // one must have none.
            EXPECT_EQ(used, mode.channelCapacities[c] > 0.0f) << "channel " << c + 1;
        }
        for (int p = 0; p < 2; ++p) {
            // Zero means that the pair is not used, and its channels may still have capacities of
            // their own.
            if (mode.pairCapacities[p] == 0.0f)
                continue;
            EXPECT_LE(mode.pairCapacities[p], mode.craneCapacity);
            // Pair p covers channels 2p and 2p + 1, and must lift at least as much as either of
            // them alone.
            EXPECT_GE(mode.pairCapacities[p], mode.channelCapacities[2 * p]);
            EXPECT_GE(mode.pairCapacities[p], mode.channelCapacities[2 * p + 1]);
        }
        // Mode 4 has no crane capacity to divide by. Elsewhere the share is a percentage: 0.5 t on
        // a 25 t crane gives 2.
        if (mode.craneCapacity > 0.0f) {
            for (int w = 0; w < 4; ++w)
                EXPECT_FLOAT_EQ(mode.deviceWeightShares[w],
                                mode.deviceWeights[w] / mode.craneCapacity * 100.0f);
        }
    }
}

TEST(SampleSettings, NormalisationSpansTheConnectedSensors) {
    const RecorderImage& image = CachedSample(1);
    const NormalisationBlock block = DecodeNormalisationBlock(image.page(kNormalisationPage));
    for (int m = 0; m < 4; ++m) {
        const ModeRecord mode = Mode(image, m + 1);
        for (int s = 0; s < 4; ++s) {
            const NormalisationPair pair = block[m][s];
            if (mode.flagsA.inUse && mode.channelCapacities[s] > 0.0f) {
                // Inside the limiter's valid window even at 10 % beyond either point, so the
                // simulator runs on the sample without a range error.
                const int margin = Span(pair) / 10;
                // A span of 10000 gives a margin of 1000, so points at 10000 and 20000 are tested
                // as 9000 and 21000.
                EXPECT_GE(pair.zero - margin, 8384) << m << "/" << s;
                EXPECT_LE(pair.nominal + margin, 24384) << m << "/" << s;
                EXPECT_GT(Span(pair), 500) << m << "/" << s;
            } else {
                // A sensor without capacity, or in an unused mode, must have both points at zero.
                EXPECT_EQ(pair.zero, 0);
                EXPECT_EQ(pair.nominal, 0);
            }
        }
    }
    const auto current = DecodeCurrentReadings(image.page(kNormalisationPage));
    // block[0] is mode 1, so the readings are held against the zero points of the main mode.
    for (int s = 0; s < 3; ++s)
        EXPECT_GT(current[s], block[0][s].zero); // the empty hook pulls a little
}

TEST(SampleSettings, OptionsNameTheMonitoredMechanisms) {
    const RecorderImage& image = CachedSample(1);
    const OptionsRecord options = DecodeOptionsBlock(image.page(kOptionsPage));
    EXPECT_EQ(options.mechanismNames[0], "Поворот");
    EXPECT_EQ(options.mechanismNames[1], "Стрела");
    EXPECT_EQ(options.mechanismNames[2], "Телескоп");
    EXPECT_EQ(options.mechanismNames[3], "Мех4");
    // The limit counts bytes in the recorder's code page, not UTF-8: "Телескоп" fills all 8 there
    // but takes 16 in UTF-8.
    for (const std::string& name : options.mechanismNames)
        EXPECT_LE(Utf8ToCp1251(name).size(), 8U);
    EXPECT_TRUE(options.mechanismControl);
    EXPECT_TRUE(options.winchControl);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(options.mechanismSupervised[i]);
        EXPECT_EQ(options.mechanismBindings[i], 0x01); // bound to the crane
    }
    // The fourth mechanism has a name but is not supervised, which matches its zero loads and
    // times in the records.
    EXPECT_FALSE(options.mechanismSupervised[3]);
    EXPECT_TRUE(options.winchSupervised[0]);
    EXPECT_TRUE(options.winchSupervised[1]);
    EXPECT_EQ(options.primaryFilter, 16);
    EXPECT_EQ(options.secondaryFilter, 64);
    EXPECT_EQ(options.prelimStopSeconds, 2);
    EXPECT_EQ(options.inputs[1], 6); // anemometer, as the defaults propose
}

} // namespace
} // namespace kovl
