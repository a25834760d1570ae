/*
 * Checks the functions that turn panel state into what the operator sees: a display value becomes
 * text, a 0-based mode index a label, a load value a row of bar lamps. Each test compares results
 * with fixed expectations, and no simulator has to run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "simulator/front_panel.h"

namespace kovl {
namespace {

struct DisplayCase {
    PanelDisplay display;
    char separator;
    const char* text;
};

TEST(FrontPanel, DisplayTexts) {
    using Kind = PanelDisplay::Kind;
    // Tonnes take two decimals below 100 and one from 100 up, rounded: 12.345 becomes 12,35 and
    // 123.46 becomes 123,5.
    const std::vector<DisplayCase> cases = {
        {{Kind::Error, 0, 31, 0}, ',', "E-31"},       {{Kind::Error, 12.5, 66, 0}, ',', "E-66"},
        {{Kind::Tonnes, 0, 0, 0}, ',', "0,00"},       {{Kind::Tonnes, 12.345, 0, 0}, ',', "12,35"},
        {{Kind::Tonnes, 99.99, 0, 0}, '.', "99.99"},  {{Kind::Tonnes, 100.0, 0, 0}, ',', "100,0"},
        {{Kind::Tonnes, 123.46, 0, 0}, ',', "123,5"}, {{Kind::Reading, 0, 0, 4567}, ',', "4567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(c.display, c.separator), c.text);
}

TEST(FrontPanel, ModeLabelIsZeroAndTheModeNumber) {
    EXPECT_EQ(ModeLabelText(0), "01");
    EXPECT_EQ(ModeLabelText(3), "04");
}

struct BarCase {
    double value;
    std::array<LampColour, kLoadBarLampCount> lamps;
};

TEST(FrontPanel, LoadBarLampsLightAtTheirThresholds) {
    constexpr auto B = LampColour::Black, L = LampColour::Lime, Y = LampColour::Yellow,
                   R = LampColour::Red;
    // The pairs 9.99 and 10, 54.9 and 55, 110.9 and 111 show that a lamp lights at its threshold,
    // not above it.
    const std::vector<BarCase> cases = {
        {0.5, {B, B, B, B, B, B}}, {9.99, {B, B, B, B, B, B}}, {10, {L, B, B, B, B, B}},
        {35, {L, L, B, B, B, B}},  {54.9, {L, L, B, B, B, B}}, {55, {L, L, L, B, B, B}},
        {75, {L, L, L, L, B, B}},  {95, {L, L, L, L, Y, B}},   {110.9, {L, L, L, L, Y, B}},
        {111, {L, L, L, L, Y, R}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadBarLamps(c.value), c.lamps) << c.value;
}

} // namespace
} // namespace kovl
