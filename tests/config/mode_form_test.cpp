/*
 * Checks the way from a stored mode record to what the editor shows. ShowMode turns the record
 * into form texts, list indexes, boxes and spin values, and sets which dependent controls are
 * enabled or visible for the given program. Values a control cannot hold are replaced by what it
 * can show. The other tests cover the control tables that name and bound the fields, the fixed
 * byte positions of the spin values, and the reading of the pair flags from a whole recorder
 * image.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/mode_form.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::EditorContext;

// A record with values that differ between neighbouring fields, so that a mixed-up pair of
// controls is noticed. The equipment type is the traverse; the test of dependent controls replaces
// it for each case.
ModeRecord SampleRecord() {
    ModeRecord r;
    r.equipmentType = 4;
    r.relayControl = 1;
    r.weighingMode = 1;
    r.craneCapacity = 1250.0f;
    // 6.25 is exact in binary and so a true tie at one decimal: rounding half away from zero gives
    // 6,3, rounding half to even would give 6,2. The weight 0.125 does the same at two decimals.
    r.channelCapacities = {6.25f, 6.25f, 0.0f, 3.0f};
    r.pairCapacities = {12.5f, 0.0f};
    r.prelimStop = 90;
    r.stopMeanLoad = 110;
    r.slackStop = {-4, -5, -6, -7};
    r.cycleStart = 7;
    r.soundThreshold = -20;
    r.flagsA.skewControl = true;
    r.flagsA.winch1IsPair = true;
    r.flagsB.currentModules = true;
    r.flagsC.extraIndicators = true;
    r.flagsC.indicatorsShowChannels = true;
    r.flagsC.spreaderSingleWinch = true;
    // The 7 checks that the box tests for non-zero and not for equality with 1.
    r.channelAlone = {0, 0, 0, 7};
    r.deviceWeights = {1.5f, 0.0f, 0.0f, 0.125f};
    return r;
}

// Capacities appear with one decimal and device weights with two, both with the locale's decimal
// comma.
TEST(ModeForm, ShowingFillsEveryControlFromItsField) {
    ModeControlStates states;
    const ModeForm f = ShowMode(SampleRecord(), EditorContext(), states);
    EXPECT_EQ(f.chbEquipment, 4);
    EXPECT_EQ(f.cbRelayCnt, 1);
    EXPECT_EQ(f.cbBrutto, 1);
    // The thousands are grouped with a no-break space, so a comparison with an ordinary space
    // would fail. The escape takes exactly four hex digits, which keeps the 250 after it as plain
    // text.
    EXPECT_EQ(f.eSumGruz, "1\u00A0250,0");
    EXPECT_EQ(f.eGruz1, "6,3"); // one decimal, half away from zero
    EXPECT_EQ(f.eGruz3, "0,0");
    EXPECT_EQ(f.eGruzL1, "12,5");
    EXPECT_EQ(f.Edit1, "1,50");
    EXPECT_EQ(f.Edit4, "0,13");
    EXPECT_EQ(f.StopUnload1, -4);
    EXPECT_EQ(f.StopUnload4, -7);
    EXPECT_EQ(f.CycleStart, 7);
    EXPECT_EQ(f.PsSound, -20);
    EXPECT_TRUE(f.chbFuncPerekos);
    EXPECT_FALSE(f.chbFuncPrevStop);
    EXPECT_TRUE(f.cnbLeb1);
    EXPECT_FALSE(f.cnbLeb2);
    EXPECT_TRUE(f.TokModul);
    // The module box is set but neither of the two choice bits is, and that shows as the first
    // choice, 0.
    EXPECT_EQ(f.GTok, 0);
    EXPECT_EQ(f.GInd, 1);
    EXPECT_EQ(f.GBVS, 0);
    EXPECT_TRUE(f.chbSpreder);
    EXPECT_FALSE(f.chbChannel1);
    EXPECT_TRUE(f.chbChannel4); // any non-zero channel byte
}

// Three choices are stored in two bits, so one combination is left over. When both are set, the
// per-channel bit is looked at first and the choice is 1.
TEST(ModeForm, CurrentModuleChoiceFollowsBitsTwoThenThree) {
    struct Case {
        bool perChannel, perCrane;
        int expected;
    };
    for (const Case c :
         {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 1}}) {
        ModeRecord r;
        r.flagsB.currentPerChannel = c.perChannel;
        r.flagsB.currentPerCrane = c.perCrane;
        ModeControlStates states;
        EXPECT_EQ(ShowMode(r, EditorContext(), states).GTok, c.expected);
    }
}

// Lists and spins treat foreign values differently. A list shows no selection, -1, which lets a
// later apply keep the stored byte, while a spin moves to the nearest end of its range: -3 becomes
// 0.
TEST(ModeForm, StoredValuesBeyondAControlShowWhatTheControlCanHold) {
    ModeRecord r;
    r.equipmentType = 9;
    r.relayControl = -1;
    r.weighingMode = 2;
    r.prelimStop = -3;     // below 0..125
    r.cycleStart = -128;   // 0x80
    r.cycleEnd = 100;      // within the workstation's 0..127, beyond the service tool's 0..70
    r.soundThreshold = -5; // the service tool's field starts at 0
    ModeControlStates states;
    const ModeForm ws = ShowMode(r, EditorContext(EditorProgram::Workstation), states);
    EXPECT_EQ(ws.chbEquipment, -1);
    EXPECT_EQ(ws.cbRelayCnt, -1);
    EXPECT_EQ(ws.cbBrutto, -1);
    EXPECT_EQ(ws.PrevStop, 0);
    EXPECT_EQ(ws.CycleStart, 0);
    EXPECT_EQ(ws.CycleEnd, 100);
    EXPECT_EQ(ws.PsSound, -5);
    // The same record is shown again for the other program, whose narrower ranges turn 100 into 70
    // and -5 into 0.
    const ModeForm st = ShowMode(r, EditorContext(EditorProgram::ServiceTool), states);
    EXPECT_EQ(st.CycleEnd, 70);
    EXPECT_EQ(st.PsSound, 0);
}

// Showing a hook leaves the workstation's weighing list disabled, although RefreshModeLabels
// enables it for the same equipment type. The two calls are therefore not interchangeable.
TEST(ModeForm, ShowingSetsTheStatesOfDependentControlsByProgram) {
    struct Case {
        const char* name;
        EditorProgram program;
        int equipment;
        bool bruttoEnabled, spreaderVisible;
    };
    const Case cases[] = {
        {"workstation traverse", EditorProgram::Workstation, 4, true, false},
        {"workstation spreader", EditorProgram::Workstation, 6, true, false},
        {"workstation hook", EditorProgram::Workstation, 1, false, false},
        {"service tool spreader", EditorProgram::ServiceTool, 6, false, true},
        {"service tool hook", EditorProgram::ServiceTool, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeRecord r = SampleRecord();
        r.equipmentType = static_cast<std::int8_t>(c.equipment);
        ModeControlStates states;
        // The states start out as false, so a true afterwards can only have been set by ShowMode.
        states.cbBruttoEnabled = false;   // the service tool leaves it as it was
        states.chbSprederVisible = false; // the workstation sets it on the label refresh
        states.EditEnabled = {false, false, false, false};
        ShowMode(r, EditorContext(c.program), states);
        EXPECT_EQ(states.cbBruttoEnabled, c.bruttoEnabled);
        EXPECT_EQ(states.chbSprederVisible, c.spreaderVisible);
        // The workstation enables the weight fields, while the service tool leaves them as it
        // found them. The first and the last field stand for the four.
        const bool weightsEnabled = c.program == EditorProgram::Workstation;
        EXPECT_EQ(states.EditEnabled[0], weightsEnabled);
        EXPECT_EQ(states.EditEnabled[3], weightsEnabled);
        EXPECT_TRUE(states.GIndEnabled);  // DopIndic checked
        EXPECT_TRUE(states.GTokEnabled);  // TokModul checked
        EXPECT_FALSE(states.GBVSEnabled); // BVS clear
    }
}

// A set drops duplicates, so its size equals the sum of the table sizes only if no name repeats
// within a table or between two of them.
TEST(ModeForm, TablesNameEveryControlOnce) {
    std::set<std::string_view> names;
    for (const auto& c : kModeTextControls)
        names.insert(c.name);
    for (const auto& c : kModeCheckControls)
        names.insert(c.name);
    for (const auto& c : kModeChoiceControls)
        names.insert(c.name);
    for (const auto& c : kModeSpinControls)
        names.insert(c.name);
    EXPECT_EQ(names.size(), kModeTextControls.size() + kModeCheckControls.size() +
                                kModeChoiceControls.size() + kModeSpinControls.size());
    // Fixes the number of controls at 11 + 20 + 6 + 21 = 58. Adding a control means changing this
    // line as well.
    EXPECT_EQ(names.size(), 11u + 20u + 6u + 21u);
    EXPECT_NE(FindModeSpin("StopUnload3"), nullptr);
    EXPECT_EQ(FindModeSpin("eGruz1"), nullptr);
    // The range belongs to the pair of field and program, so a caller has to pass the program that
    // is running.
    EXPECT_EQ(SpinRangeOf(&ModeForm::CycleStart, EditorProgram::ServiceTool), (SpinRange{0, 70}));
    EXPECT_EQ(SpinRangeOf(&ModeForm::PsSound, EditorProgram::Workstation), (SpinRange{-125, 125}));
}

// Spin i is record offset 30 + i: a distinct value per field lands at its own byte.
TEST(ModeForm, SpinFieldsMapToTheirRecordOffsets) {
    ModeRecord r;
    std::array<int, kModeSpinCount> values{};
    // Values start at 1, because a 0 could not be told from a byte that was never written.
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        values[i] = static_cast<int>(i) + 1;
    PutSpinValues(values, r);
    test::PageBytes page{};
    EncodeModeRecord(r, page);
    // The 21 spins fill bytes 30 to 50 without a gap, just before the flag bytes that begin at 51.
    // Reordering the table would therefore move values to other bytes.
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        EXPECT_EQ(page[30 + i], i + 1) << kModeSpinControls[i].name;
    EXPECT_EQ(SpinValuesOf(r), values);
}

// Mode n is read from page n and kept at index n - 1, so the bit on page 2 appears as the second
// element.
TEST(ModeForm, StoredPairsAreReadFromPagesOneToFour) {
    RecorderImage image;
    image.page(2)[51] = 0x20; // mode 2: pair 1
    image.page(4)[51] = 0x40; // mode 4: pair 2
    image.page(5)[51] = 0x60; // the options page is no mode
    const StoredModePairs pairs = StoredPairsOf(image.all());
    EXPECT_EQ(pairs.pair1, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(pairs.pair2, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_TRUE(pairs.AnyPair1());
    // Only pages 0 and 1 are passed. The modes beyond the end of the image count as having no
    // pairs, and mode 1 itself has neither bit set.
    const StoredModePairs none = StoredPairsOf(image.pages(0, 2)); // a short image: mode 1 only
    EXPECT_FALSE(none.AnyPair1());
    EXPECT_FALSE(none.AnyPair2());
}

} // namespace
} // namespace kovl
