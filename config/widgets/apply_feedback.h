#pragma once
// What an editor form shows after an apply: the message through the prompt and, after a
// refusal, the focus on the field at fault.

#include <string_view>

#include "config/settings_result.h"

class QWidget;

namespace kovl {

// The control of `form` named `name` takes the focus, a text field with its text selected;
// an empty or unknown name changes nothing.
void FocusRefusedField(QWidget* form, std::string_view name);

// The message of a settings apply (the refusal or the confirmation), then the focus.
void ShowSettingsResult(QWidget* form, const SettingsApplyResult& result);

} // namespace kovl
