/*
 * Checks what choosing a crane device does to the mode form and its control states. Edited and
 * EditedStates supply the starting point, so a field the choice misses shows as a leftover. The
 * workstation's choice replaces switches, boxes, capacities and thresholds and takes the answer of
 * a weight prompt, while the service tool's choice resets thresholds and leaves the rest. One test
 * feeds the workstation's result on to ApplyMode, and the last works on the raw page without a
 * form.
 */
#include <gtest/gtest.h>

#include "config/equipment_presets.h"
#include "config/mode_apply.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::HookForm;

// A form and states far from every preset, so that each change shows.
ModeForm Edited() {
    // The capacities come from HookForm and still differ from the reset value, since texts are
    // compared: even the "0,0" of eGruzL2 is not "0".
    ModeForm f = HookForm();
    f.cbRelayCnt = 1;
    f.cbBrutto = 1;
    f.chbFuncPerekos = true;
    f.chbFuncPrevStop = false;
    f.chbFuncAutoCor = true;
    f.chbFuncIndFix = false;
    f.cbSound = true;
    // HookForm has already ticked chbChannel3 and cnbLeb1, so with these and cnbLeb2 all six boxes
    // start ticked.
    f.chbChannel1 = f.chbChannel2 = f.chbChannel4 = true;
    f.cnbLeb2 = true;
    // No threshold from here to PsSound equals a value the tests expect for the same field
    // afterwards. Keep that when adding a preset, or a missed assignment would go unnoticed.
    f.PrevStop = 1;
    f.Stop = 2;
    f.StopMax = 3;
    f.UpEnable = 4;
    f.LowSpeed1 = f.LowSpeed2 = f.LowSpeed3 = f.LowSpeed4 = 5;
    f.StopUnload1 = f.StopUnload2 = f.StopUnload3 = f.StopUnload4 = 6;
    f.Perekos = f.Perekos2 = 7;
    f.CycleStart = f.CycleEnd = 8;
    f.NullDown = f.NullUp = 9;
    f.PerIndFix = f.DopPorog = f.PsSound = 10;
    f.Edit2 = "3,00";
    return f;
}

ModeControlStates EditedStates() {
    ModeControlStates s;
    s.chbFuncPerekosEnabled = true;
    s.chbFuncPrevStopEnabled = false;
    s.chbFuncAutoCorEnabled = true;
    s.chbFuncIndFixEnabled = false;
    s.cbSoundEnabled = false;
    // All four weight fields start disabled, so finding them enabled later proves that the choice
    // did it.
    s.EditEnabled = {false, false, false, false};
    return s;
}

// One row of expected results. Each two-element array holds a switch's tick and its enabled flag,
// so a single comparison covers both.
struct PresetCase {
    int equipment;
    int relay;                // cbRelayCnt after the choice
    std::array<bool, 2> skew; // checked, enabled
    std::array<bool, 2> prelimStop;
    std::array<bool, 2> autoCorrection;
    std::array<bool, 2> slackSound;
    // Expected cbBruttoEnabled; the weighing mode itself goes back to 0 for every device.
    bool weighingChangeable;
    int prevStop;
    // One value shared by StopUnload1 to StopUnload4.
    int slackStops;
    std::array<int, 4> cycleAndDrift; // CycleStart, CycleEnd, NullDown, NullUp
    int skewThresholds;               // Perekos and Perekos2
    bool pairs;                       // both pair boxes checked
};

// In row 0 the preliminary stop is {1, 0}: the tick is new, since Edited removes it, while the 0
// is the disabled flag left from EditedStates. A row is therefore valid only together with these
// two starting functions; changing a value there can change the "unchanged" entries here.
TEST(EquipmentPresets, TheWorkstationAppliesTheDevicesFullPreset) {
    // "Unchanged" entries keep the edited form's values: relay 1, slack sound on and fixed,
    // preliminary stop fixed.
    const PresetCase cases[] = {
        {0, 1, {0, 0}, {1, 0}, {0, 1}, {1, 0}, false, 90, -4, {6, 5, -4, 5}, 0, false},
        {1, 0, {0, 0}, {1, 1}, {0, 1}, {0, 1}, true, 90, -4, {6, 5, -4, 5}, 0, false},
        {2, 0, {0, 0}, {0, 1}, {0, 0}, {1, 1}, true, 90, 5, {12, 10, -4, 5}, 0, false},
        {3, 0, {0, 0}, {0, 0}, {0, 0}, {1, 1}, true, 90, 5, {12, 10, -4, 5}, 0, false},
        {4, 1, {0, 1}, {1, 1}, {0, 0}, {0, 1}, true, 90, -4, {6, 5, -4, 5}, 0, false},
        {5, 1, {0, 1}, {1, 1}, {0, 0}, {0, 1}, false, 90, -4, {6, 5, -4, 5}, 0, false},
        {6, 1, {1, 1}, {1, 1}, {0, 0}, {0, 1}, true, 90, -4, {6, 5, -4, 5}, 30, true},
        {7, 0, {0, 0}, {1, 1}, {0, 0}, {0, 1}, false, 90, -4, {6, 5, -4, 5}, 0, false},
        {8, 0, {0, 0}, {1, 1}, {0, 0}, {0, 1}, false, 50, 0, {6, 5, -4, 5}, 0, false},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(kEquipmentLabels[static_cast<std::size_t>(c.equipment)]);
        ModeForm f = Edited();
        ModeControlStates s = EditedStates();
        // The answer is typed with a point although the locale uses a comma, so the "1,5" expected
        // in Edit1 also proves the conversion.
        ChooseEquipmentWorkstation(f, s, c.equipment, "1.5", test::kRussianLocale);

        EXPECT_EQ(f.chbEquipment, c.equipment);
        EXPECT_EQ(f.cbRelayCnt, c.relay);
        // The extra parentheses are needed: the preprocessor does not group by braces, so the
        // comma inside them would split the macro's arguments.
        EXPECT_EQ((std::array<bool, 2>{f.chbFuncPerekos, s.chbFuncPerekosEnabled}), c.skew);
        EXPECT_EQ((std::array<bool, 2>{f.chbFuncPrevStop, s.chbFuncPrevStopEnabled}), c.prelimStop);
        EXPECT_EQ((std::array<bool, 2>{f.chbFuncAutoCor, s.chbFuncAutoCorEnabled}),
                  c.autoCorrection);
        EXPECT_EQ((std::array<bool, 2>{f.cbSound, s.cbSoundEnabled}), c.slackSound);
        EXPECT_EQ(f.cbBrutto, 0);
        EXPECT_EQ(s.cbBruttoEnabled, c.weighingChangeable);
        EXPECT_TRUE(f.chbFuncIndFix);
        EXPECT_TRUE(s.chbFuncIndFixEnabled);

        // Capacities and winch 1's weight reset, the answer in winch 1's field.
        for (const std::string* text :
             {&f.eSumGruz, &f.eGruz1, &f.eGruz2, &f.eGruz3, &f.eGruz4, &f.eGruzL1, &f.eGruzL2})
            EXPECT_EQ(*text, "0");
        EXPECT_EQ(f.Edit1, "1,5");
        EXPECT_EQ(f.Edit2, "3,00"); // the other weights are left
        EXPECT_EQ(s.EditEnabled, (std::array<bool, 4>{true, true, true, true}));
        EXPECT_FALSE(f.chbChannel1 || f.chbChannel2 || f.chbChannel3 || f.chbChannel4);
        // The single-channel boxes are cleared for every device, but the pair boxes end ticked for
        // device 6, whatever they were before.
        EXPECT_EQ(f.cnbLeb1, c.pairs);
        EXPECT_EQ(f.cnbLeb2, c.pairs);

        EXPECT_EQ(f.PrevStop, c.prevStop);
        EXPECT_EQ(f.Stop, 110);
        EXPECT_EQ(f.StopMax, 120);
        EXPECT_EQ(f.UpEnable, 90);
        EXPECT_EQ((std::array<int, 4>{f.LowSpeed1, f.LowSpeed2, f.LowSpeed3, f.LowSpeed4}),
                  (std::array<int, 4>{90, 90, 90, 90}));
        EXPECT_EQ((std::array<int, 4>{f.StopUnload1, f.StopUnload2, f.StopUnload3, f.StopUnload4}),
                  (std::array<int, 4>{c.slackStops, c.slackStops, c.slackStops, c.slackStops}));
        EXPECT_EQ((std::array<int, 4>{f.CycleStart, f.CycleEnd, f.NullDown, f.NullUp}),
                  c.cycleAndDrift);
        EXPECT_EQ(f.Perekos, c.skewThresholds);
        EXPECT_EQ(f.Perekos2, c.skewThresholds);
        EXPECT_EQ(f.PerIndFix, 80);
        EXPECT_EQ(f.DopPorog, 50);
        EXPECT_EQ(f.PsSound, 95);
    }
}

TEST(EquipmentPresets, ACancelledWeightPromptLeavesZero) {
    ModeForm f = Edited();
    ModeControlStates s = EditedStates();
    // No answer means a cancelled prompt: the old "0,35" is replaced by "0" rather than kept, and
    // the field is still enabled.
    ChooseEquipmentWorkstation(f, s, 1, std::nullopt, test::kRussianLocale);
    EXPECT_EQ(f.Edit1, "0");
    EXPECT_TRUE(s.EditEnabled[0]);
    ChooseEquipmentWorkstation(f, s, 1, "2,25", test::kEnglishLocale);
    EXPECT_EQ(f.Edit1, "2.25"); // the locale's separator, whichever was typed
}

TEST(EquipmentPresets, APresetFormPassesTheApply) {
    // Capacities "0" and no boxes: nothing is configured, so the checks pass for every device
    // but the spreader, whose pair boxes need pair capacities.
    for (int equipment = 0; equipment < 9; ++equipment) {
        SCOPED_TRACE(equipment);
        ModeForm f = Edited();
        ModeControlStates s;
        ChooseEquipmentWorkstation(f, s, equipment, std::nullopt, test::kRussianLocale);
        test::PageBytes page{};
        const ModeApplyResult result = ApplyMode(f, s, test::EditorContext(), false, page);
        EXPECT_EQ(result.ok(), equipment != 6);
        if (equipment == 6) {
            // The number tells which check refused, so a failure for another reason does not pass
            // as the expected one.
            EXPECT_EQ(result.check, 3);
        }
    }
}

TEST(EquipmentPresets, TheServiceToolResetsTheThresholdsOnly) {
    for (int equipment = 0; equipment < 9; ++equipment) {
        SCOPED_TRACE(equipment);
        ModeForm f = Edited();
        ModeControlStates s = EditedStates();
        // Starts as the opposite of the expected visibility, so the choice has to switch it on for
        // device 6 and off for the others.
        s.chbSprederVisible = equipment != 6;
        // Copied before the call and then changed only in the fields the choice may touch.
        // Comparing whole forms thus also catches a change to a field not listed here.
        ModeForm expected = f;
        const ModeControlStates statesBefore = s;
        ChooseEquipmentServiceTool(f, s, equipment);

        expected.chbEquipment = equipment;
        expected.PrevStop = 90;
        expected.Stop = 110;
        expected.StopMax = 120;
        expected.UpEnable = 90;
        expected.LowSpeed1 = expected.LowSpeed2 = expected.LowSpeed3 = expected.LowSpeed4 = 90;
        expected.StopUnload1 = expected.StopUnload2 = expected.StopUnload3 = expected.StopUnload4 =
            -4;
        // The skew thresholds become 30 for every device here, whereas the workstation's choice
        // gives 30 for device 6 only and 0 otherwise.
        expected.Perekos = expected.Perekos2 = 30;
        expected.CycleStart = 6;
        expected.CycleEnd = 5;
        expected.NullDown = -4;
        expected.NullUp = 5;
        expected.PerIndFix = 80;
        expected.DopPorog = 50;
        expected.PsSound = 95;
        EXPECT_EQ(f, expected); // capacities, boxes, switches, relay and weighing mode as they were

        ModeControlStates expectedStates = statesBefore;
        expectedStates.chbSprederVisible = equipment == 6;
        EXPECT_EQ(s, expectedStates);
    }
}

TEST(EquipmentPresets, ChoosingADeviceClearsTheStoredInUseFlagAtOnce) {
    test::PageBytes page{};
    // All bits are set, so the 0x7F expected below shows that bit 7 alone is cleared. The same bit
    // in the two neighbouring bytes guards against a wrong offset.
    page[51] = 0xFF;
    page[50] = 0x80;
    page[52] = 0x80;
    ClearModeInUse(page);
    EXPECT_EQ(page[51], 0x7F);
    EXPECT_EQ(page[50], 0x80);
    EXPECT_EQ(page[52], 0x80);
    // The last index is 50, one short of the flag's byte 51.
    std::array<std::uint8_t, 51> tooShort{};
    ClearModeInUse(tooShort); // nothing to clear, nothing written beyond
    EXPECT_EQ(tooShort, (std::array<std::uint8_t, 51>{}));
}

} // namespace
} // namespace kovl
