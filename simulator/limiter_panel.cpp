/*
 * Turns the state left by a model tick into the colours of the front panel and the relay byte.
 * UpdateLamps fills every lamp except the relay ones; UpdateOutputs then applies a pending or
 * cleared error to the stop functions, builds the relay byte and lights the relay lamps from it.
 * Both work on the shared LimiterModel and expect its loads, cycles and error to be up to date for
 * this tick.
 */
#include "simulator/limiter_panel.h"

#include <algorithm>

namespace kovl {

namespace {

// Makes a lamp light half a percent early: a load of 34.5 gives 35 and reaches the second lamp.
constexpr double kBarRounding = 0.5;

LampColour Lit(bool on, LampColour colour) {
    return on ? colour : LampColour::Black;
}

// A winch's level can differ from the mode's, since changeable equipment sets it from the load
// held at preparation; a channel without a winch falls back to the mode's level.
float ChannelCycleStart(const LimiterModel& model, std::size_t channel) {
    const int winch = model.layout.winchOfChannel[channel];
    if (winch == kNoWinch)
        return model.mode.cycleStart;
    return static_cast<float>(model.positions[static_cast<std::size_t>(winch) + 1].cycleStart);
}

bool AnyStopped(const LimiterModel& model) {
    return std::any_of(model.positions.begin(), model.positions.end(),
                       [](const ModelPosition& p) { return p.stopped; });
}

bool AnyReleased(const LimiterModel& model) {
    return std::any_of(model.positions.begin(), model.positions.end(),
                       [](const ModelPosition& p) { return p.released; });
}

bool AnyOverloaded(const LimiterModel& model) {
    return std::any_of(model.winchOverloaded.begin(), model.winchOverloaded.end(),
                       [](bool overloaded) { return overloaded; });
}

void UpdateChannelLamps(LimiterModel& model) {
    const bool service = model.service.serviceMode;
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        const bool lit = service ? static_cast<int>(k) == model.service.selectedSensor
                                 : model.layout.channelInUse[k];
        model.lamps.channel[k] = Lit(lit, LampColour::Lime);
        const float load = model.sensors[k].load;
        LampColour warning = LampColour::Black;
        // With a cycle start of 10 and a stop load of 100, a load of 60 shows steady red and 100
        // blinks.
        if (!service && load > ChannelCycleStart(model, k))
            warning = load >= static_cast<float>(model.mode.stopMeanLoad)
                          ? Lit(model.blinkOn, LampColour::Red)
                          : LampColour::Red;
        model.lamps.channelWarning[k] = warning;
    }
}

} // namespace

double LoadBarValue(const LimiterModel& model) {
    if (model.service.serviceMode)
        return 0.0;
    double load = 0.0;
    // leadingWinch outlives the cycle that set it, so the bar stays with that winch until another
    // one starts a crane cycle or the model is prepared again.
    if (model.mode.flagsB.jointWinches)
        load = model.positions[kCranePosition].load;
    else if (model.leadingWinch != kNoWinch)
        load = model.positions[static_cast<std::size_t>(model.leadingWinch) + 1].load;
    return load + kBarRounding;
}

void UpdateLamps(LimiterModel& model) {
    model.blinkOn = !model.blinkOn;
    UpdateChannelLamps(model);
    FrontPanelLamps& lamps = model.lamps;
    const bool normal = model.service.normalWork && !model.service.serviceMode;
    lamps.netto = Lit(model.mode.weighingMode == 1, LampColour::Lime);
    lamps.midi = Lit(model.mode.weighingMode == 0, LampColour::Lime);
    lamps.slack1 = Lit(normal && model.slack[0], LampColour::Yellow);
    lamps.slack2 =
        Lit(normal && (model.slack[1] || model.slack[2] || model.slack[3]), LampColour::Yellow);
    lamps.loadBar = LoadBarLamps(LoadBarValue(model));
    lamps.mainWinch = Lit(model.positions[1].inCycle, LampColour::Lime);
    lamps.auxiliaryWinch = Lit(model.positions[2].inCycle, LampColour::Lime);
    lamps.danger = Lit(model.danger, LampColour::Yellow);
    const bool fault = model.error != kNoError || AnyStopped(model) || AnyOverloaded(model);
    lamps.work = Lit(!fault, LampColour::Lime);
    lamps.stop = Lit(fault, LampColour::Red);
}

// errorBefore must be the error from before the tick, because model.error already holds the new
// one here.
bool UpdateOutputs(LimiterModel& model, int errorBefore) {
    const bool errorGone = errorBefore != kNoError && model.error == kNoError;
    if (model.service.serviceMode) {
        model.relayOutputs = model.service.relayByte;
    } else if (model.service.normalWork) {
        if (model.error != kNoError) {
            for (std::size_t w = 0; w < kWinchCount; ++w)
                model.outputFunctions[w] = false;
        } else if (errorGone) {
            // The error switched off all four stop functions, so each winch is asked again; one
            // that is stopped or overloaded stays off.
            for (std::size_t w = 0; w < kWinchCount; ++w)
                if (WinchMayMove(model, w))
                    model.outputFunctions[w] = true;
        }
        std::uint8_t relays = 0;
        for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
            if (model.outputFunctions[f])
                relays = static_cast<std::uint8_t>(relays | model.outputMasks[f]);
        model.relayOutputs = relays;
    }
    for (std::size_t bit = 0; bit < model.lamps.relayOutputs.size(); ++bit)
        model.lamps.relayOutputs[bit] =
            Lit(GetBit(model.relayOutputs, static_cast<int>(bit)), LampColour::Lime);
    return AnyReleased(model) || model.warningTone || errorGone || AnyOverloaded(model);
}

} // namespace kovl
