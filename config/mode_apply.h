#pragma once
// "Применить" of the mode editor: the checks in their fixed order, the load-handling device
// step, the derived values, and writing every field back into the mode page.

#include <string>
#include <string_view>
#include <vector>

#include "config/mode_form.h"
#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

// Which rule refused an apply: 1..13 are the capacity checks in their order.
inline constexpr int kDeviceWeightCheck = 14; // the traverse or spreader is heavier than R
inline constexpr int kNumberTextCheck = 15;   // a tonnage text is not a non-negative number
inline constexpr int kShortPageCheck = 16;    // the buffer cannot hold a mode record

inline constexpr std::string_view kModeAppliedMessage = "Режим сконфигурирован!";

struct ModeApplyResult {
    Status status = Success(); // InvalidInput carrying the first message when refused
    // Shown in order, each in an error box with one OK button; on success the one
    // confirmation. The refusal of the device step has two messages.
    std::vector<std::string> messages;
    std::string_view focus; // object name of the control to focus after a refusal
    int check = 0;          // the refusing rule, 0 when written

    bool ok() const { return status.ok(); }
};

// Validates the form for the mode whose page is `modePage` (bytes 0..90 are the record) and,
// when every check passes, writes the record there; bytes 91..527 and the flag bits that no
// control owns keep their values. A refused apply changes neither the page nor the form; in
// the workstation it disables the weighing mode list until the next label refresh.
// On success the form shows the thresholds the device step derived. `shiftHeld`: Shift was
// down when "Применить" was pressed, which keeps the cycle and zero thresholds as typed.
ModeApplyResult ApplyMode(ModeForm& form, ModeControlStates& states,
                          const ModeEditorContext& context, bool shiftHeld, MutableBytes modePage);

} // namespace kovl
