/*
 * Translates between a mode record and the values of the editor's controls. The spin table ties
 * each control to a form field and to a range per program, and its rows line up with SpinFields,
 * so percentages move in both directions by index. TonnesOf gives the tonnages in a similar fixed
 * order. ShowMode builds a complete form from a record and then sets the control states that
 * follow from it, while StoredPairsOf scans a whole image for the pair flags of its modes.
 */
#include "config/mode_form.h"

#include <algorithm>

#include "config/number_text.h"
#include "model/recorder_image.h"

namespace kovl {
namespace {

constexpr SpinRange kLimit{0, 125};
constexpr SpinRange kSlack{-100, 100};
constexpr SpinRange kSkew{0, 100};
// 128, which the range of the original editor allowed, does not fit the signed byte: it would
// be stored as -128 and shown as 0 the next time.
constexpr SpinRange kCycleWorkstation{0, 127};
constexpr SpinRange kCycleServiceTool{0, 70};
constexpr SpinRange kDrift{-100, 100};
constexpr SpinRange kSigned{-125, 125};

// The record's percentage fields in offset order, 30..50.
std::array<std::int8_t*, kModeSpinCount> SpinFields(ModeRecord& r) {
    // The pointers refer into the record passed in and are valid only while it lives. Their order
    // is shared with kModeSpinControls; moving an entry in one alone would store a threshold in
    // another control's field.
    return {&r.prelimStop,        &r.stopMeanLoad,      &r.stopPeakLoad,      &r.liftEnable,
            &r.speedReduction[0], &r.speedReduction[1], &r.speedReduction[2], &r.speedReduction[3],
            &r.slackStop[0],      &r.slackStop[1],      &r.slackStop[2],      &r.slackStop[3],
            &r.centreShift,       &r.skewStop,          &r.cycleStart,        &r.cycleEnd,
            &r.zeroDriftDown,     &r.zeroDriftUp,       &r.loweringLoad,      &r.extraThreshold,
            &r.soundThreshold};
}

} // namespace

// Each row ends with the workstation range followed by the service tool range. They differ only
// for CycleStart, CycleEnd and PsSound.
const std::array<ModeSpinControl, kModeSpinCount> kModeSpinControls = {{
    {"PrevStop", &ModeForm::PrevStop, kLimit, kLimit},
    {"Stop", &ModeForm::Stop, kLimit, kLimit},
    {"StopMax", &ModeForm::StopMax, kLimit, kLimit},
    {"UpEnable", &ModeForm::UpEnable, kLimit, kLimit},
    {"LowSpeed1", &ModeForm::LowSpeed1, kLimit, kLimit},
    {"LowSpeed2", &ModeForm::LowSpeed2, kLimit, kLimit},
    {"LowSpeed3", &ModeForm::LowSpeed3, kLimit, kLimit},
    {"LowSpeed4", &ModeForm::LowSpeed4, kLimit, kLimit},
    {"StopUnload1", &ModeForm::StopUnload1, kSlack, kSlack},
    {"StopUnload2", &ModeForm::StopUnload2, kSlack, kSlack},
    {"StopUnload3", &ModeForm::StopUnload3, kSlack, kSlack},
    {"StopUnload4", &ModeForm::StopUnload4, kSlack, kSlack},
    {"Perekos", &ModeForm::Perekos, kSkew, kSkew},
    {"Perekos2", &ModeForm::Perekos2, kSkew, kSkew},
    {"CycleStart", &ModeForm::CycleStart, kCycleWorkstation, kCycleServiceTool},
    {"CycleEnd", &ModeForm::CycleEnd, kCycleWorkstation, kCycleServiceTool},
    {"NullDown", &ModeForm::NullDown, kDrift, kDrift},
    {"NullUp", &ModeForm::NullUp, kDrift, kDrift},
    {"PerIndFix", &ModeForm::PerIndFix, kLimit, kLimit},
    {"DopPorog", &ModeForm::DopPorog, kSigned, kSigned},
    {"PsSound", &ModeForm::PsSound, kSigned, kLimit},
}};

// Needs the exact object name and returns null when there is none, so callers must test the
// result.
const ModeSpinControl* FindModeSpin(std::string_view name) {
    for (const ModeSpinControl& control : kModeSpinControls)
        if (control.name == name)
            return &control;
    return nullptr;
}

SpinRange SpinRangeOf(int ModeForm::*value, EditorProgram program) {
    return SpinRangeIn(kModeSpinControls, value, program);
}

std::array<int, kModeSpinCount> SpinValuesOf(const ModeRecord& record) {
    // SpinFields hands out writable pointers, which a const record cannot give, so the values are
    // read through a copy.
    ModeRecord copy = record;
    std::array<int, kModeSpinCount> values{};
    const auto fields = SpinFields(copy);
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        values[i] = *fields[i];
    return values;
}

void PutSpinValues(const std::array<int, kModeSpinCount>& values, ModeRecord& record) {
    const auto fields = SpinFields(record);
    // Saturates at the signed byte range instead of wrapping: 200 becomes 127, not -56. This is
    // wider than most control ranges, so callers apply those beforehand.
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        *fields[i] = static_cast<std::int8_t>(std::clamp(values[i], -128, 127));
}

std::array<float, kModeTextControls.size()> TonnesOf(const ModeRecord& r) {
    // Crane, four channels, two pairs, four device weights: the order of kModeTextControls, on
    // which ApplyMode relies when it indexes 0 to 10.
    return {r.craneCapacity,        r.channelCapacities[0], r.channelCapacities[1],
            r.channelCapacities[2], r.channelCapacities[3], r.pairCapacities[0],
            r.pairCapacities[1],    r.deviceWeights[0],     r.deviceWeights[1],
            r.deviceWeights[2],     r.deviceWeights[3]};
}

bool StoredModePairs::AnyPair1() const {
    return std::find(pair1.begin(), pair1.end(), true) != pair1.end();
}
bool StoredModePairs::AnyPair2() const {
    return std::find(pair2.begin(), pair2.end(), true) != pair2.end();
}

StoredModePairs StoredPairsOf(ConstBytes image) {
    StoredModePairs pairs;
    for (int mode = 1; mode <= kModeCount; ++mode) {
        const std::size_t offset = PageOffset(ModePage(mode));
        // In a short image, a mode whose record does not fit is skipped and its pair entries keep
        // their initial values.
        if (!FitsIn(image, offset, kModeRecordSize))
            continue;
        const ModeRecord record = DecodeModeRecord(image.subspan(offset, kModeRecordSize));
        pairs.pair1[static_cast<std::size_t>(mode - 1)] = record.flagsA.winch1IsPair;
        pairs.pair2[static_cast<std::size_t>(mode - 1)] = record.flagsA.winch2IsPair;
    }
    return pairs;
}

ModeForm ShowMode(const ModeRecord& r, const ModeEditorContext& context,
                  ModeControlStates& states) {
    const LocaleFormat& locale = context.locale;
    ModeForm f;
    f.chbEquipment = ListSelection(r.equipmentType, kEquipmentLabels.size());
    f.cbRelayCnt = ListSelection(r.relayControl, kRelayControlLabels.size());
    f.cbBrutto = ListSelection(r.weighingMode, kWeighingModeLabels.size());

    f.chbFuncPerekos = r.flagsA.skewControl;
    f.chbFuncPrevStop = r.flagsA.prelimStop;
    f.chbFuncAutoCor = r.flagsA.autoCorrection;
    f.cbSound = r.flagsA.slackSound;
    f.cnbLeb1 = r.flagsA.winch1IsPair;
    f.cnbLeb2 = r.flagsA.winch2IsPair;
    f.chbFuncAllWork = r.flagsB.jointWinches;
    f.TokModul = r.flagsB.currentModules;
    f.chbFuncIndFix = r.flagsB.holdMaxLoad;
    f.BipPower = r.flagsB.noAlarmAtPowerOn;
    f.BVS = r.flagsB.inputBlock;
    // If both bits are stored, the per-channel one wins, and applying the form then clears the
    // other.
    f.GTok = r.flagsB.currentPerChannel ? 1 : (r.flagsB.currentPerCrane ? 2 : 0);
    f.DopIndic = r.flagsC.extraIndicators;
    f.GInd = r.flagsC.indicatorsShowChannels ? 1 : 0;
    f.GBVS = r.flagsC.inputBlockExternal ? 1 : 0;
    f.chbSpreder = r.flagsC.spreaderSingleWinch;
    f.chbFunSwitch = r.flagsC.modeSwitch;
    f.chbUnload_Inv = r.flagsC.invertSlackRelay;
    f.chbLowSpeed_Inv = r.flagsC.invertSpeedRelay;
    f.chbChannel1 = r.channelAlone[0] != 0;
    f.chbChannel2 = r.channelAlone[1] != 0;
    f.chbChannel3 = r.channelAlone[2] != 0;
    f.chbChannel4 = r.channelAlone[3] != 0;

    const std::array<int, kModeSpinCount> spins = SpinValuesOf(r);
    // Values are limited for display, so a cycle start stored as 90 appears as 70 in the service
    // tool, and applying the form writes 70.
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        f.*kModeSpinControls[i].value = kModeSpinControls[i].Range(context.program).Limit(spins[i]);

    const auto tonnes = TonnesOf(r);
    for (std::size_t i = 0; i < tonnes.size(); ++i)
        f.*kModeTextControls[i].text =
            FormatTonnes(tonnes[i], kModeTextControls[i].decimals, locale);

    // Has to follow the flag assignments above, since it reads three of them from the form.
    RefreshDependentChoices(f, states);
    // Each program sets only its own states; the others keep what the caller passed in. In the
    // workstation this also derives the weighing mode list's state anew after a refused apply has
    // disabled it.
    if (context.program == EditorProgram::Workstation) {
        states.EditEnabled = {true, true, true, true};
        states.cbBruttoEnabled = f.chbEquipment == 4 || f.chbEquipment == 6;
    } else {
        states.chbSprederVisible = f.chbEquipment == 6;
    }
    return f;
}

// Changes only whether the dependent groups can be used. Their selections stay in the form, and
// RecordOf still writes them while a group is disabled.
void RefreshDependentChoices(const ModeForm& form, ModeControlStates& states) {
    states.GIndEnabled = form.DopIndic;
    states.GTokEnabled = form.TokModul;
    states.GBVSEnabled = form.BVS;
}

} // namespace kovl
