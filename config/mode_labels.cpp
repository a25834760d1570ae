/*
 * Works out the six captions beside the capacity fields and feeds them back into the form: a blank
 * caption resets its capacity text to zero. Later steps overwrite earlier ones, so their order
 * matters: channel captions, pair captions, the reset of blanks, then the spreader captions.
 */
#include "config/mode_labels.h"

#include "config/equipment_presets.h"
#include "config/number_text.h"

namespace kovl {

ModeLabels RefreshModeLabels(ModeForm& f, ModeControlStates& states,
                             const ModeEditorContext& context) {
    const LocaleFormat& locale = context.locale;
    const bool workstation = context.program == EditorProgram::Workstation;
    // A paired winch 1 covers two channels, so the winches after it move down one number: channel
    // 3 ticked alone reads "Лебёдка 2" instead of "Лебёдка 3".
    const bool pair1Paired = f.cnbLeb1 || (workstation && context.storedPairs.AnyPair1());
    auto channel = [&](bool alone, const std::string& text, std::string_view winch,
                       std::string_view channelName) -> std::string {
        if (alone)
            return std::string(winch);
        // A text that is not a number does not count as empty, so a half-typed capacity keeps its
        // caption and is not overwritten below.
        return IsEmptyCapacityText(text, locale) ? std::string() : std::string(channelName);
    };
    auto pair = [&](const std::string& text) -> std::string {
        return IsEmptyCapacityText(text, locale) ? std::string() : std::string("Суммарно");
    };

    ModeLabels labels;
    auto& L = labels.L;
    L[0] = channel(f.chbChannel1, f.eGruz1, "Лебёдка 1", "Канал 1");
    L[1] = channel(f.chbChannel2, f.eGruz2, "Лебёдка 2", "Канал 2");
    L[2] = channel(f.chbChannel3, f.eGruz3, pair1Paired ? "Лебёдка 2" : "Лебёдка 3", "Канал 3");
    L[3] = channel(f.chbChannel4, f.eGruz4, pair1Paired ? "Лебёдка 3" : "Лебёдка 4", "Канал 4");
    // Pairing also forces both channel captions, which keeps those two fields enabled even at zero
    // capacity.
    if (f.cnbLeb1) {
        L[4] = "Лебёдка 1";
        L[0] = "Канал 1";
        L[1] = "Канал 2";
    } else {
        L[4] = pair(f.eGruzL1);
    }
    if (f.cnbLeb2) {
        // Two separate winches on channels 1 and 2 make this the third; otherwise it is numbered
        // second.
        L[5] = f.chbChannel1 && f.chbChannel2 ? "Лебёдка 3" : "Лебёдка 2";
        L[2] = "Канал 3";
        L[3] = "Канал 4";
    } else {
        L[5] = pair(f.eGruzL2);
    }

    const std::array<std::string*, 4> channelTexts = {&f.eGruz1, &f.eGruz2, &f.eGruz3, &f.eGruz4};
    for (std::size_t i = 0; i < 4; ++i) {
        const bool blank = L[i].empty();
        if (blank)
            *channelTexts[i] = ZeroCapacityText(locale);
        states.eGruzEnabled[i] = !blank;
    }
    if (L[4].empty())
        f.eGruzL1 = ZeroCapacityText(locale);
    if (L[5].empty())
        f.eGruzL2 = ZeroCapacityText(locale);
    // Set after the blanks are handled, so these captions do not spare an empty pair text from the
    // reset.
    if (f.chbSpreder) {
        L[4] = "Лебёдка 1";
        L[5] = "Лебёдка 1";
    }

    if (workstation) {
        states.chbSprederVisible = f.chbEquipment == 6;
        RefreshWeighingModeList(f, states);
    }
    return labels;
}

} // namespace kovl
