#pragma once
// "Применить" of the global settings: mechanism supervision and names, winch supervision, the
// RS-232 and ModBus outputs (and, in the workstation, the polling interval, the preliminary
// stop and the filters).

#include "analysis/format.h"
#include "config/settings_form.h"
#include "config/settings_result.h"
#include "model/bytes.h"

namespace kovl {

// "Вывод информации по RS-232" and "Вывод информации по ModBus RTU" exclude each other: after
// a click has set one box, checking it unchecks the other.
void ClickRs232Output(SettingsForm& form);
void ClickModbusRtuOutput(SettingsForm& form);

// Writes the fields of the global settings into page 5, each in place: the four names (trimmed,
// code page 1251, at most 8 bytes, zero-padded), offsets 33 and 107 from their switch and speed,
// 35 bits 0, 1 and 3, 34, the mechanism weights and capacities, 105 (interval ÷ 100), 106, 108
// and the bindings 68..71. The workstation also writes the polling interval (31) and 72, 109,
// 110 from the port controls, and confirms with "Применено!"; the service tool leaves those to
// its port settings apply and shows nothing. Bits that no control owns (bits 6 and 7 of the
// speed bytes, bits 5..7 of the bindings, bits 2 and 4..7 of 35) keep their values. A tonnage
// that is not a non-negative number refuses the apply and nothing is written.
SettingsApplyResult ApplyGlobalSettings(const SettingsForm& form, EditorProgram program,
                                        const LocaleFormat& locale, MutableBytes page5);

} // namespace kovl
