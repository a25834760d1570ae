/*
 * Builds the inputs of the editor tests. HookForm supplies a complete form, FormWith replaces its
 * capacities and boxes, and Apply runs ApplyMode on it with a Russian-locale context. Form and
 * page go in by reference, so a test inspects both after the call.
 */
#pragma once
// Shared pieces of the editor rule tests: locales, contexts, a valid mode form, random pages.

#include <array>
#include <cstdint>
#include <random>

#include "config/mode_apply.h"
#include "config/mode_form.h"
#include "model/recorder_image.h"

namespace kovl::test {

// Relies on the default members of LocaleFormat; changing those changes what the tests using this
// locale expect.
inline const LocaleFormat kRussianLocale{};
inline const LocaleFormat kEnglishLocale{".", ",", "MM/dd/yyyy"};

inline ModeEditorContext EditorContext(EditorProgram program = EditorProgram::Workstation,
                                       int editedMode = 1) {
    ModeEditorContext context;
    context.program = program;
    context.locale = kRussianLocale;
    context.editedMode = editedMode;
    return context;
}

// A hook on a 10 t crane: channels 1 and 2 as one winch of 10 t, channel 3 a 2 t winch of its
// own. Every check passes.
inline ModeForm HookForm() {
    ModeForm f;
    f.chbEquipment = 1;
    f.cbRelayCnt = 0;
    f.cbBrutto = 0;
    f.eSumGruz = "10,0";
    // Channels 1 and 2 carry 5 t each, which adds up to the 10 t of their pair in eGruzL1.
    f.eGruz1 = "5,0";
    f.eGruz2 = "5,0";
    f.eGruz3 = "2,0";
    f.eGruz4 = "0,0";
    f.eGruzL1 = "10,0";
    f.eGruzL2 = "0,0";
    f.cnbLeb1 = true;
    f.chbChannel3 = true;
    f.Edit1 = "0,35";
    f.Edit2 = "0,00";
    f.Edit3 = "0,12";
    f.Edit4 = "0,00";
    // From here to PsSound the values equal those ChooseEquipmentServiceTool is expected to set,
    // so a test of that reset must move them first.
    f.PrevStop = 90;
    f.Stop = 110;
    f.StopMax = 120;
    f.UpEnable = 90;
    f.LowSpeed1 = f.LowSpeed2 = f.LowSpeed3 = f.LowSpeed4 = 90;
    f.StopUnload1 = f.StopUnload2 = f.StopUnload3 = f.StopUnload4 = -4;
    f.Perekos = 30;
    f.Perekos2 = 30;
    f.CycleStart = 6;
    f.CycleEnd = 5;
    f.NullDown = -4;
    f.NullUp = 5;
    f.PerIndFix = 80;
    f.DopPorog = 50;
    f.PsSound = 95;
    f.chbFuncPrevStop = true;
    return f;
}

using PageBytes = std::array<std::uint8_t, kPageSize>;

constexpr std::array<bool, 4> kNone4{};
constexpr std::array<bool, 2> kNone2{};

// The capacity configuration of a case: crane, channels, pairs, and the boxes.
struct Capacities {
    const char* C;
    std::array<const char*, 4> G;
    std::array<const char*, 2> P;
    std::array<bool, 4> alone;
    std::array<bool, 2> paired;
};

// Weights, thresholds and switches stay as HookForm set them.
inline ModeForm FormWith(const Capacities& c) {
    ModeForm f = HookForm();
    f.eSumGruz = c.C;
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
    return f;
}

inline ModeApplyResult Apply(ModeForm& form, PageBytes& page,
                             EditorProgram program = EditorProgram::Workstation,
                             bool shift = false) {
    // The control states are local and lost on return; a test that checks them has to call
    // ApplyMode itself.
    ModeControlStates states;
    return ApplyMode(form, states, EditorContext(program), shift, page);
}

inline PageBytes RandomPage(std::mt19937& random) {
    PageBytes page;
    // Drawn as int and narrowed below, because the standard does not allow an 8-bit type for this
    // distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : page)
        b = static_cast<std::uint8_t>(byte(random));
    return page;
}

} // namespace kovl::test
