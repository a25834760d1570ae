#pragma once
// Choosing the load-handling device resets the mode editor to that device's preset: the
// workstation's full preset (capacities, switches, relay control, thresholds, which switches
// stay changeable), the service tool's thresholds only. Presets change the controls only; the
// record is written by the next successful apply.

#include <optional>
#include <string_view>

#include "analysis/format.h"
#include "config/mode_form.h"
#include "model/bytes.h"

namespace kovl {

// The question the workstation asks after resetting the form (an input box).
inline constexpr std::string_view kDeviceWeightPromptTitle = "Ввод значения";
inline constexpr std::string_view kDeviceWeightPrompt =
    "Введите вес основного грузозахватного органа в тоннах";
inline constexpr std::string_view kDeviceWeightProposal = "0";

// The workstation clears the edited mode's "in use" flag (flags A bit 7) in the stored page at
// once: the mode counts as not in use until it is applied again, even if the edit is dropped.
void ClearModeInUse(MutableBytes modePage);

// Workstation, after a user's choice of `equipment` (0..8) in chbEquipment: capacities and the
// winch 1 device weight "0", channel and pair boxes clear, the base switches and thresholds,
// then the device weight answer (`weightAnswer`, nullopt when the box was cancelled: "0"; its
// "." and "," become the locale's separator) with the four weight fields editable, then the
// device's own preset. A value outside 0..8 gets the base only.
void ChooseEquipmentWorkstation(ModeForm& form, ModeControlStates& states, int equipment,
                                std::optional<std::string_view> weightAnswer,
                                const LocaleFormat& locale);

// Service tool: the base thresholds with the skew thresholds at 30, and the single-winch
// spreader box shown only for the spreader (6); nothing else changes and nothing is asked.
void ChooseEquipmentServiceTool(ModeForm& form, ModeControlStates& states, int equipment);

// Workstation, on every label refresh: the weighing mode list is changeable for devices 1, 2,
// 3, 4 and 6, fixed at "Миди" for 5, 7 and 8, and left as it is for 0 or no device.
void RefreshWeighingModeList(ModeForm& form, ModeControlStates& states);

} // namespace kovl
