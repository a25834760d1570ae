/*
 * Checks what a click on one of the six channel boxes does to the other five. Each case fills a
 * ModeForm, turns the control's name into a ModeBox with ModeBoxOf, runs ClickModeBox and compares
 * all six boxes. The context passed along carries the program, the edited mode and the pairs
 * stored in the other modes. Channels 1 and 2 form pair 1, channels 3 and 4 pair 2, and a channel
 * excludes its own pair. The workstation adds two rules that the service tool lacks: chbFunSwitch
 * freezes pair 1, and a pair stored in another mode refuses its channels.
 */
#include <gtest/gtest.h>

#include "config/channel_boxes.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::EditorContext;

// Boxes in the order chbChannel1..4, cnbLeb1, cnbLeb2.
using Boxes = std::array<bool, 6>;

Boxes BoxesOf(const ModeForm& f) {
    return {f.chbChannel1, f.chbChannel2, f.chbChannel3, f.chbChannel4, f.cnbLeb1, f.cnbLeb2};
}

// The inverse of BoxesOf. The indices must keep the same order in both, or the cases would compare
// the wrong boxes.
void PutBoxes(ModeForm& f, const Boxes& b) {
    f.chbChannel1 = b[0];
    f.chbChannel2 = b[1];
    f.chbChannel3 = b[2];
    f.chbChannel4 = b[3];
    f.cnbLeb1 = b[4];
    f.cnbLeb2 = b[5];
}

// A click is described by the form as it stands after the control has toggled but before the rules
// have run.
struct ClickCase {
    const char* name;
    EditorProgram program;
    Boxes before; // the clicked box already holds its new state
    // The control's name, which must be one that ModeBoxOf knows.
    const char* clicked;
    bool modeSwitch;                 // chbFunSwitch
    std::array<bool, 4> storedPair1; // flags A bit 5 of the stored modes 1..4
    // Counted from 1, whereas storedPair1 is indexed from 0: entry 2 belongs to mode 3.
    int editedMode;
    Boxes after;
};

TEST(ChannelBoxes, AChannelIsEitherItsOwnWinchOrPartOfItsPair) {
    constexpr auto ws = EditorProgram::Workstation;
    constexpr auto st = EditorProgram::ServiceTool;
    // The refusal cases belong together. With pair 1 stored in mode 3, checking channel 2 in mode
    // 1 is undone. It stands if mode 3 itself is being edited. It also stands if cnbLeb1 is
    // checked on the form, and then it clears that box in the usual way.
    const ClickCase cases[] = {
        {"channel 1 clears pair 1",
         st,
         {1, 0, 0, 0, 1, 1},
         "chbChannel1",
         false,
         {},
         1,
         {1, 0, 0, 0, 0, 1}},
        {"channel 4 clears pair 2",
         st,
         {0, 0, 0, 1, 1, 1},
         "chbChannel4",
         false,
         {},
         1,
         {0, 0, 0, 1, 1, 0}},
        {"pair 1 clears channels 1 and 2",
         st,
         {1, 1, 1, 1, 1, 0},
         "cnbLeb1",
         false,
         {},
         1,
         {0, 0, 1, 1, 1, 0}},
        {"pair 2 clears channels 3 and 4",
         ws,
         {1, 1, 1, 1, 0, 1},
         "cnbLeb2",
         false,
         {},
         1,
         {1, 1, 0, 0, 0, 1}},
        {"unchecking changes nothing else",
         st,
         {0, 1, 0, 0, 1, 0},
         "chbChannel1",
         false,
         {},
         1,
         {0, 1, 0, 0, 1, 0}},
        {"workstation: the mode switch freezes pair 1",
         ws,
         {1, 0, 0, 0, 1, 0},
         "chbChannel1",
         true,
         {},
         1,
         {1, 0, 0, 0, 1, 0}},
        {"workstation: the mode switch freezes cnbLeb1",
         ws,
         {1, 1, 0, 0, 1, 0},
         "cnbLeb1",
         true,
         {},
         1,
         {1, 1, 0, 0, 1, 0}},
        {"workstation: the mode switch leaves pair 2 alone",
         ws,
         {0, 0, 1, 0, 0, 1},
         "chbChannel3",
         true,
         {},
         1,
         {0, 0, 1, 0, 0, 0}},
        {"service tool: no mode switch rule",
         st,
         {1, 0, 0, 0, 1, 0},
         "chbChannel1",
         true,
         {},
         1,
         {1, 0, 0, 0, 0, 0}},
        {"workstation: another stored mode pairs 1 and 2",
         ws,
         {0, 1, 0, 0, 0, 0},
         "chbChannel2",
         false,
         {false, false, true, false},
         1,
         {0, 0, 0, 0, 0, 0}},
        {"workstation: unless the pair box is checked here",
         ws,
         {0, 1, 0, 0, 1, 0},
         "chbChannel2",
         false,
         {false, false, true, false},
         1,
         {0, 1, 0, 0, 0, 0}},
        {"workstation: unless the edited mode is the paired one",
         ws,
         {0, 1, 0, 0, 0, 0},
         "chbChannel2",
         false,
         {false, false, true, false},
         3,
         {0, 1, 0, 0, 0, 0}},
        {"workstation: the mode switch does not lift the refusal",
         ws,
         {1, 0, 0, 0, 0, 0},
         "chbChannel1",
         true,
         {true, true, false, false},
         4,
         {0, 0, 0, 0, 0, 0}},
        {"workstation: a stored pair 1 does not refuse channel 3",
         ws,
         {0, 0, 1, 0, 0, 0},
         "chbChannel3",
         false,
         {true, true, true, true},
         1,
         {0, 0, 1, 0, 0, 0}},
        {"service tool: stored pairs do not refuse",
         st,
         {0, 1, 0, 0, 0, 0},
         "chbChannel2",
         false,
         {false, false, true, false},
         1,
         {0, 1, 0, 0, 0, 0}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so nothing carries over from the one before.
        ModeForm f;
        PutBoxes(f, c.before);
        f.chbFunSwitch = c.modeSwitch;
        ModeEditorContext context = EditorContext(c.program, c.editedMode);
        context.storedPairs.pair1 = c.storedPair1;
        ModeBox box{};
        // A mistyped name in the table stops the test here instead of clicking whatever box{}
        // happens to stand for.
        ASSERT_TRUE(ModeBoxOf(c.clicked, box));
        ClickModeBox(f, box, context);
        // All six are compared, so a box that changes without cause fails the case as well.
        EXPECT_EQ(BoxesOf(f), c.after);
    }
}

TEST(ChannelBoxes, AStoredPairTwoRefusesChannelsThreeAndFour) {
    ModeForm f;
    f.chbChannel4 = true;
    ModeEditorContext context = EditorContext(EditorProgram::Workstation, 1);
    // Entry 1 is stored mode 2, while mode 1 is being edited: the pair belongs to another mode, so
    // the click on channel 4 is taken back.
    context.storedPairs.pair2[1] = true;
    ClickModeBox(f, ModeBox::Channel4, context);
    EXPECT_FALSE(f.chbChannel4);
}

// chbFunSwitch is a box of the same form but not a channel or pair box. The result tells whether
// box was found, so box is to be read only after true.
TEST(ChannelBoxes, OnlyTheSixBoxesHaveABox) {
    ModeBox box{};
    EXPECT_FALSE(ModeBoxOf("chbFunSwitch", box));
    EXPECT_FALSE(ModeBoxOf("", box));
    EXPECT_TRUE(ModeBoxOf("cnbLeb2", box));
    EXPECT_EQ(box, ModeBox::Pair2);
}

} // namespace
} // namespace kovl
