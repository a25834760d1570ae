#pragma once
// "Применить" and "По умолчанию" of the interface port settings: the RS-232/RS-485 and LIN
// output ports, the two filters and the preliminary stop duration.

#include <string_view>

#include "config/settings_form.h"
#include "config/settings_result.h"
#include "model/bytes.h"

namespace kovl {

inline constexpr std::string_view kPortsAcceptedMessage = "           Принято!        ";

// Writes 72, 109, 110 and both ports (interval in 100 ms steps, protocol, address, switch and
// speed) in place; the service tool also writes the polling interval (31). Bits 6 and 7 of the
// speed bytes keep their values, as does a protocol byte whose list shows no selection. The
// workstation confirms with "           Принято!        "; the service tool shows nothing.
SettingsApplyResult ApplyPortSettings(const SettingsForm& form, EditorProgram program,
                                      MutableBytes page5);

// 72, 109 and 110 in place: the preliminary stop duration and the two filters. The workstation's
// global settings apply writes them too.
void WriteFilterSettings(const SettingsForm& form, EditorProgram program, MutableBytes page5);

// "По умолчанию": primary filter 16, secondary filter 64, preliminary stop 2 s; the service
// tool also sets the polling interval to 10 ms. The controls only.
void PutPortDefaults(SettingsForm& form, EditorProgram program);

} // namespace kovl
