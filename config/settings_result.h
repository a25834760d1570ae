#pragma once
// What an apply of the settings pages reports.

#include <string>
#include <string_view>
#include <utility>

#include "model/outcome.h"

namespace kovl {

struct SettingsApplyResult {
    Status status = Success(); // InvalidInput with `message` when refused
    // The text to show: the refusal, or the confirmation the program shows after an apply
    // (empty when it shows none).
    std::string message;
    std::string_view focus; // object name of the control to focus after a refusal

    bool ok() const { return status.ok(); }
};

inline SettingsApplyResult SettingsRefused(std::string message, std::string_view focus) {
    SettingsApplyResult result;
    result.status = Failure{FailureKind::InvalidInput, message};
    result.message = std::move(message);
    result.focus = focus;
    return result;
}

} // namespace kovl
