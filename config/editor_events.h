#pragma once
// The test-monitor labels the editors send, per program, so that both programs' forms send
// the same texts.

#include <string>
#include <string_view>

#include "config/channel_boxes.h"
#include "config/editor_program.h"

namespace kovl {

// A mode shown (workstation, on every show) or its tab changed (service tool).
inline std::string ModeShownEvent(EditorProgram program, int tabIndex) {
    std::string label = program == EditorProgram::Workstation ? "TC1Change" : "WiFiRegim ";
    label += std::to_string(tabIndex);
    return label;
}

// "Применить" of the mode editor.
inline std::string_view ModeAppliedEvent(EditorProgram program) {
    return program == EditorProgram::Workstation ? "RegSet" : "WiFiRegSet";
}

// The workstation's choice of a load-handling device.
inline constexpr std::string_view kEquipmentChangedEvent = "chbEquipmentChange";

// "По умолчанию" of the port settings.
inline std::string_view PortDefaultsEvent(EditorProgram program) {
    return program == EditorProgram::Workstation ? "FilterDef" : "WiFiFilterDef";
}

// The service tool's clicks on the channel boxes ("Chanel4" on mouse release over the box);
// empty for the pair boxes, which send nothing.
inline std::string_view ChannelBoxEvent(ModeBox box) {
    switch (box) {
    case ModeBox::Channel1:
        return "Chanel1";
    case ModeBox::Channel2:
        return "Chanel2";
    case ModeBox::Channel3:
        return "Chanel3";
    case ModeBox::Channel4:
        return "Chanel4";
    case ModeBox::Pair1:
    case ModeBox::Pair2:
        break;
    }
    return {};
}

// A click on "Совместная работа лебёдок" (both programs send it).
inline constexpr std::string_view kJointWinchesEvent = "AllWork";

} // namespace kovl
