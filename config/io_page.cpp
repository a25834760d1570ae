/*
 * Moves input and output selections between the options block and an editable form. Showing
 * decodes the page into a fresh form; choosing, clearing and restoring defaults change the form
 * alone, and applying writes it back. Opening a list decodes the page again, which drops an
 * unapplied choice in that one row. Duplicate input functions are cleared both when the user picks
 * one and again on applying, since defaults and reopened lists bypass the first step.
 */
#include "config/io_page.h"

#include <algorithm>

namespace kovl {
namespace {

using namespace options_offsets;

// Zero-based, so the four slack outputs are out9 to out12.
constexpr std::size_t kFirstSlackOutput = 8; // "Запрет по слабине Л1"
constexpr std::size_t kSlackOutputCount = 4;
constexpr int kExternalBlockBit = 2;

bool IsListedFunction(int code) {
    return code >= 0 && code < static_cast<int>(kInputFunctionNames.size());
}

// The decoder reads a negative code as 0 already; a code beyond the list shows no selection.
int ShownInput(int code) {
    // The -1 matters when applying: the byte is then skipped and the unknown code survives,
    // whereas 0 would overwrite it.
    return IsListedFunction(code) ? code : -1;
}

} // namespace

IoForm ShowIoPage(ConstBytes page5) {
    const OptionsRecord stored = DecodeOptionsBlock(page5);
    IoForm form;
    form.chbBVS = stored.externalInputBlock;
    for (std::size_t i = 0; i < kInputCount; ++i)
        form.In[i] = ShownInput(stored.inputs[i]);
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
        form.out[f] = DecodeOutput(stored.outputs[f]);
    return form;
}

std::string_view OutputText(int selection) {
    if (selection < 0 || selection >= static_cast<int>(kRelayOutputNames.size()))
        return {};
    return kRelayOutputNames[static_cast<std::size_t>(selection)];
}

void ChooseInput(IoForm& form, std::size_t input, int function) {
    if (input >= kInputCount)
        return;
    form.In[input] = function;
    // Several inputs may be unused at once. Going on with -1 would also turn other inputs without
    // a selection into 0, and applying would then overwrite their unknown codes.
    if (function <= 0)
        return;
    for (std::size_t j = 0; j < kInputCount; ++j)
        if (j != input && form.In[j] == function)
            form.In[j] = 0;
}

void ChooseOutput(IoForm& form, std::size_t function, int relay) {
    if (function >= kOutputFunctionCount)
        return;
    form.out[function] = relay;
    if (relay < 0)
        return;
    // The rule works one way. Choosing relay 2 for function 0 takes it from slack output 9, but
    // choosing relay 2 for slack output 9 leaves function 0 driving it too.
    for (std::size_t s = kFirstSlackOutput; s < kFirstSlackOutput + kSlackOutputCount; ++s)
        if (s != function && form.out[s] == relay)
            form.out[s] = -1;
}

void OpenInputList(IoForm& form, std::size_t input, ConstBytes page5) {
    if (input < kInputCount && form.In[input] >= 0)
        form.In[input] = ShowIoPage(page5).In[input];
}

void OpenOutputList(IoForm& form, std::size_t function, ConstBytes page5) {
    if (function < kOutputFunctionCount)
        form.out[function] = ShowIoPage(page5).out[function];
}

void ClearInput(IoForm& form, std::size_t input, bool shiftHeld) {
    if (shiftHeld)
        form.In.fill(0);
    else if (input < kInputCount)
        form.In[input] = 0;
}

void ClearOutput(IoForm& form, std::size_t function, bool shiftHeld) {
    if (shiftHeld)
        form.out.fill(-1);
    else if (function < kOutputFunctionCount)
        form.out[function] = -1;
}

void SetExternalInputBlock(IoForm& form, bool checked) {
    form.chbBVS = checked;
    if (checked)
        std::fill(form.In.begin() + kExternalInputsFirst, form.In.end(), 0);
}

void PutInputDefaults(IoForm& form) {
    // The defaults are laid over an empty record, so nothing stored in the page affects them.
    const OptionsRecord defaults = ApplyInputDefaults({});
    for (std::size_t i = 0; i < kInputCount; ++i)
        form.In[i] = defaults.inputs[i];
}

void PutOutputDefaults(IoForm& form) {
    const OptionsRecord defaults = ApplyOutputDefaults({});
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
        form.out[f] = DecodeOutput(defaults.outputs[f]);
}

void ResolveDuplicateInputs(IoForm& form) {
    // Only real functions clash; inputs without a selection keep their unknown codes.
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (form.In[i] <= 0)
            continue;
        // Starting at 0 is harmless, because a lower input with the same function would already
        // have cleared this one. Codes 5, 3, 5 become 5, 3, 0.
        for (std::size_t j = 0; j < kInputCount; ++j)
            if (j != i && form.In[j] == form.In[i])
                form.In[j] = 0;
    }
}

SettingsApplyResult ApplyIoPage(IoForm& form, EditorProgram program, MutableBytes page5) {
    // Checked before duplicates are resolved, so a refusal leaves the form as it was too.
    if (page5.size() < kOptionsBlockSize)
        return SettingsRefused("Буфер страницы настроек короче блока настроек", {});
    ResolveDuplicateInputs(form);
    // The byte is read first because its other bits belong to switches that this page does not
    // show.
    WriteU8(page5, kGlobalSwitches,
            WithBit(ReadU8(page5, kGlobalSwitches), kExternalBlockBit, form.chbBVS));
    // Zero counts as listed, so a cleared input is written. A negative stored code is shown as 0
    // and is therefore replaced by 0 here.
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (IsListedFunction(form.In[i]))
            WriteI8(page5, kInputs + i, static_cast<std::int8_t>(form.In[i]));
    // Outputs have no skip like the inputs: a stored mask with several bits set was shown as one
    // relay, and that selection is what gets written.
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
        WriteU8(page5, kOutputs + f, EncodeOutput(form.out[f]));
    SettingsApplyResult result;
    if (program == EditorProgram::Workstation)
        result.message = std::string(kAppliedMessage);
    return result;
}

} // namespace kovl
