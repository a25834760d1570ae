/*
 * Pins the event texts each editor program sends: the workstation appends the mode number
 * directly, as in TC1Change2, while the service tool puts a space before it.
 */
#include <gtest/gtest.h>

#include "config/editor_events.h"

namespace kovl {
namespace {

TEST(EditorEvents, EachProgramSendsItsOwnLabels) {
    EXPECT_EQ(ModeShownEvent(EditorProgram::Workstation, 2), "TC1Change2");
    EXPECT_EQ(ModeShownEvent(EditorProgram::ServiceTool, 0), "WiFiRegim 0");
    EXPECT_EQ(ModeAppliedEvent(EditorProgram::Workstation), "RegSet");
    EXPECT_EQ(ModeAppliedEvent(EditorProgram::ServiceTool), "WiFiRegSet");
    EXPECT_EQ(PortDefaultsEvent(EditorProgram::Workstation), "FilterDef");
    EXPECT_EQ(PortDefaultsEvent(EditorProgram::ServiceTool), "WiFiFilterDef");
    EXPECT_EQ(ChannelBoxEvent(ModeBox::Channel1), "Chanel1");
    EXPECT_EQ(ChannelBoxEvent(ModeBox::Channel4), "Chanel4");
    // Boxes of paired channels have no event, so the text is empty.
    EXPECT_EQ(ChannelBoxEvent(ModeBox::Pair1), "");
}

} // namespace
} // namespace kovl
