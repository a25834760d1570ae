/*
 * Resets a mode form to the settings of a chosen load-handling device. The workstation path works
 * in layers: zeroed capacities and boxes, base switches and thresholds, the weight answer, then
 * the device's row of kDevicePresets and its extra step, so a later layer overrides an earlier
 * one. The service tool path shares only the base thresholds. RefreshWeighingModeList works from
 * the device already in the form, and ClearModeInUse changes a stored page instead of the form.
 */
#include "config/equipment_presets.h"

#include <array>
#include <string>

#include "config/number_text.h"

namespace kovl {
namespace {

constexpr int kMidi = 0;

// A switch's state after a preset: each part unset = left as it was.
struct SwitchPreset {
    // An unset part differs from false: kOn checks a switch but keeps whether it can be changed.
    std::optional<bool> checked;
    std::optional<bool> changeable;
};
constexpr SwitchPreset kOffFixed{false, false};
constexpr SwitchPreset kOffChangeable{false, true};
constexpr SwitchPreset kOnChangeable{true, true};
constexpr SwitchPreset kOn{true, std::nullopt};
constexpr SwitchPreset kUnchanged{};

enum class Extra { None, Grab, Spreader, Bar };

struct DevicePreset {
    std::optional<int> relayControl; // unset: unchanged
    SwitchPreset skew;               // chbFuncPerekos
    SwitchPreset prelimStop;         // chbFuncPrevStop
    SwitchPreset autoCorrection;     // chbFuncAutoCor
    SwitchPreset slackSound;         // cbSound
    bool weighingChangeable;         // cbBrutto, always "Миди"
    // Selects the steps that the other columns cannot express, such as thresholds and pair boxes.
    Extra extra;
};

// Indexed by the equipment number, so the row order must not change. Rows 4 and 5 differ only in
// whether the weighing mode can be changed, rows 7 and 8 only in the extra step.
constexpr std::array<DevicePreset, 9> kDevicePresets = {{
    {std::nullopt, kOffFixed, kOn, kOffChangeable, kUnchanged, false, Extra::None},      // 0
    {0, kOffFixed, kOnChangeable, kOffChangeable, kOffChangeable, true, Extra::None},    // 1
    {0, kOffFixed, kOffChangeable, kOffFixed, kOnChangeable, true, Extra::Grab},         // 2
    {0, kOffFixed, kOffFixed, kOffFixed, kOnChangeable, true, Extra::Grab},              // 3
    {1, kOffChangeable, kOnChangeable, kOffFixed, kOffChangeable, true, Extra::None},    // 4
    {1, kOffChangeable, kOnChangeable, kOffFixed, kOffChangeable, false, Extra::None},   // 5
    {1, kOnChangeable, kOnChangeable, kOffFixed, kOffChangeable, true, Extra::Spreader}, // 6
    {0, kOffFixed, kOnChangeable, kOffFixed, kOffChangeable, false, Extra::None},        // 7
    {0, kOffFixed, kOnChangeable, kOffFixed, kOffChangeable, false, Extra::Bar},         // 8
}};

// Writes just the parts the preset holds, so kUnchanged leaves both flags as they were.
void Put(const SwitchPreset& preset, bool& checked, bool& enabled) {
    if (preset.checked)
        checked = *preset.checked;
    if (preset.changeable)
        enabled = *preset.changeable;
}

void SetSlackStops(ModeForm& f, int value) {
    f.StopUnload1 = f.StopUnload2 = f.StopUnload3 = f.StopUnload4 = value;
}

// The thresholds every preset starts from.
void PutBaseThresholds(ModeForm& f) {
    f.PrevStop = 90;
    f.Stop = 110;
    f.StopMax = 120;
    f.UpEnable = 90;
    f.LowSpeed1 = f.LowSpeed2 = f.LowSpeed3 = f.LowSpeed4 = 90;
    f.PerIndFix = 80;
    f.DopPorog = 50;
    f.PsSound = 95;
    f.Perekos = 0;
    f.Perekos2 = 0;
    SetSlackStops(f, -4);
    f.CycleStart = 6;
    f.CycleEnd = 5;
    f.NullDown = -4;
    f.NullUp = 5;
}

} // namespace

void ClearModeInUse(MutableBytes modePage) {
    constexpr std::size_t kFlagsA = 51;
    // A page of 51 bytes or fewer has no such byte and is left alone. The other seven bits stay:
    // 0x85 becomes 0x05.
    if (modePage.size() > kFlagsA)
        modePage[kFlagsA] = WithBit(modePage[kFlagsA], 7, false);
}

void ChooseEquipmentWorkstation(ModeForm& f, ModeControlStates& states, int equipment,
                                std::optional<std::string_view> weightAnswer,
                                const LocaleFormat& locale) {
    for (std::string* text : {&f.eSumGruz, &f.eGruz1, &f.eGruz2, &f.eGruz3, &f.eGruz4, &f.eGruzL1,
                              &f.eGruzL2, &f.Edit1})
        text->assign(1, '0'); // assigning the literal trips a GCC 12 -Wrestrict false positive
    f.chbChannel1 = f.chbChannel2 = f.chbChannel3 = f.chbChannel4 = false;
    f.cnbLeb1 = f.cnbLeb2 = false;

    Put(kOffFixed, f.chbFuncPerekos, states.chbFuncPerekosEnabled);
    // Sets the check but not whether it can be changed; that comes from the device's row, and row
    // 0 leaves it as it was.
    f.chbFuncPrevStop = true;
    Put(kOffFixed, f.chbFuncAutoCor, states.chbFuncAutoCorEnabled);
    // No device row covers this switch, so the state set here is final.
    Put(kOnChangeable, f.chbFuncIndFix, states.chbFuncIndFixEnabled);
    f.cbBrutto = kMidi;
    states.cbBruttoEnabled = false;
    states.EditEnabled[0] = false;
    PutBaseThresholds(f);

    f.Edit1 = weightAnswer ? WithLocaleDecimalSeparator(*weightAnswer, locale)
                           : std::string(kDeviceWeightProposal);
    states.EditEnabled = {true, true, true, true};

    // The base is already in place here; an unlisted number also leaves chbEquipment at its former
    // value.
    if (equipment < 0 || equipment >= static_cast<int>(kDevicePresets.size()))
        return;
    f.chbEquipment = equipment;
    const DevicePreset& preset = kDevicePresets[static_cast<std::size_t>(equipment)];
    // Row 0 has no value here, so device 0 keeps the relay control the form had.
    if (preset.relayControl)
        f.cbRelayCnt = *preset.relayControl;
    Put(preset.skew, f.chbFuncPerekos, states.chbFuncPerekosEnabled);
    Put(preset.prelimStop, f.chbFuncPrevStop, states.chbFuncPrevStopEnabled);
    Put(preset.autoCorrection, f.chbFuncAutoCor, states.chbFuncAutoCorEnabled);
    Put(preset.slackSound, f.cbSound, states.cbSoundEnabled);
    f.cbBrutto = kMidi;
    states.cbBruttoEnabled = preset.weighingChangeable;
    switch (preset.extra) {
    case Extra::None:
        break;
    case Extra::Grab:
        // Devices 2 and 3: the slack stops go from the base -4 to 5 and the cycle limits from 6
        // and 5 to 12 and 10, while the two Null values equal the base.
        SetSlackStops(f, 5);
        f.CycleStart = 12;
        f.CycleEnd = 10;
        f.NullDown = -4;
        f.NullUp = 5;
        break;
    case Extra::Spreader:
        f.cnbLeb1 = f.cnbLeb2 = true; // the pairs as winches: no channel works on its own
        f.chbChannel1 = f.chbChannel2 = f.chbChannel3 = f.chbChannel4 = false;
        // Device 6 is the one whose row checks chbFuncPerekos, so its skew thresholds replace the
        // base 0.
        f.Perekos = 30;
        f.Perekos2 = 30;
        break;
    case Extra::Bar:
        // Replaces the base 90, and the slack stops go from -4 to 0.
        f.PrevStop = 50;
        SetSlackStops(f, 0);
        break;
    }
}

void ChooseEquipmentServiceTool(ModeForm& f, ModeControlStates& states, int equipment) {
    f.chbEquipment = equipment;
    states.chbSprederVisible = equipment == 6;
    PutBaseThresholds(f);
    // Must follow the base thresholds, which set both skew values to 0.
    f.Perekos = 30;
    f.Perekos2 = 30;
}

// The cases agree with the weighingChangeable column for devices 1 to 8, so a change there needs
// one here too. Only the fixed devices reset the selection; for the others a refresh keeps the
// user's choice.
void RefreshWeighingModeList(ModeForm& f, ModeControlStates& states) {
    switch (f.chbEquipment) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        states.cbBruttoEnabled = true;
        break;
    case 5:
    case 7:
    case 8:
        states.cbBruttoEnabled = false;
        f.cbBrutto = kMidi;
        break;
    default:
        break;
    }
}

} // namespace kovl
