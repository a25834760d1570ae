// Load tuning: the winches of a mode, their nominal load, the rescaled nominal points and one
// sensor's points stored into the normalisation block.
#include <gtest/gtest.h>

#include <array>

#include "config/load_tuning.h"
#include "model/normalisation_block.h"
#include "model/recorder_image.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::kRussianLocale;

// Pair capacities are the sums of their channels, 6.25 + 6.25 = 12.5 and 3 + 4 = 7, so a winch's
// load tells whether it was taken from a pair or a channel.
ModeRecord Mode(bool pair1, bool pair2, std::array<std::uint8_t, 4> alone) {
    ModeRecord mode;
    mode.flagsA.winch1IsPair = pair1;
    mode.flagsA.winch2IsPair = pair2;
    mode.channelAlone = alone;
    mode.channelCapacities = {6.25f, 6.25f, 3.0f, 4.0f};
    mode.pairCapacities = {12.5f, 7.0f};
    return mode;
}

std::vector<int> Numbers(const std::vector<TuningWinch>& winches) {
    std::vector<int> numbers;
    for (const TuningWinch& winch : winches)
        numbers.push_back(winch.number);
    return numbers;
}

// Without pairs a winch bears its channel's number. With pair 1 set, channels 3 and 4 move down to
// 2 and 3 and keep those numbers even if one is absent. With pair 2 alone, channels 1 and 2 are
// not listed, although marked as on their own.
TEST(LoadTuning, TheWinchListFollowsThePairsAndTheChannelsOnTheirOwn) {
    struct Case {
        ModeRecord mode;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {Mode(true, true, {0, 0, 0, 0}), {1, 2}},
        {Mode(true, false, {0, 0, 1, 1}), {1, 2, 3}},
        // Pair 1 and channel 4 on its own, channel 3 not: labelled 1 and 3.
        {Mode(true, false, {0, 0, 0, 1}), {1, 3}},
        {Mode(false, true, {1, 1, 0, 0}), {2}},
        {Mode(false, false, {1, 0, 1, 1}), {1, 3, 4}},
        {Mode(false, false, {0, 0, 0, 0}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(TuningWinches(c.mode)), c.numbers);

    const auto both = TuningWinches(Mode(true, true, {0, 0, 0, 0}));
    EXPECT_EQ(both[0], (TuningWinch{1, 12.5f, {true, true, false, false}}));
    EXPECT_EQ(both[1], (TuningWinch{2, 7.0f, {false, false, true, true}}));
    const auto single = TuningWinches(Mode(true, false, {0, 0, 0, 1}));
    // Number 3 is channel 4 here: the load is that channel's 4 t and only the last flag is set.
    EXPECT_EQ(single[1], (TuningWinch{3, 4.0f, {false, false, false, true}}));
}

TEST(LoadTuning, TextsAndTheNominalLoad) {
    const ModeRecord mode = Mode(true, true, {0, 0, 0, 0});
    const auto winches = TuningWinches(mode);
    EXPECT_EQ(TuningWinchText(winches[0], kRussianLocale), "Лебёдка 1 - 12,5т");
    EXPECT_EQ(TuningWinchText(winches[1], kRussianLocale), "Лебёдка 2 - 7т");
    EXPECT_DOUBLE_EQ(TuningNominalLoad(mode, winches[0]), 12.5);
    EXPECT_DOUBLE_EQ(TuningNominalLoad(mode, winches[1]), 7.0);
    // 8000 units over 6.25 t give 1280 per tonne. A capacity of 0 yields an empty text, as there
    // is nothing to divide by.
    EXPECT_EQ(AdcUnitsPerTonneText(8000, 6.25f, kRussianLocale), "1280,00");
    EXPECT_EQ(AdcUnitsPerTonneText(8000, 0.0f, kRussianLocale), "");
}

TEST(LoadTuning, TheDeltaIsRescaledByNominalOverRealRounded) {
    EXPECT_EQ(RescaledDelta(8000, 10.0, 9.5).value(), 8421); // 8421.05
    EXPECT_EQ(RescaledDelta(8000, 10.0, 10.0).value(), 8000);
    EXPECT_EQ(RescaledDelta(3, 1.0, 2.0).value(), 2); // 1.5 rounds up
    EXPECT_EQ(RescaledDelta(-8000, 10.0, 9.5).value(), -8421);
    // A real load of zero or below is refused, not divided by.
    EXPECT_FALSE(RescaledDelta(8000, 10.0, 0.0));
    EXPECT_FALSE(RescaledDelta(8000, 10.0, -1.0));
}

TEST(LoadTuning, OneSensorsPointsGoIntoItsModesPlaceWithTheVersion) {
    std::array<std::uint8_t, kPageSize> page{};
    page.fill(0x33);
    const auto before = page;
    // Modes count from 1 and sensors from 0. Mode 3 starts at (3 - 1) * 16 = 32, so sensor 1 has
    // its first point at 32 + 2 = 34 and its second at 32 + 8 + 2 = 42, two bytes each.
    ASSERT_TRUE(StoreSensorPoints(page, 3, 1, 10000, 18421));
    EXPECT_EQ(ReadI16(page, 16 * 2 + 2 * 1), 10000);
    EXPECT_EQ(ReadI16(page, 16 * 2 + 8 + 2 * 1), 18421);
    EXPECT_EQ(page[72], 2);
    for (std::size_t offset = 0; offset < kPageSize; ++offset) {
        // Bytes 72 to 74 are exempt from the comparison; only 72 has its value checked above.
        const bool written = offset == 34 || offset == 35 || offset == 42 || offset == 43 ||
                             (offset >= 72 && offset <= 74);
        if (!written) {
            EXPECT_EQ(page[offset], before[offset]) << offset;
        }
    }
    auto unchanged = page;
    // 40000 does not fit a signed 16-bit value. The first point would fit, but the page must stay
    // as it was, so nothing may be stored before both are checked.
    const Status tooBig = StoreSensorPoints(unchanged, 1, 0, 10000, 40000);
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.message(), "«40000» не является целым числом от -32768 до 32767");
    EXPECT_EQ(unchanged, page);
    // Mode 5 and, below, sensor 4 are out of range and refused.
    EXPECT_FALSE(StoreSensorPoints(unchanged, 5, 0, 1, 2));
    EXPECT_FALSE(StoreSensorPoints(unchanged, 1, 4, 1, 2));
}

} // namespace
} // namespace kovl
