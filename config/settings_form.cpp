#include "config/settings_form.h"

#include "config/number_text.h"
#include "model/text_field.h"

namespace kovl {
namespace {

using namespace options_offsets;

SpinRange RangeOf(int SettingsForm::*value, EditorProgram program) {
    for (const SettingsSpinControl& control : kSettingsSpinControls)
        if (control.value == value)
            return control.Range(program);
    return {0, 0};
}

void ShowPort(ConstBytes page5, const PortControls& c, EditorProgram program, SettingsForm& f) {
    const std::size_t offset = c.offset;
    const SpeedSetting setting = DecodeSpeed(ReadU8(page5, offset + 3), {f.*c.on, f.*c.speed});
    f.*c.on = setting.on;
    f.*c.speed = setting.speedIndex;
    f.*c.interval = RangeOf(c.interval, program).Limit(IntervalByteToMs(ReadU8(page5, offset)));
    f.*c.protocol = ListSelection(ReadU8(page5, offset + 1), kPortProtocolLabels.size());
    f.*c.address = RangeOf(c.address, program).Limit(ReadU8(page5, offset + 2));
}

} // namespace

int LimitedSpin(const SettingsForm& form, int SettingsForm::*value, EditorProgram program) {
    return RangeOf(value, program).Limit(form.*value);
}

SettingsForm InitialSettingsForm(const LocaleFormat& locale) {
    SettingsForm form;
    const std::string zero = FormatTonnes(0.0f, kCapacityDecimals, locale);
    form.vesMeh.fill(zero);
    form.gruzMeh.fill(zero);
    return form;
}

void ShowGlobalSettings(ConstBytes p, EditorProgram program, const LocaleFormat& locale,
                        SettingsForm& f) {
    f.Interval_Oprosa =
        RangeOf(&SettingsForm::Interval_Oprosa, program).Limit(ReadU16(p, kPollInterval));
    const std::uint8_t switches = ReadU8(p, kGlobalSwitches);
    f.CheckMehanizm = GetBit(switches, 0);
    f.chbCheckLebs = GetBit(switches, 1);
    f.cbModBus = GetBit(switches, 3);
    const std::uint8_t supervision = ReadU8(p, kSupervision);
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        const int bit = static_cast<int>(i);
        f.bMeh[i] = GetBit(supervision, bit);
        f.sCheckLeb[i] = GetBit(supervision, bit + 4);
        f.vesMeh[i] =
            FormatTonnes(ReadF32(p, kMechanismWeights + 4 * i), kCapacityDecimals, locale);
        f.gruzMeh[i] =
            FormatTonnes(ReadF32(p, kMechanismCapacities + 4 * i), kCapacityDecimals, locale);
        f.NameMeh[i] =
            ReadTextField(p, kMechanismNames + kMechanismNameWidth * i, kMechanismNameWidth);
        const std::uint8_t binding = ReadU8(p, kMechanismBindings + i);
        for (std::size_t j = 0; j < kMechanismBindingCount; ++j)
            f.MCfg[i][j] = GetBit(binding, static_cast<int>(j));
    }
    const SpeedSetting rs232 = DecodeSpeed(ReadU8(p, kRs232), {f.cbRS232, f.BoundRate});
    f.cbRS232 = rs232.on;
    f.BoundRate = rs232.speedIndex;
    f.seComInterval = RangeOf(&SettingsForm::seComInterval, program)
                          .Limit(IntervalByteToMs(ReadU8(p, kTransmitInterval)));
    f.rgCOMProtokol = ListSelection(ReadU8(p, kRs232Protocol), kRs232ProtocolLabels.size());
    const SpeedSetting rtu = DecodeSpeed(ReadU8(p, kModbusRtu), {f.cbModBusRTU, f.BoundRate_RTU});
    f.cbModBusRTU = rtu.on;
    f.BoundRate_RTU = rtu.speedIndex;
    f.RTU_Addr = RangeOf(&SettingsForm::RTU_Addr, program).Limit(ReadU8(p, kModbusRtuAddress));
}

void ShowPortSettings(ConstBytes p, EditorProgram program, SettingsForm& f) {
    f.sePredvarTime = RangeOf(&SettingsForm::sePredvarTime, program).Limit(ReadU8(p, kPrelimStop));
    f.FirstFiltr = RangeOf(&SettingsForm::FirstFiltr, program).Limit(ReadU8(p, kPrimaryFilter));
    f.SecondFiltr = RangeOf(&SettingsForm::SecondFiltr, program).Limit(ReadU8(p, kSecondaryFilter));
    ShowPort(p, kComPortControls, program, f);
    ShowPort(p, kLinPortControls, program, f);
    if (program == EditorProgram::ServiceTool)
        f.Interval_Oprosa =
            RangeOf(&SettingsForm::Interval_Oprosa, program).Limit(ReadU16(p, kPollInterval));
}

} // namespace kovl
