#pragma once
// A channel cannot work on its own and be part of its pair working as one winch at once: the
// clicks on the four channel boxes and the two pair boxes keep that so.

#include <string_view>

#include "config/mode_form.h"

namespace kovl {

enum class ModeBox { Channel1, Channel2, Channel3, Channel4, Pair1, Pair2 };

// The box of a control name (chbChannel1..4, cnbLeb1, cnbLeb2); false for any other name.
bool ModeBoxOf(std::string_view controlName, ModeBox& box);

// Called after a click has set the box's new state in `form`; changes the other boxes, or
// takes the click back (the workstation refuses to make a channel of a pair its own winch
// while another stored mode works that pair as one winch).
void ClickModeBox(ModeForm& form, ModeBox box, const ModeEditorContext& context);

} // namespace kovl
