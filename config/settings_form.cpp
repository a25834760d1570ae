/*
 * Turns the bytes of the options block into control values of a SettingsForm. Each Show function
 * decodes the whole block but overwrites only the fields of its own page, so the rest of the form
 * keeps what it held. The form is input as well as output: its present speed selections go into
 * the decoder as the fallback. Numbers pass through the range that the spin table gives for the
 * field and the program, and protocols through the length of their label list.
 */
#include "config/settings_form.h"

#include "config/number_text.h"

namespace kovl {
namespace {

SpinRange RangeOf(int SettingsForm::*value, EditorProgram program) {
    return SpinRangeIn(kSettingsSpinControls, value, program);
}

// The speed selections a speed byte without a speed bit keeps.
OptionsRecord ShownSpeeds(const SettingsForm& f) {
    // Only the four switch and speed pairs are filled in; the rest of the record keeps its
    // defaults.
    OptionsRecord shown;
    shown.rs232 = {f.cbRS232, f.BoundRate};
    shown.modbusRtu = {f.cbModBusRTU, f.BoundRate_RTU};
    shown.comPort.speed = {f.*kComPortControls.on, f.*kComPortControls.speed};
    shown.linPort.speed = {f.*kLinPortControls.on, f.*kLinPortControls.speed};
    return shown;
}

// The member pointers in `c` choose the controls, so COM and LIN share one path. The speed index
// is taken over without a limit here, unlike the interval, protocol and address.
void ShowPort(const PortSettings& port, const PortControls& c, EditorProgram program,
              SettingsForm& f) {
    f.*c.on = port.speed.on;
    f.*c.speed = port.speed.speedIndex;
    // With the range 100 to 5000 ms, a stored interval of 0 is shown as 100.
    f.*c.interval = RangeOf(c.interval, program).Limit(port.intervalMs);
    f.*c.protocol = ListSelection(port.protocol, kPortProtocolLabels.size());
    f.*c.address = RangeOf(c.address, program).Limit(port.address);
}

} // namespace

int LimitedSpin(const SettingsForm& form, int SettingsForm::*value, EditorProgram program) {
    return RangeOf(value, program).Limit(form.*value);
}

SettingsForm InitialSettingsForm(const LocaleFormat& locale) {
    SettingsForm form;
    const std::string zero = ZeroCapacityText(locale);
    // The tonnage fields are text, so without this they would start empty instead of as a zero in
    // the user's number format.
    form.vesMeh.fill(zero);
    form.gruzMeh.fill(zero);
    return form;
}

void ShowGlobalSettings(ConstBytes p, EditorProgram program, const LocaleFormat& locale,
                        SettingsForm& f) {
    // The fallback speeds must be read from the form before the assignments below replace them.
    const OptionsRecord o = DecodeOptionsBlock(p, ShownSpeeds(f));
    // The program matters here: a stored 20000 is shown as 10000 in the workstation and as 20000
    // in the service tool.
    f.Interval_Oprosa = RangeOf(&SettingsForm::Interval_Oprosa, program).Limit(o.pollIntervalMs);
    f.CheckMehanizm = o.mechanismControl;
    f.chbCheckLebs = o.winchControl;
    f.cbModBus = o.modbusInLin;
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        f.bMeh[i] = o.mechanismSupervised[i];
        f.sCheckLeb[i] = o.winchSupervised[i];
        f.vesMeh[i] = FormatTonnes(o.mechanismWeights[i], kCapacityDecimals, locale);
        f.gruzMeh[i] = FormatTonnes(o.mechanismCapacities[i], kCapacityDecimals, locale);
        f.NameMeh[i] = o.mechanismNames[i];
        for (std::size_t j = 0; j < kMechanismBindingCount; ++j)
            f.MCfg[i][j] = GetBit(o.mechanismBindings[i], static_cast<int>(j));
    }
    f.cbRS232 = o.rs232.on;
    f.BoundRate = o.rs232.speedIndex;
    f.seComInterval = RangeOf(&SettingsForm::seComInterval, program).Limit(o.transmitIntervalMs);
    f.rgCOMProtokol = ListSelection(o.rs232Protocol, kRs232ProtocolLabels.size());
    f.cbModBusRTU = o.modbusRtu.on;
    f.BoundRate_RTU = o.modbusRtu.speedIndex;
    f.RTU_Addr = RangeOf(&SettingsForm::RTU_Addr, program).Limit(o.modbusRtuAddress);
}

void ShowPortSettings(ConstBytes p, EditorProgram program, SettingsForm& f) {
    const OptionsRecord o = DecodeOptionsBlock(p, ShownSpeeds(f));
    f.sePredvarTime = RangeOf(&SettingsForm::sePredvarTime, program).Limit(o.prelimStopSeconds);
    f.FirstFiltr = RangeOf(&SettingsForm::FirstFiltr, program).Limit(o.primaryFilter);
    f.SecondFiltr = RangeOf(&SettingsForm::SecondFiltr, program).Limit(o.secondaryFilter);
    ShowPort(o.comPort, kComPortControls, program, f);
    ShowPort(o.linPort, kLinPortControls, program, f);
    if (program == EditorProgram::ServiceTool)
        f.Interval_Oprosa =
            RangeOf(&SettingsForm::Interval_Oprosa, program).Limit(o.pollIntervalMs);
}

} // namespace kovl
