/*
 * Checks an edited mode form and writes it into the mode page as one record. ApplyMode reads the
 * tonnage texts, passes the capacities to CheckCapacities and the device weights to
 * CheckDeviceWeight, then limits the spin values and encodes what RecordOf builds. A check stops
 * at its first violation and hands back a Refusal, which Refused turns into the caller's result.
 * The order of steps therefore decides which message the user sees, and because writing comes
 * last, a refusal cannot leave a half-changed mode.
 */
#include "config/mode_apply.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "config/number_text.h"

namespace kovl {
namespace {

constexpr std::string_view kCraneExceeded =
    "Грузоподъёмность лебёдки не может превышать грузоподъёмность крана!!!";
constexpr std::string_view kPairExceeded =
    "Грузоподъёмность канала не может превышать грузоподъёмность лебёдки!!!";
constexpr std::string_view kUsedIsZero =
    "Данные лебёдок при использовании не должны равняться нулю!";
constexpr std::string_view kChannels12 = "Неправильно задан режим! Каналы №1, №2";
constexpr std::string_view kChannel1 = "Неправильно задан режим! Канал №1";
constexpr std::string_view kChannel2 = "Неправильно задан режим! Канал №2";
constexpr std::string_view kChannels34 = "Неправильно задан режим! Каналы №3, №4";
constexpr std::string_view kChannel3 = "Неправильно задан режим! Канал №3";
constexpr std::string_view kChannel4 = "Неправильно задан режим! Канал №4";
constexpr std::string_view kChannel1or2 = "Неправильно задан режим! Канал №1 или №2";
constexpr std::string_view kChannel3or4 = "Неправильно задан режим! Канал №3 или №4";
constexpr std::string_view kTraverseTooHeavy = "Вес траверсы больше грузопобъёмности лебёдки!";
constexpr std::string_view kSpreaderTooHeavy = "Вес спредера больше грузопобъёмности лебёдки!";
constexpr std::string_view kNotSaved = "Данные не сохранены! Сконфигурируйте режим заново!";

// Positions in the equipment list, compared directly with the form's selection.
constexpr int kTraverse = 4;
constexpr int kSpreader = 6;
constexpr int kMidi = 0; // weighing mode "Миди"

// One broken rule. The message list must not be empty, because Refused takes its first entry as
// the status text.
struct Refusal {
    int check;
    std::string_view focus;
    std::vector<std::string> messages;
};

// The capacities as read: crane C, channels G1..G4, pairs P1, P2.
struct Capacities {
    float C = 0;
    std::array<float, 4> G{};
    std::array<float, 2> P{};
};

Refusal Single(int check, std::string_view focus, std::string_view message) {
    return {check, focus, {std::string(message)}};
}

// The text of kModeTextControls[index], read against the stored value.
Outcome<float> ReadText(const ModeForm& form, std::size_t index, float stored,
                        const LocaleFormat& locale) {
    const ModeTextControl& control = kModeTextControls[index];
    return ReadTonnesText(form.*control.text, stored, control.decimals, locale);
}

// Runs each rule over its channels or pairs before going on to the next, and returns the first
// violation. With a 10 t crane, a 12 t channel 1 and an 8 t pair 1, rule 1 answers although rule 2
// is broken as well.
std::optional<Refusal> CheckCapacities(const ModeForm& f, const Capacities& c) {
    const std::array<bool, 4> alone = {f.chbChannel1, f.chbChannel2, f.chbChannel3, f.chbChannel4};
    const std::array<bool, 2> paired = {f.cnbLeb1, f.cnbLeb2};
    const auto& G = c.G;
    const auto& P = c.P;
    // These offsets rely on the order of kModeTextControls: crane at 0, channels at 1 to 4, pairs
    // at 5 and 6.
    auto channel = [](std::size_t i) { return kModeTextControls[1 + i].name; };
    auto pair = [](std::size_t p) { return kModeTextControls[5 + p].name; };

    for (std::size_t i = 0; i < 4; ++i) // 1
        if (G[i] > c.C)
            return Single(1, channel(i), kCraneExceeded);
    for (std::size_t p = 0; p < 2; ++p)
        if (P[p] > c.C)
            return Single(1, pair(p), kCraneExceeded);

    for (std::size_t p = 0; p < 2; ++p) { // 2
        // Pair p owns channels 2p and 2p+1, so the second pair covers indexes 2 and 3, which are
        // channels 3 and 4.
        const std::size_t a = 2 * p, b = 2 * p + 1;
        // A pair capacity of 0 means no pair is configured, so there is nothing to compare its
        // channels with. Focus goes to the first channel of the two that is too large.
        if (P[p] > 0 && (G[a] > P[p] || G[b] > P[p]))
            return Single(2, channel(G[a] > P[p] ? a : b), kPairExceeded);
    }

    for (std::size_t i = 0; i < 4; ++i) // 3
        if (alone[i] && G[i] == 0)
            return Single(3, channel(i), kUsedIsZero);
    for (std::size_t p = 0; p < 2; ++p)
        if (paired[p] && P[p] == 0)
            return Single(3, pair(p), kUsedIsZero);

    const std::array<std::array<std::string_view, 3>, 2> missing = {
        {{kChannels12, kChannel1, kChannel2}, {kChannels34, kChannel3, kChannel4}}};
    for (std::size_t p = 0; p < 2; ++p) { // 4..9
        const std::size_t a = 2 * p, b = 2 * p + 1;
        if (P[p] == 0)
            continue;
        // Each pair takes three rule numbers: 4, 5 and 6 for the first, 7, 8 and 9 for the second.
        const int first = 4 + 3 * static_cast<int>(p);
        if (G[a] == 0 && G[b] == 0)
            return Single(first, channel(a), missing[p][0]);
        if (G[a] == 0)
            return Single(first + 1, channel(a), missing[p][1]);
        if (G[b] == 0)
            return Single(first + 2, channel(b), missing[p][2]);
    }

    // 10, 11 with a pair capacity, 12, 13 without: a configured channel must be in use.
    const std::array<std::string_view, 2> unused = {kChannel1or2, kChannel3or4};
    // Both pairs go through the first form of the rule before either meets the second, so rule 11
    // on pair 2 is reported ahead of rule 12 on pair 1.
    for (const bool withPair : {true, false}) {
        for (std::size_t p = 0; p < 2; ++p) {
            const std::size_t a = 2 * p, b = 2 * p + 1;
            // A pair in use accounts for its channels, so they need not be ticked. With a pair
            // capacity but the pair not ticked, both channels must work alone, since rules 4 to 9
            // have already made them nonzero. Without a pair capacity the pair cannot be ticked
            // here, because rule 3 would have refused it.
            const bool applies = withPair ? (P[p] != 0 && !paired[p]) : P[p] == 0;
            if (!applies)
                continue;
            const bool aUnused = G[a] != 0 && !alone[a];
            const bool bUnused = G[b] != 0 && !alone[b];
            if (aUnused || bUnused)
                return Single((withPair ? 10 : 12) + static_cast<int>(p), channel(aUnused ? a : b),
                              unused[p]);
        }
    }
    return std::nullopt;
}

// Truncated toward zero once single-precision noise is gone: 0.7 t on 10 t is 7 %, not 6 %.
int WholePercent(double share) {
    // Rounding to four decimals turns 6.9999999 into 7 before truncation, while 6.9996 stays as it
    // is and gives 6. The clamp keeps the result within the range of int.
    const double clean = std::round(std::clamp(share, -1e6, 1e6) * 10000.0) / 10000.0;
    return static_cast<int>(std::trunc(clean));
}

// The zero test avoids dividing 0 by 0, as with a weightless spreader and no capacity for pair 1.
double Share(double weight, double capacity) {
    return capacity != 0 ? weight * 100.0 / capacity : 0.0;
}

// With neither member set, the device step passed and the typed thresholds stand.
struct DeviceStep {
    std::optional<Refusal> refusal;
    std::optional<int> wholeShare; // set when the thresholds follow the device weight
};

// The traverse and spreader rules. `weights` are the four device weights as read.
DeviceStep CheckDeviceWeight(const ModeForm& f, const Capacities& c,
                             const std::array<float, 4>& weights, EditorProgram program) {
    const bool workstation = program == EditorProgram::Workstation;
    const bool midi = f.cbBrutto == kMidi;
    // The workstation skips the whole step outside the Midi mode. The service tool still compares
    // the weight in any weighing mode and only drops the share further down.
    if ((f.chbEquipment != kTraverse && f.chbEquipment != kSpreader) || (workstation && !midi))
        return {};
    const auto& G = c.G;
    const auto& P = c.P;
    double share = 0;
    if (f.chbEquipment == kTraverse) {
        const float w = weights[0];
        // Channel 1 is the reference unless channel 2 is configured with no channel 1 and no pair
        // capacity. Channels 3 and 4 play no part in this choice.
        const bool onlyChannel2 = P[0] == 0 && P[1] == 0 && G[0] == 0 && G[1] != 0;
        const float R = onlyChannel2 ? G[1] : G[0];
        if (w > R)
            return {Refusal{kDeviceWeightCheck,
                            "Edit1",
                            {std::string(kTraverseTooHeavy), std::string(kNotSaved)}},
                    std::nullopt};
        // The limit is one channel, but the workstation spreads the share over channels 1 and 2.
        // With 2 t on two 10 t channels it gets 10 %, the service tool 20 %.
        share = workstation ? Share(w, double{G[0]} + double{G[1]}) : Share(w, R);
    } else {
        // The service tool must use only the first weight, since the other three have not been
        // read when this runs.
        const float w =
            workstation ? weights[0] + weights[1] + weights[2] + weights[3] : weights[0];
        if (w > P[0])
            return {Refusal{kDeviceWeightCheck,
                            "Edit1",
                            {std::string(kSpreaderTooHeavy), std::string(kNotSaved)}},
                    std::nullopt};
        // With both pairs configured, the share is taken of their sum although the limit above was
        // pair 1 alone: 4 t on two 10 t pairs gives 20 %, not 40 %.
        if (workstation && P[0] != 0 && P[1] != 0)
            share = Share(w, double{P[0]} + double{P[1]});
        else
            share = Share(w, P[0]);
    }
    // The weight has passed, but thresholds follow it only in the Midi mode.
    if (!midi)
        return {};
    return {std::nullopt, WholePercent(share)};
}

ModeApplyResult Refused(Refusal refusal, ModeControlStates& states, EditorProgram program) {
    ModeApplyResult result;
    // Must come before the messages are moved out on the next line, or it would read from an
    // emptied list.
    result.status = Failure{FailureKind::InvalidInput, refusal.messages.front()};
    result.messages = std::move(refusal.messages);
    result.focus = refusal.focus;
    result.check = refusal.check;
    if (program == EditorProgram::Workstation)
        states.cbBruttoEnabled = false; // until the next label refresh derives it again
    return result;
}

// A list without a selection keeps the stored value (one the list does not hold, or -1).
std::int8_t ListValue(int selection, std::size_t count, std::int8_t stored) {
    return selection >= 0 && selection < static_cast<int>(count)
               ? static_cast<std::int8_t>(selection)
               : stored;
}

// The record as the controls give it; `tonnes` in kModeTextControls order, spins in range.
ModeRecord RecordOf(const ModeForm& f, const ModeRecord& stored,
                    const std::array<float, kModeTextControls.size()>& tonnes) {
    // Starts from the stored record rather than an empty one, so that whatever is not assigned
    // below is carried over.
    ModeRecord r = stored;
    r.equipmentType = ListValue(f.chbEquipment, kEquipmentLabels.size(), stored.equipmentType);
    r.relayControl = ListValue(f.cbRelayCnt, kRelayControlLabels.size(), stored.relayControl);
    r.weighingMode = ListValue(f.cbBrutto, kWeighingModeLabels.size(), stored.weighingMode);
    r.craneCapacity = tonnes[0];
    r.channelCapacities = {tonnes[1], tonnes[2], tonnes[3], tonnes[4]};
    r.pairCapacities = {tonnes[5], tonnes[6]};
    r.deviceWeights = {tonnes[7], tonnes[8], tonnes[9], tonnes[10]};
    std::array<int, kModeSpinCount> spins{};
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        spins[i] = f.*kModeSpinControls[i].value;
    // Values go in by position, so the order of kModeSpinControls has to match the field order
    // this function uses.
    PutSpinValues(spins, r);

    r.flagsA.skewControl = f.chbFuncPerekos;
    r.flagsA.prelimStop = f.chbFuncPrevStop;
    r.flagsA.autoCorrection = f.chbFuncAutoCor;
    r.flagsA.slackSound = f.cbSound;
    r.flagsA.winch1IsPair = f.cnbLeb1;
    r.flagsA.winch2IsPair = f.cnbLeb2;
    // No control sets this flag. A form with every channel at 0 t and nothing ticked can still be
    // applied, and the mode is then stored as not in use.
    r.flagsA.inUse = std::any_of(r.channelCapacities.begin(), r.channelCapacities.end(),
                                 [](float g) { return g > 0; });
    r.flagsB.jointWinches = f.chbFuncAllWork;
    r.flagsB.currentModules = f.TokModul;
    // One three-way choice becomes two flags that cannot both be set: 1 sets the first, 2 the
    // second, any other value neither.
    r.flagsB.currentPerChannel = f.GTok == 1;
    r.flagsB.currentPerCrane = f.GTok == 2;
    r.flagsB.holdMaxLoad = f.chbFuncIndFix;
    r.flagsB.noAlarmAtPowerOn = f.BipPower;
    r.flagsB.inputBlock = f.BVS;
    r.flagsC.extraIndicators = f.DopIndic;
    r.flagsC.indicatorsShowChannels = f.GInd == 1;
    r.flagsC.inputBlockExternal = f.GBVS == 1;
    r.flagsC.spreaderSingleWinch = f.chbSpreder;
    r.flagsC.modeSwitch = f.chbFunSwitch;
    r.flagsC.invertSlackRelay = f.chbUnload_Inv;
    r.flagsC.invertSpeedRelay = f.chbLowSpeed_Inv;
    const std::array<bool, 4> alone = {f.chbChannel1, f.chbChannel2, f.chbChannel3, f.chbChannel4};
    // Showing treats any nonzero byte as ticked, so another nonzero value becomes 1 once the mode
    // is applied.
    for (std::size_t i = 0; i < 4; ++i)
        r.channelAlone[i] = alone[i] ? 1 : 0;

    // With no crane capacity the shares cannot be derived and keep their values.
    if (r.craneCapacity != 0)
        for (std::size_t i = 0; i < 4; ++i)
            r.deviceWeightShares[i] =
                static_cast<float>(double{r.deviceWeights[i]} / double{r.craneCapacity} * 100.0);
    return r;
}

} // namespace

ModeApplyResult ApplyMode(ModeForm& form, ModeControlStates& states,
                          const ModeEditorContext& context, bool shiftHeld, MutableBytes modePage) {
    const EditorProgram program = context.program;
    if (modePage.size() < kModeRecordSize)
        return Refused(Single(kShortPageCheck, {}, "Буфер страницы режима короче записи режима"),
                       states, program);
    // Serves twice: as the reference values when texts are read, and as the base of the new
    // record.
    const ModeRecord stored = DecodeModeRecord(modePage);
    const auto storedTonnes = TonnesOf(stored);

    // The seven capacities first, in field order; a text that is not a number ends the apply.
    std::array<float, kModeTextControls.size()> tonnes{};
    // Parses one text into its slot of `tonnes`, or returns the refusal that names its control.
    auto read = [&](std::size_t index) -> std::optional<Refusal> {
        const Outcome<float> value = ReadText(form, index, storedTonnes[index], context.locale);
        if (!value)
            return Single(kNumberTextCheck, kModeTextControls[index].name, value.message());
        tonnes[index] = value.value();
        return std::nullopt;
    };
    // The device weights wait until the capacity rules have passed, so a bad weight text is not
    // reported ahead of a capacity fault.
    for (std::size_t i = 0; i < 7; ++i)
        if (auto refusal = read(i))
            return Refused(std::move(*refusal), states, program);
    const Capacities capacities{
        tonnes[0], {tonnes[1], tonnes[2], tonnes[3], tonnes[4]}, {tonnes[5], tonnes[6]}};
    if (auto refusal = CheckCapacities(form, capacities))
        return Refused(std::move(*refusal), states, program);

    // The device step reads the weights it needs (winch 1, or all four for the workstation's
    // spreader); writing reads the rest.
    const bool spreaderSum =
        program == EditorProgram::Workstation && form.chbEquipment == kSpreader;
    // Index 7 is the first weight. Weights left unread stay at 0, and CheckDeviceWeight does not
    // use them in that case.
    for (std::size_t i = 7; i < (spreaderSum ? 11u : 8u); ++i)
        if (auto refusal = read(i))
            return Refused(std::move(*refusal), states, program);
    const std::array<float, 4> weights = {tonnes[7], tonnes[8], tonnes[9], tonnes[10]};
    const DeviceStep device = CheckDeviceWeight(form, capacities, weights, program);
    if (device.refusal)
        return Refused(std::move(*device.refusal), states, program);
    // Weights 2 to 4 may be read only now, so an overweight device is reported before a bad text
    // among them. Reading a weight a second time gives the same value, as the form has not
    // changed.
    for (std::size_t i = 7; i < 11; ++i)
        if (auto refusal = read(i))
            return Refused(std::move(*refusal), states, program);

    // Everything passed: derive, then write.
    ModeForm shown = form;
    // A share of 7 gives a cycle start of 13 and a cycle end and upper zero threshold of 12, so
    // the start lies one above the end.
    if (device.wholeShare && !shiftHeld) {
        const int s = *device.wholeShare;
        shown.CycleStart = s + 6;
        shown.CycleEnd = s + 5;
        shown.NullUp = s + 5;
    }
    // Runs after the derivation so that derived values are limited too: a share of 100 gives a
    // cycle start of 106, which the service tool cuts to 70. It must also precede RecordOf, whose
    // own clamp covers only the wider signed byte range.
    for (const ModeSpinControl& control : kModeSpinControls)
        shown.*control.value = control.Range(program).Limit(shown.*control.value);
    const ModeRecord r = RecordOf(shown, stored, tonnes);
    EncodeModeRecord(r, modePage);
    // The caller's form changes only here, once the page has been written.
    form = shown;
    ModeApplyResult result;
    result.messages = {std::string(kModeAppliedMessage)};
    return result;
}

} // namespace kovl
