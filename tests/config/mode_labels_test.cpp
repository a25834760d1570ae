/*
 * Checks the refresh that names the capacity fields of the mode editor. RefreshModeLabels reads
 * the texts and boxes of the form and returns six captions, but it also writes: blank capacities
 * become the locale's zero text, and the enabled states follow. For the workstation it further
 * consults the pairs stored in other modes and updates the weighing list and the spreader box,
 * which the service tool's refresh leaves alone. The expectations therefore cover the labels, the
 * form and the states after each call.
 */
#include <gtest/gtest.h>

#include "config/mode_labels.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::EditorContext;

// One form setup and its six captions: the four channels first, then the two pairs, in the order
// of kModeLabelControls.
struct LabelCase {
    const char* name;
    std::array<const char*, 4> G;
    std::array<const char*, 2> P;
    // Boxes that make a channel a winch of its own. They give it a caption even when its text is
    // empty.
    std::array<bool, 4> alone;
    // Boxes that make a pair of channels one winch. The pair then takes a winch number and its
    // channels are called Канал.
    std::array<bool, 2> paired;
    bool spreader;
    bool storedPair1; // some stored mode pairs channels 1 and 2
    EditorProgram program;
    std::array<const char*, 6> labels;
};

// A filled field without a box is only a Канал, or Суммарно for a pair. Winch numbers depend on
// how the winches before them are grouped, which most of the rows below explore.
TEST(ModeLabels, LabelsFollowTheBoxesAndTexts) {
    constexpr auto ws = EditorProgram::Workstation;
    constexpr auto st = EditorProgram::ServiceTool;
    // With pair 1 as winch 1, channels 3 and 4 become winches 2 and 3. Pair 2 as one winch is
    // number 3 after two separate winches, but number 2 when channel 2 is not a winch of its own.
    // With the spreader box set, both pairs are called winch 1.
    const LabelCase cases[] = {
        {"all empty",
         {"", "0", "0,0", " 0,0 "},
         {"", "0"},
         {},
         {},
         false,
         false,
         ws,
         {"", "", "", "", "", ""}},
        {"filled, unused channels",
         {"1", "2", "3", "4"},
         {"5", "6"},
         {},
         {},
         false,
         false,
         ws,
         {"Канал 1", "Канал 2", "Канал 3", "Канал 4", "Суммарно", "Суммарно"}},
        {"channels as winches",
         {"1", "2", "3", "4"},
         {"0", "0"},
         {true, true, true, true},
         {},
         false,
         false,
         ws,
         {"Лебёдка 1", "Лебёдка 2", "Лебёдка 3", "Лебёдка 4", "", ""}},
        {"an own winch needs no text",
         {"", "", "", ""},
         {"", ""},
         {true, false, false, false},
         {},
         false,
         false,
         ws,
         {"Лебёдка 1", "", "", "", "", ""}},
        {"pair 1 as one winch renumbers 3 and 4",
         {"5", "5", "3", "4"},
         {"10", "0"},
         {false, false, true, true},
         {true, false},
         false,
         false,
         ws,
         {"Канал 1", "Канал 2", "Лебёдка 2", "Лебёдка 3", "Лебёдка 1", ""}},
        {"pair 2 as one winch",
         {"1", "2", "3", "3"},
         {"0", "6"},
         {true, true, false, false},
         {false, true},
         false,
         false,
         ws,
         {"Лебёдка 1", "Лебёдка 2", "Канал 3", "Канал 4", "", "Лебёдка 3"}},
        {"pair 2 as one winch, a channel of pair 1 not own",
         {"1", "2", "3", "3"},
         {"0", "6"},
         {true, false, false, false},
         {false, true},
         false,
         false,
         ws,
         {"Лебёдка 1", "Канал 2", "Канал 3", "Канал 4", "", "Лебёдка 2"}},
        {"both pairs",
         {"5", "5", "4", "4"},
         {"10", "8"},
         {},
         {true, true},
         false,
         false,
         ws,
         {"Канал 1", "Канал 2", "Канал 3", "Канал 4", "Лебёдка 1", "Лебёдка 2"}},
        {"spreader with one winch",
         {"5", "5", "4", "4"},
         {"10", "8"},
         {},
         {true, true},
         true,
         false,
         ws,
         {"Канал 1", "Канал 2", "Канал 3", "Канал 4", "Лебёдка 1", "Лебёдка 1"}},
        {"a stored pair renumbers in the workstation",
         {"0", "0", "3", "0"},
         {"0", "0"},
         {false, false, true, false},
         {},
         false,
         true,
         ws,
         {"", "", "Лебёдка 2", "", "", ""}},
        {"the service tool ignores stored pairs",
         {"0", "0", "3", "0"},
         {"0", "0"},
         {false, false, true, false},
         {},
         false,
         true,
         st,
         {"", "", "Лебёдка 3", "", "", ""}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeForm f;
        f.eGruz1 = c.G[0];
        f.eGruz2 = c.G[1];
        f.eGruz3 = c.G[2];
        f.eGruz4 = c.G[3];
        f.eGruzL1 = c.P[0];
        f.eGruzL2 = c.P[1];
        f.chbChannel1 = c.alone[0];
        f.chbChannel2 = c.alone[1];
        f.chbChannel3 = c.alone[2];
        f.chbChannel4 = c.alone[3];
        f.cnbLeb1 = c.paired[0];
        f.cnbLeb2 = c.paired[1];
        f.chbSpreder = c.spreader;
        ModeEditorContext context = EditorContext(c.program, 2);
        // Only the entry of mode 4 is set, so a pair in a single stored mode is enough to renumber
        // channel 3 from 3 to 2 in the workstation, even with this form's own pair box clear.
        context.storedPairs.pair1[3] = c.storedPair1;
        ModeControlStates states;
        // The form is passed to be changed: the checks below read its texts after the call, while
        // the table still has the texts from before.
        const ModeLabels labels = RefreshModeLabels(f, states, context);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(labels.L[i], c.labels[i]) << kModeLabelControls[i];

        // A blank channel gets "0,0" and is disabled; a blank pair gets "0,0".
        const std::array<const std::string*, 4> texts = {&f.eGruz1, &f.eGruz2, &f.eGruz3,
                                                         &f.eGruz4};
        for (std::size_t i = 0; i < 4; ++i) {
            // An empty caption is the sign of a blank channel, one with neither a capacity nor a
            // box. The winch without a text has a caption, so it stays enabled and its empty text
            // is not filled in.
            const bool blank = std::string(c.labels[i]).empty();
            EXPECT_EQ(states.eGruzEnabled[i], !blank) << i;
            EXPECT_EQ(*texts[i], blank ? std::string("0,0") : std::string(c.G[i])) << i;
        }
        // Restricted to pairs that are not one winch and have an entirely empty text; a pair given
        // as "0" is not compared here.
        if (!c.paired[0] && std::string(c.P[0]).empty()) {
            EXPECT_EQ(f.eGruzL1, "0,0");
        }
    }
}

// Zero is recognised by value and not by its spelling, so "0.00" counts as blank and is rewritten
// with one decimal and the point of the English locale.
TEST(ModeLabels, TheZeroTextFollowsTheLocale) {
    ModeForm f;
    f.eGruz1 = "0.00";
    ModeEditorContext context = EditorContext();
    context.locale = test::kEnglishLocale;
    ModeControlStates states;
    EXPECT_EQ(RefreshModeLabels(f, states, context).L[0], "");
    EXPECT_EQ(f.eGruz1, "0.0");
    EXPECT_FALSE(states.eGruzEnabled[0]);
}

// Types 1, 2, 3, 4 and 6 enable the weighing list and keep its selection. Types 5, 7 and 8 reset
// it to 0 and disable it. With 0 or -1 the list stays as it was.
TEST(ModeLabels, TheWorkstationRefreshAlsoSetsTheSpreaderBoxAndWeighingList) {
    struct Case {
        int equipment;
        int bruttoBefore;
        bool enabledBefore;
        int bruttoAfter;
        bool enabledAfter;
    };
    const Case cases[] = {
        {1, 1, false, 1, true},  {2, 1, false, 1, true},   {3, 1, false, 1, true},
        {4, 1, false, 1, true},  {6, 1, false, 1, true},   {5, 1, true, 0, false},
        {7, 1, true, 0, false},  {8, 1, true, 0, false},   {0, 1, true, 1, true},
        {0, 1, false, 1, false}, {-1, 1, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipment);
        ModeForm f;
        f.chbEquipment = c.equipment;
        f.cbBrutto = c.bruttoBefore;
        ModeControlStates states;
        states.cbBruttoEnabled = c.enabledBefore;
        // Starts the box at the wrong visibility, so the check passes only if the refresh sets it
        // for type 6 and clears it for the others.
        states.chbSprederVisible = c.equipment != 6;
        RefreshModeLabels(f, states, EditorContext());
        EXPECT_EQ(f.cbBrutto, c.bruttoAfter);
        EXPECT_EQ(states.cbBruttoEnabled, c.enabledAfter);
        EXPECT_EQ(states.chbSprederVisible, c.equipment == 6);

        // The service tool's refresh leaves both alone.
        ModeForm tool;
        // A new form is needed because the first refresh may already have reset the list selection
        // in f.
        tool.chbEquipment = c.equipment;
        tool.cbBrutto = c.bruttoBefore;
        ModeControlStates toolStates;
        toolStates.cbBruttoEnabled = c.enabledBefore;
        toolStates.chbSprederVisible = false;
        RefreshModeLabels(tool, toolStates, EditorContext(EditorProgram::ServiceTool));
        EXPECT_EQ(tool.cbBrutto, c.bruttoBefore);
        EXPECT_EQ(toolStates.cbBruttoEnabled, c.enabledBefore);
        // Stays false even for the spreader: in the service tool it is ShowMode that makes this
        // box visible, not the refresh.
        EXPECT_FALSE(toolStates.chbSprederVisible);
    }
}

} // namespace
} // namespace kovl
