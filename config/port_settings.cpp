/*
 * Encodes the filter, stop and port controls of a settings form into the options block in place.
 * ApplyPortSettings finishes its checks before the first write, so a refused apply leaves the page
 * as it was. It then writes the filters through WriteFilterSettings and runs WritePort once per
 * port, with a PortControls table choosing the form fields and the offset. PutPortDefaults changes
 * only the form; its values reach the page with a later apply.
 */
#include "config/port_settings.h"

#include <string>

#include "config/settings_write.h"

namespace kovl {
namespace {

using namespace options_offsets;

// The four bytes of a port: interval, protocol, address, switch and speed.
void WritePort(const SettingsForm& f, const PortControls& c, EditorProgram program,
               MutableBytes p) {
    const std::size_t offset = c.offset;
    WriteU8(p, offset, IntervalMsToByte(LimitedSpin(f, c.interval, program)));
    WriteListByte(p, offset + 1, f.*c.protocol, kPortProtocolLabels.size());
    WriteU8(p, offset + 2, static_cast<std::uint8_t>(LimitedSpin(f, c.address, program)));
    WriteSpeedByte(p, offset + 3, {f.*c.on, f.*c.speed});
}

} // namespace

void WriteFilterSettings(const SettingsForm& f, EditorProgram program, MutableBytes p) {
    WriteU8(p, kPrelimStop,
            static_cast<std::uint8_t>(LimitedSpin(f, &SettingsForm::sePredvarTime, program)));
    WriteU8(p, kPrimaryFilter,
            static_cast<std::uint8_t>(LimitedSpin(f, &SettingsForm::FirstFiltr, program)));
    WriteU8(p, kSecondaryFilter,
            static_cast<std::uint8_t>(LimitedSpin(f, &SettingsForm::SecondFiltr, program)));
}

SettingsApplyResult ApplyPortSettings(const SettingsForm& f, EditorProgram program,
                                      MutableBytes p) {
    // The writes below go to fixed offsets inside the block, so a shorter buffer is turned away
    // first.
    if (p.size() < kOptionsBlockSize)
        return SettingsRefused("Буфер страницы настроек короче блока настроек", {});
    // The step test uses the interval as the form holds it: with steps of 100 ms, 300 leaves no
    // remainder and passes, while 250 leaves 50 and is refused under the field's name.
    if (f.COMInterval % kIntervalStepMs != 0)
        return SettingsRefused(kIntervalStepMessage, "COMInterval");
    if (f.LINInterval % kIntervalStepMs != 0)
        return SettingsRefused(kIntervalStepMessage, "LINInterval");
    WriteFilterSettings(f, program, p);
    WritePort(f, kComPortControls, program, p);
    WritePort(f, kLinPortControls, program, p);

    SettingsApplyResult result;
    // The polling interval is a two-byte field; for the workstation these bytes stay as they were
    // in the page.
    if (program == EditorProgram::ServiceTool)
        WriteU16(
            p, kPollInterval,
            static_cast<std::uint16_t>(LimitedSpin(f, &SettingsForm::Interval_Oprosa, program)));
    else
        result.message = std::string(kPortsAcceptedMessage);
    return result;
}

void PutPortDefaults(SettingsForm& form, EditorProgram program) {
    form.FirstFiltr = 16;
    form.SecondFiltr = 64;
    form.sePredvarTime = 2;
    if (program == EditorProgram::ServiceTool)
        form.Interval_Oprosa = 10;
}

} // namespace kovl
