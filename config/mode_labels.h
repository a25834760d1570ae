#pragma once
// The channel and winch labels beside the capacity fields, refreshed twice a second while the
// mode page is visible, and the capacity fields they enable.

#include <array>
#include <string>
#include <string_view>

#include "config/mode_form.h"

namespace kovl {

inline constexpr std::array<std::string_view, 6> kModeLabelControls = {"L1", "L2", "L3",
                                                                       "L4", "L5", "L6"};

struct ModeLabels {
    std::array<std::string, 6> L; // L1..L6; an empty text shows a blank label

    bool operator==(const ModeLabels&) const = default;
};

// Recomputes L1..L6 from the boxes and the capacity texts. A channel whose label is blank gets
// the zero capacity text and its field is disabled (states.eGruzEnabled), otherwise enabled; a
// pair whose label is blank gets the zero text. In the workstation a pair also counts as paired
// when a stored mode pairs it, the single-winch spreader box is visible only for equipment 6,
// and the weighing mode list follows the equipment (RefreshWeighingModeList).
ModeLabels RefreshModeLabels(ModeForm& form, ModeControlStates& states,
                             const ModeEditorContext& context);

} // namespace kovl
