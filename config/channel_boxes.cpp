#include "config/channel_boxes.h"

#include <array>
#include <cstddef>

namespace kovl {
namespace {

bool& BoxOf(ModeForm& f, ModeBox box) {
    switch (box) {
    case ModeBox::Channel1:
        return f.chbChannel1;
    case ModeBox::Channel2:
        return f.chbChannel2;
    case ModeBox::Channel3:
        return f.chbChannel3;
    case ModeBox::Channel4:
        return f.chbChannel4;
    case ModeBox::Pair1:
        return f.cnbLeb1;
    case ModeBox::Pair2:
        break;
    }
    return f.cnbLeb2;
}

} // namespace

bool ModeBoxOf(std::string_view name, ModeBox& box) {
    // Same order as ModeBox, because the index is cast to it: "cnbLeb1" at 4 gives Pair1.
    constexpr std::array<std::string_view, 6> kNames = {"chbChannel1", "chbChannel2", "chbChannel3",
                                                        "chbChannel4", "cnbLeb1",     "cnbLeb2"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            box = static_cast<ModeBox>(i);
            return true;
        }
    return false;
}

void ClickModeBox(ModeForm& f, ModeBox box, const ModeEditorContext& context) {
    if (!BoxOf(f, box))
        return; // unchecking changes nothing else
    const bool workstation = context.program == EditorProgram::Workstation;
    const bool firstPair =
        box == ModeBox::Channel1 || box == ModeBox::Channel2 || box == ModeBox::Pair1;
    const bool pairClicked = box == ModeBox::Pair1 || box == ModeBox::Pair2;

    // A channel another stored mode works as part of its pair cannot be its own winch here,
    // unless this mode pairs it too; the mode switch does not lift that.
    bool& pairBox = firstPair ? f.cnbLeb1 : f.cnbLeb2;
    if (workstation && !pairClicked) {
        const auto& stored = firstPair ? context.storedPairs.pair1 : context.storedPairs.pair2;
        const std::size_t edited = static_cast<std::size_t>(context.editedMode - 1);
        const bool editedIsPaired = edited < stored.size() && stored[edited];
        const bool pairedElsewhere =
            firstPair ? context.storedPairs.AnyPair1() : context.storedPairs.AnyPair2();
        if (pairedElsewhere && !pairBox && !editedIsPaired) {
            BoxOf(f, box) = false;
            return;
        }
    }
    // The mode switch keeps channels 1, 2 and their pair box as they are clicked.
    if (workstation && firstPair && f.chbFunSwitch)
        return;

    if (box == ModeBox::Pair1) {
        f.chbChannel1 = false;
        f.chbChannel2 = false;
        return;
    }
    if (box == ModeBox::Pair2) {
        f.chbChannel3 = false;
        f.chbChannel4 = false;
        return;
    }
    pairBox = false;
}

} // namespace kovl
