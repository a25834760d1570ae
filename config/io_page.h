#pragma once
// The I/O port configuration page: the function of each of the 16 discrete inputs and the
// relay output of each of the 15 output functions (page 5 offsets 0..30 and bit 2 of 35).

#include <array>
#include <string_view>

#include "config/editor_program.h"
#include "config/settings_result.h"
#include "model/bytes.h"
#include "model/options_block.h"

namespace kovl {

inline constexpr std::string_view kAppliedMessage = "Применено!";

// Selections: an input holds its function code (kInputFunctionNames), an output the relay
// index (0 = "Out 1", kRelayOutputNames); -1 is no selection.
struct IoForm {
    std::array<int, kInputCount> In{};           // In1..In16
    std::array<int, kOutputFunctionCount> out{}; // out1..out15, in kOutputFunctionNames order
    bool chbBVS = false; // "Использовать внешний БВС": In9..In16 shown

    bool operator==(const IoForm&) const = default;
};

// Object names and captions, for the forms.
inline constexpr std::array<std::string_view, kInputCount> kInputControls = {
    "In1", "In2",  "In3",  "In4",  "In5",  "In6",  "In7",  "In8",
    "In9", "In10", "In11", "In12", "In13", "In14", "In15", "In16"};
inline constexpr std::array<std::string_view, kInputCount> kInputCaptions = {
    "Вход ПМ IN1",  "Вход ПМ IN2",  "Вход ПМ IN3",  "Вход ПМ IN4",  "Вход ПМ IN5",  "Вход ПМ IN6",
    "Вход ПМ IN7",  "Вход ПМ IN8",  "Вход БВС IN1", "Вход БВС IN2", "Вход БВС IN3", "Вход БВС IN4",
    "Вход БВС IN5", "Вход БВС IN6", "Вход БВС IN7", "Вход БВС IN8"};
inline constexpr std::array<std::string_view, kOutputFunctionCount> kOutputControls = {
    "out1", "out2",  "out3",  "out4",  "out5",  "out6",  "out7", "out8",
    "out9", "out10", "out11", "out12", "out13", "out14", "out15"};
inline constexpr std::size_t kExternalInputsFirst = 8; // In9

// "Showing": the stored input code (a negative code shows item 0, a code beyond the list no
// selection) and the lowest set bit of each output mask (0 and 255 show none).
IoForm ShowIoPage(ConstBytes page5);

// The text of an output selection, as its hint shows it; empty for none.
std::string_view OutputText(int selection);

// The user picks a function for input `input` (0-based): every other input holding the same
// function falls back to "Не используется".
void ChooseInput(IoForm& form, std::size_t input, int function);
// The user picks a relay for output function `function`: any of the four slack outputs
// ("Запрет по слабине Л1".."Л4") other than this one that drives the same relay loses it.
void ChooseOutput(IoForm& form, std::size_t function, int relay);

// Opening a list shows the last applied value first: an input with a selection takes its
// stored code again, an output its stored relay.
void OpenInputList(IoForm& form, std::size_t input, ConstBytes page5);
void OpenOutputList(IoForm& form, std::size_t function, ConstBytes page5);

// Delete or Backspace: the input to "Не используется" (all 16 with Shift), the output to no
// selection (all 15 with Shift).
void ClearInput(IoForm& form, std::size_t input, bool shiftHeld);
void ClearOutput(IoForm& form, std::size_t function, bool shiftHeld);

// Checking the external input block resets In9..In16 to "Не используется"; unchecking only
// hides them.
void SetExternalInputBlock(IoForm& form, bool checked);

// "По умолчанию" of each group: the controls only.
void PutInputDefaults(IoForm& form);
void PutOutputDefaults(IoForm& form);

// Every function other than "Не используется" is kept by the lowest-numbered input that holds
// it; the others fall back to it.
void ResolveDuplicateInputs(IoForm& form);

// "Применить": resolves duplicate inputs (the form shows the result), then writes offsets
// 0..30 and bit 2 of offset 35 only. An input without a selection keeps its stored byte (a
// code this editor does not know). Refused without writing when the page is shorter than the
// options block. The workstation confirms with "Применено!"; the service tool shows nothing.
SettingsApplyResult ApplyIoPage(IoForm& form, EditorProgram program, MutableBytes page5);

} // namespace kovl
