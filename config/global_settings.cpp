/*
 * Keeps the two output boxes exclusive while the form is edited, and copies the form into the
 * caller's page buffer on apply. The apply runs in two phases: everything that can refuse comes
 * first (buffer size, tonnage texts, interval step), then the writes, so a refusal leaves the page
 * untouched. The form is read only there: limiting and trimming affect what the page receives, not
 * what the controls show.
 */
#include "config/global_settings.h"

#include <array>
#include <string>

#include "config/number_text.h"
#include "config/port_settings.h"
#include "config/settings_write.h"
#include "model/text_field.h"
#include "model/text_trim.h"

namespace kovl {
namespace {

using namespace options_offsets;

constexpr std::uint8_t kBindingBits = 0x1F; // "Кран", "Леб 1".."Леб 4"

} // namespace

// Unchecking leaves the other box alone, so both outputs may be off. The apply writes both boxes
// as it finds them; the exclusion is kept here and in the twin below.
void ClickRs232Output(SettingsForm& form) {
    if (form.cbRS232)
        form.cbModBusRTU = false;
}

void ClickModbusRtuOutput(SettingsForm& form) {
    if (form.cbModBusRTU)
        form.cbRS232 = false;
}

SettingsApplyResult ApplyGlobalSettings(const SettingsForm& f, EditorProgram program,
                                        const LocaleFormat& locale, MutableBytes p) {
    // Has to precede the loop below, which already reads stored floats at fixed offsets.
    if (p.size() < kOptionsBlockSize)
        return SettingsRefused("Буфер страницы настроек короче блока настроек", {});
    // Every text is read before anything is written.
    std::array<float, kMechanismCount> weights{};
    std::array<float, kMechanismCount> capacities{};
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        // The stored value is handed over with the text, so it must be read before the write loop
        // replaces it at the same offset.
        const Outcome<float> weight = ReadTonnesText(
            f.vesMeh[i], ReadF32(p, kMechanismWeights + 4 * i), kCapacityDecimals, locale);
        // The first bad text ends the apply, weight before capacity within a mechanism; the result
        // names that control.
        if (!weight)
            return SettingsRefused(weight.message(), kSettingsArrayControls.vesMeh[i]);
        weights[i] = weight.value();
        const Outcome<float> capacity = ReadTonnesText(
            f.gruzMeh[i], ReadF32(p, kMechanismCapacities + 4 * i), kCapacityDecimals, locale);
        if (!capacity)
            return SettingsRefused(capacity.message(), kSettingsArrayControls.gruzMeh[i]);
        capacities[i] = capacity.value();
    }
    if (f.seComInterval % kIntervalStepMs != 0)
        return SettingsRefused(kIntervalStepMessage, "seComInterval");
    const bool workstation = program == EditorProgram::Workstation;

    for (std::size_t i = 0; i < kMechanismCount; ++i)
        WriteTextField(p, kMechanismNames + kMechanismNameWidth * i, kMechanismNameWidth,
                       TrimSpaceAndControls(f.NameMeh[i]));
    if (workstation)
        WriteU16(
            p, kPollInterval,
            static_cast<std::uint16_t>(LimitedSpin(f, &SettingsForm::Interval_Oprosa, program)));

    WriteSpeedByte(p, kRs232, {f.cbRS232, f.BoundRate});
    // Read, changed and written back because bit 2 belongs to the I/O page's apply. With 0x14
    // stored and all three boxes checked, the byte becomes 0x1F.
    std::uint8_t switches = ReadU8(p, kGlobalSwitches);
    switches = WithBit(switches, 3, f.cbModBus);
    switches = WithBit(switches, 0, f.CheckMehanizm);
    switches = WithBit(switches, 1, f.chbCheckLebs);
    WriteU8(p, kGlobalSwitches, switches);

    WriteSpeedByte(p, kModbusRtu, {f.cbModBusRTU, f.BoundRate_RTU});
    WriteU8(p, kModbusRtuAddress,
            static_cast<std::uint8_t>(LimitedSpin(f, &SettingsForm::RTU_Addr, program)));

    // Built from zero, since the form owns all eight bits: mechanisms in 0..3, winches in 4..7.
    // Only bMeh[0] and sCheckLeb[1] set gives 0x21.
    std::uint8_t supervision = 0;
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        supervision = WithBit(supervision, static_cast<int>(i), f.bMeh[i]);
        supervision = WithBit(supervision, static_cast<int>(i) + 4, f.sCheckLeb[i]);
    }
    WriteU8(p, kSupervision, supervision);

    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        WriteF32(p, kMechanismWeights + 4 * i, weights[i]);
        WriteF32(p, kMechanismCapacities + 4 * i, capacities[i]);
    }
    WriteU8(p, kTransmitInterval,
            IntervalMsToByte(LimitedSpin(f, &SettingsForm::seComInterval, program)));
    WriteListByte(p, kRs232Protocol, f.rgCOMProtokol, kRs232ProtocolLabels.size());

    if (workstation)
        WriteFilterSettings(f, program, p);

    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        // The upper three bits survive: 0xE3 stored with only boxes 0 and 2 checked becomes 0xE5.
        std::uint8_t binding = ReadU8(p, kMechanismBindings + i) & ~kBindingBits;
        for (std::size_t j = 0; j < kMechanismBindingCount; ++j)
            binding = WithBit(binding, static_cast<int>(j), f.MCfg[i][j]);
        WriteU8(p, kMechanismBindings + i, binding);
    }

    SettingsApplyResult result;
    if (workstation)
        result.message = "Применено!";
    return result;
}

} // namespace kovl
