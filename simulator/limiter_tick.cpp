// The model tick: loads, errors, the protective functions of the crane and the winches, danger
// and display. Lamps and outputs follow in limiter_panel.cpp.
#include <algorithm>

#include "simulator/limiter_model.h"
#include "simulator/limiter_panel.h"

namespace kovl {

namespace {

std::size_t WinchPosition(std::size_t winch) {
    return winch + 1;
}

void SetStopRelay(LimiterModel& model, std::size_t winch, bool on) {
    model.outputFunctions[winch] = on;
}

bool RelaysOfAll(const LimiterModel& model, std::size_t position) {
    return position == kCranePosition || model.mode.relayControl == kRelayControlAll;
}

// Switches functions off but sets no flag. Callers mark the position as released as well, since
// otherwise the next Restore of another position could switch the relays on again.
void Release(LimiterModel& model, std::size_t position) {
    for (std::size_t w = 0; w < kWinchCount; ++w)
        if (RelaysOfAll(model, position) || WinchPosition(w) == position)
            SetStopRelay(model, w, false);
}

// Callers clear the position's own flags first, because WinchMayMove refuses a winch as long as
// they are set.
void Restore(LimiterModel& model, std::size_t position) {
    for (std::size_t w = 0; w < kWinchCount; ++w)
        if ((RelaysOfAll(model, position) || WinchPosition(w) == position) &&
            WinchMayMove(model, w))
            SetStopRelay(model, w, true);
}

// Runs before the protective functions, so a countdown of 3 set in one tick reaches 0 three ticks
// later.
void AdvanceCountdowns(LimiterModel& model) {
    for (ModelPosition& position : model.positions)
        if (position.prelimRunning && position.prelimCountdown > 0)
            --position.prelimCountdown;
}

// Only the bars move here. The readings were taken by SensorTick, so the following channel's load
// changes after the next sensor tick.
void FollowPairs(LimiterModel& model) {
    auto& s = model.sensors;
    if (model.pairChannels12)
        s[1].bar.position = FollowingPosition(s[0].bar, s[1].bar);
    if (model.pairChannels34)
        s[3].bar.position = FollowingPosition(s[2].bar, s[3].bar);
}

void ComputeLoads(LimiterModel& model) {
    for (SimulatedSensor& sensor : model.sensors)
        sensor.load = SensorLoad(sensor.reading, sensor.points, sensor.load);
    const WinchLayout& layout = model.layout;
    model.craneLoad = 0.0f;
    for (std::size_t w = 0; w < kWinchCount; ++w) {
        const std::size_t channels = layout.channelCount(w);
        float load = 0.0f;
        for (std::size_t k = 0; k < kChannelCount; ++k) {
            if (layout.winchOfChannel[k] != static_cast<int>(w))
                continue;
            // A single channel carries the whole winch; two channels with shares of 0.5 and loads
            // of 80 and 60 give 70.
            const float share = channels == 1 ? 1.0f : layout.channelShare[k];
            load += share * model.sensors[k].load;
        }
        model.winchLoad[w] = load;
        if (channels > 0)
            model.craneLoad += layout.winchShare[w] * load;
    }
}

// A channel of a paired winch at the stop load switches that winch off until every channel of
// the pair is 10 % below it.
void CheckPairOverload(LimiterModel& model) {
    const WinchLayout& layout = model.layout;
    const float stop = model.mode.stopMeanLoad;
    for (std::size_t w = 0; w < kWinchCount; ++w) {
        if (layout.channelCount(w) < 2)
            continue;
        bool anyAtStop = false;
        bool allBelow = true;
        for (std::size_t k = 0; k < kChannelCount; ++k) {
            if (layout.winchOfChannel[k] != static_cast<int>(w) || !layout.channelInUse[k])
                continue;
            // The gap prevents chattering: with a stop load of 100, a pair at 104 and 70 trips
            // although its mean is 87, and the winch stays off until both are below 90.
            anyAtStop = anyAtStop || model.sensors[k].load >= stop;
            allBelow = allBelow && model.sensors[k].load < stop - 10.0f;
        }
        if (anyAtStop) {
            model.winchOverloaded[w] = true;
            SetStopRelay(model, w, false);
        } else if (model.winchOverloaded[w] && allBelow) {
            // Cleared before the question, because WinchMayMove refuses an overloaded winch.
            model.winchOverloaded[w] = false;
            if (WinchMayMove(model, w))
                SetStopRelay(model, w, true);
        }
    }
}

// Loads at or below the cycle start become 0, which hides small loads from the cycle logic: with a
// start of 10, 9.8 counts as 0 and 12 as 12.
void ComputePositionLoads(LimiterModel& model) {
    float crane = 0.0f;
    for (std::size_t w = 0; w < kWinchCount; ++w) {
        ModelPosition& position = model.positions[WinchPosition(w)];
        const float load = model.winchLoad[w];
        position.load =
            model.layout.winchAssigned(w) && load > static_cast<float>(position.cycleStart) ? load
                                                                                            : 0.0f;
        if (model.layout.winchAssigned(w))
            crane += model.layout.winchShare[w] * position.load;
    }
    // The full crane load decides whether the position counts, but its value sums only the winches
    // above their own start: 30 and 8 with shares of 0.5 and a start of 10 give a crane load of 19
    // and a position load of 15.
    ModelPosition& cranePosition = model.positions[kCranePosition];
    cranePosition.load =
        model.craneLoad > static_cast<float>(cranePosition.cycleStart) ? crane : 0.0f;
}

// The first sensor in use that is missing, then the first out of range.
int SensorError(const LimiterModel& model) {
    // The absent reading is also out of range, so this pass must come first; sensor 1 out of range
    // with sensor 3 absent gives 23.
    for (std::size_t k = 0; k < kSensorCount; ++k)
        if (model.layout.channelInUse[k] && model.sensors[k].reading == kAbsentReading)
            return kFirstAbsentSensorError + static_cast<int>(k);
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        const int reading = model.sensors[k].reading;
        if (model.layout.channelInUse[k] &&
            (reading < kLowestValidReading || reading > kHighestValidReading))
            return kFirstRangeError + static_cast<int>(k);
    }
    return kNoError;
}

bool AnyInCycle(const LimiterModel& model) {
    return std::any_of(model.positions.begin(), model.positions.end(),
                       [](const ModelPosition& p) { return p.inCycle; });
}

void EnterCycle(LimiterModel& model, std::size_t p) {
    model.positions[p].inCycle = true;
    if (p == kCranePosition || model.craneCycle)
        return;
    model.craneCycle = true;
    model.leadingWinch = static_cast<int>(p - 1);
    if (model.mode.flagsB.jointWinches)
        return;
    for (std::size_t w = 0; w < kWinchCount; ++w)
        if (WinchPosition(w) != p)
            SetStopRelay(model, w, false);
}

void EndCycle(LimiterModel& model, std::size_t p) {
    ModelPosition& position = model.positions[p];
    // Assigning a fresh position drops all stop, release and countdown flags at once; capacity,
    // levels and load are carried over from this copy.
    const ModelPosition levels = position;
    position = ModelPosition{};
    position.capacity = levels.capacity;
    position.cycleStart = levels.cycleStart;
    position.cycleEnd = levels.cycleEnd;
    position.load = levels.load;
    if (AnyInCycle(model))
        return;
    // The crane cycle ends with the last position in cycle, and must be cleared first, as
    // WinchMayMove holds winches outside the cycle while it runs.
    model.craneCycle = false;
    for (std::size_t w = 0; w < kWinchCount; ++w)
        if (model.layout.winchAssigned(w) && WinchMayMove(model, w))
            SetStopRelay(model, w, true);
}

// Stops are judged before the preliminary stop, and the end of the cycle last, since EndCycle
// wipes the flags the earlier steps use.
void RunInCycle(LimiterModel& model, std::size_t p) {
    ModelPosition& position = model.positions[p];
    const ModeRecord& mode = model.mode;
    const float load = position.load;
    if (load >= mode.stopPeakLoad) {
        position.stopped = position.peakStop = position.released = true;
        Release(model, p);
    }
    if (load >= mode.stopMeanLoad) {
        position.stopped = position.released = true;
        Release(model, p);
    }
    // A stop above has already set released, which keeps the preliminary stop out. With limits of
    // 90 and 100, a load of 95 releases only for the countdown.
    if (mode.flagsA.prelimStop && !position.released && load >= mode.prelimStop) {
        position.released = position.prelimRunning = true;
        position.prelimCountdown = model.prelimStopSeconds;
        Release(model, p);
    }
    if (position.prelimRunning && position.prelimCountdown == 0) {
        position.prelimRunning = false;
        // A stop that came during the countdown outlasts it and waits for the load to fall below
        // liftEnable.
        if (!position.stopped) {
            position.released = false;
            Restore(model, p);
        }
    }
    if (position.stopped && load < mode.liftEnable) {
        position.stopped = position.peakStop = position.released = false;
        Restore(model, p);
    }
    if (load < static_cast<float>(position.cycleEnd))
        EndCycle(model, p);
}

void RunWinchSignals(LimiterModel& model, std::size_t w) {
    const ModeRecord& mode = model.mode;
    const float load = model.positions[WinchPosition(w)].load;
    const float reduction = mode.speedReduction[w];
    // Between the two limits the old state holds: with a reduction load of 80 it switches on above
    // 80 and off below 78.
    if (load > reduction)
        model.speedReduced[w] = true;
    else if (load < reduction - 2.0f)
        model.speedReduced[w] = false;
    model.outputFunctions[kFirstSpeedFunction + w] =
        model.speedReduced[w] != mode.flagsC.invertSpeedRelay;
    // Uses the raw winch load, because the position load is 0 up to the cycle start and would
    // report slack too early.
    model.slack[w] = model.winchLoad[w] < static_cast<float>(mode.slackStop[w]);
    model.outputFunctions[kFirstSlackFunction + w] = model.slack[w] != mode.flagsC.invertSlackRelay;
}

void RunProtectiveFunctions(LimiterModel& model) {
    for (std::size_t p = 0; p < kPositionCount; ++p) {
        ModelPosition& position = model.positions[p];
        if (position.capacity == 0.0f)
            continue;
        if (!position.inCycle) {
            if (position.load >= static_cast<float>(position.cycleStart))
                EnterCycle(model, p);
        } else {
            RunInCycle(model, p);
        }
        if (p != kCranePosition)
            RunWinchSignals(model, p - 1);
    }
}

bool DangerLoad(const LimiterModel& model) {
    const float threshold = model.mode.soundThreshold;
    if (model.craneLoad > threshold)
        return true;
    for (std::size_t w = 0; w < kWinchCount; ++w)
        if (model.layout.winchAssigned(w) && model.winchLoad[w] > threshold)
            return true;
    return false;
}

// Danger is judged on the first, third and fifth tick of a crane cycle and so on. As the tone
// flips at each look, lasting danger sounds it for two ticks and silences it for two.
void RunDanger(LimiterModel& model) {
    if (!model.craneCycle) {
        model.danger = model.warningTone = model.dangerTick = false;
        return;
    }
    model.dangerTick = !model.dangerTick;
    if (!model.dangerTick)
        return;
    model.danger = DangerLoad(model);
    model.warningTone = model.danger && !model.warningTone;
}

// craneTonnesHundredths is left alone, so the status record keeps the last tonnes during an error.
void ShowError(LimiterModel& model, int error) {
    model.error = error;
    model.display = {PanelDisplay::Kind::Error, 0.0, error, 0};
}

void ShowCraneTonnes(LimiterModel& model) {
    float hundredths = 0.0f;
    if (model.craneCycle)
        for (std::size_t w = 0; w < kWinchCount; ++w) {
            const ModelPosition& position = model.positions[WinchPosition(w)];
            // Percent times tonnes gives hundredths of a tonne: 50 % of 20 t is 1000, which is 10
            // t.
            if (position.inCycle)
                hundredths += position.load * position.capacity;
        }
    model.craneTonnesHundredths = hundredths;
    model.display = {PanelDisplay::Kind::Tonnes, hundredths / 100.0, 0, 0};
}

// Returns whether the tick asks for a beep.
bool NormalWorkTick(LimiterModel& model) {
    ComputeLoads(model);
    if (model.qualityCheckDay > model.installationDay) {
        ShowError(model, kQualityCheckDateError);
        return false;
    }
    CheckPairOverload(model);
    ComputePositionLoads(model);
    // The protective functions stay idle during an error, so cycles and stops keep their state;
    // UpdateOutputs still switches the stop functions off.
    if (const int error = SensorError(model); error != kNoError) {
        ShowError(model, error);
        return true;
    }
    model.error = kNoError;
    RunProtectiveFunctions(model);
    RunDanger(model);
    ShowCraneTonnes(model);
    return false;
}

void ServiceModeTick(LimiterModel& model) {
    const auto selected = static_cast<std::size_t>(std::clamp(model.service.selectedSensor, 0, 3));
    const int reading = model.sensors[selected].reading;
    if (reading == kAbsentReading) {
        ShowError(model, kFirstAbsentSensorError + static_cast<int>(selected));
        return;
    }
    model.error = kNoError;
    // Keeps the last four digits: 12384 becomes 2384.
    model.display = {PanelDisplay::Kind::Reading, 0.0, 0, reading % 10000};
}

} // namespace

bool WinchMayMove(const LimiterModel& model, std::size_t winch) {
    if (winch >= kWinchCount || !model.layout.winchAssigned(winch))
        return false;
    const ModelPosition& position = model.positions[WinchPosition(winch)];
    if (position.stopped || position.released || model.winchOverloaded[winch] ||
        model.positions[kCranePosition].released)
        return false;
    if (model.mode.relayControl == kRelayControlAll)
        for (std::size_t w = 0; w < kWinchCount; ++w)
            if (model.positions[WinchPosition(w)].released)
                return false; // a release with all relays holds every winch
    // If winch 2 leads a cycle without joint operation, winch 1 is refused until the cycle ends or
    // it enters one itself.
    return model.mode.flagsB.jointWinches || !model.craneCycle || position.inCycle;
}

TickEffects ModelTick(LimiterModel& model) {
    TickEffects effects;
    const bool toneBefore = model.warningTone;
    const int errorBefore = model.error;
    AdvanceCountdowns(model);
    FollowPairs(model);
    if (model.service.serviceMode)
        ServiceModeTick(model);
    else if (model.service.normalWork)
        effects.beep = NormalWorkTick(model);
    UpdateLamps(model);
    // UpdateOutputs stands on the left so that it runs even if a beep is already due; the other
    // way round, || would skip the relay update.
    effects.beep = UpdateOutputs(model, errorBefore) || effects.beep;
    effects.warningToneChanged = model.warningTone != toneBefore;
    return effects;
}

} // namespace kovl
