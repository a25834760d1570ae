/*
 * Enters service mode, ticks while the window is open and leaves again, with entry and ticks run
 * as session operations that share state_. An entry may schedule the first tick, and each tick's
 * end schedules the next one, starts a new entry or stops the chain. Requests for a sensor, a
 * point or a recalculation are only noted in state_, while relay changes and the leave command are
 * queued directly. tickTimer_ stands for a tick being waited for and tickRunning_ for one handed
 * to the session.
 */
#include "device/service_mode.h"

#include <algorithm>
#include <utility>

#include "device/service_mode_steps.h"
#include "device/session_texts.h"

namespace kovl::device {

// Sensor 0 with TakeZeroPoint and code 512 gives "Записать в прибор: Датчик 1, 0 % = 512?". Any
// other action is worded as the 100 % point.
std::string ServicePointConfirmationText(int sensor, ServiceAction action, int code) {
    std::string text = "Записать в прибор: Датчик ";
    text += std::to_string(sensor + 1);
    text += action == ServiceAction::TakeZeroPoint ? ", 0 % = " : ", 100 % = ";
    text += std::to_string(code);
    text += "?";
    return text;
}

bool ServiceModeState::HasSensor() const {
    return modeInUse && std::find(inUse.begin(), inUse.end(), true) != inUse.end();
}

// modeAtEntry counts from 0, so it indexes the block directly. Both indices are clamped, so an
// unset or odd value still picks an existing pair.
NormalisationPair ServiceModeState::SelectedPoints() const {
    const NormalisationBlock block = DecodeNormalisationBlock(page0);
    return block[static_cast<std::size_t>(std::clamp(modeAtEntry, 0, kModeCount - 1))]
                [static_cast<std::size_t>(std::clamp(selected, 0, 3))];
}

ServiceMode::ServiceMode(Session& session, ServiceModeEvents events)
    : session_(session), events_(std::move(events)) {
    listener_ = session_.Listen(lifetime_.Guard([this](const SessionEvent& event) {
        if (event.kind != SessionEvent::Kind::LinkLost || !event.failure)
            return;
        // Its timers and operations have gone with the link.
        tickTimer_ = 0;
        // Left set, this flag or entering_ would make TickNow return early after the link is back.
        tickRunning_ = false;
        entering_ = false;
        if (!state_->open)
            return;
        state_->live = kNoLinkText;
        Changed();
        if (events_.stopped)
            events_.stopped(*event.failure);
    }));
}

ServiceMode::~ServiceMode() {
    if (tickTimer_ != 0)
        session_.CancelTimer(tickTimer_);
    session_.StopListening(listener_);
}

void ServiceMode::Changed() {
    if (events_.changed)
        events_.changed();
}

void ServiceMode::Say(const Failure& failure) {
    if (events_.message)
        events_.message(failure);
}

bool ServiceMode::ticking() const {
    return tickTimer_ != 0 || tickRunning_;
}

// There is no code until a first status has been stored.
std::optional<int> ServiceMode::SelectedCode() const {
    if (!state_->lastStatus)
        return std::nullopt;
    return state_->lastStatus->adc[static_cast<std::size_t>(std::clamp(state_->selected, 0, 3))];
}

void ServiceMode::Enter() {
    if (tickTimer_ != 0)
        session_.CancelTimer(tickTimer_);
    tickTimer_ = 0;
    // A leftover `leaving` from the previous close would make StartTick and TickDone refuse to go
    // on.
    state_->leaving = false;
    state_->open = false;
    state_->failures = 0;
    state_->caption = kServiceModeCaption;
    state_->live.clear();
    StartEntry();
}

// Serves both Enter and a tick that asks for a new entry. The latter keeps the failure count and
// caption that Enter resets.
void ServiceMode::StartEntry() {
    ServiceStepSinks sinks{lifetime_.Guard([this] { Changed(); }),
                           lifetime_.Guard([this](const Failure& failure) { Say(failure); })};
    auto started = session_.Start(MakeServiceEntry(state_, timings_, std::move(sinks),
                                                   lifetime_.Guard([this](const EntryEnd& end) {
                                                       entering_ = false;
                                                       if (end.failed) {
                                                           EntryDone(false, true);
                                                           return;
                                                       }
                                                       // The first tick comes one interval later, and
                                                       // StartTick drops it if the window has not been
                                                       // opened by then.
                                                       if (end.startTick)
                                                           ScheduleTick(timings_.tick);
                                                       EntryDone(end.opened, false);
                                                   })));
    if (!started) {
        // Leave reads this flag to decide whether a leave command is due.
        state_->entryFailed = true;
        EntryDone(false, true);
        return;
    }
    running_ = started.value();
    entering_ = true;
}

// Any failed entry is told with the same timeout message, whatever the cause. `open` is cleared
// before the entered event, so its handler already sees the closed state.
void ServiceMode::EntryDone(bool opened, bool failed) {
    if (failed) {
        if (tickTimer_ != 0)
            session_.CancelTimer(tickTimer_);
        tickTimer_ = 0;
        Say(Failure{FailureKind::Timeout, kServiceEntryFailedMessage});
        // A device that took the entry command is in service mode: it is not left there.
        if (session_.inServiceMode() && session_.connected())
            (void)session_.Start(MakeServiceCommand(LeaveServiceModeCommand(), true));
        state_->open = false;
    }
    if (events_.entered)
        events_.entered(opened && !failed);
}

void ServiceMode::Opened() {
    state_->open = true;
    state_->leaving = false;
}

void ServiceMode::Leave() {
    state_->live.clear();
    if (tickTimer_ != 0)
        session_.CancelTimer(tickTimer_);
    tickTimer_ = 0;
    // Remembered before it is cleared, since the rest of Leave depends on it while Changed must
    // already show a closed window.
    const bool wasOpen = state_->open;
    state_->open = false;
    state_->leaving = true;
    Changed();
    // With the link gone there is nothing to leave nor to wait for.
    if (!wasOpen || !session_.connected())
        return;
    // A tick or an entry waiting out a pause ends now; the leave command follows it.
    if (running_ != 0)
        session_.Hurry(running_);
    // Also holds off the keep-alive while the device settles.
    session_.LockPanel(kServicePanelLock);
    // After a failed entry, EntryDone has already queued the leave command if the device was in
    // service mode and connected.
    if (!state_->entryFailed)
        (void)session_.Start(MakeServiceCommand(LeaveServiceModeCommand(), true));
}

// Replaces the wait for the next tick rather than adding to it, so two chains of ticks cannot run
// side by side.
void ServiceMode::TickNow() {
    if (tickRunning_ || entering_)
        return;
    if (tickTimer_ != 0)
        session_.CancelTimer(tickTimer_);
    tickTimer_ = 0;
    StartTick();
}

void ServiceMode::ScheduleTick(Milliseconds delay) {
    if (tickTimer_ != 0)
        session_.CancelTimer(tickTimer_);
    tickTimer_ = session_.After(delay, lifetime_.Guard([this] {
        // The timer has fired, so its id is dropped before anything can try to cancel it.
        tickTimer_ = 0;
        StartTick();
    }));
}

void ServiceMode::StartTick() {
    // Only an open window ticks: an entry's first tick may come after a close.
    if (!state_->open || state_->leaving || tickRunning_)
        return;
    ServiceStepSinks sinks{lifetime_.Guard([this] { Changed(); }),
                           lifetime_.Guard([this](const Failure& failure) { Say(failure); })};
    auto started = session_.Start(MakeServiceTick(
        state_, timings_, std::move(sinks),
        lifetime_.Guard([this](const TickEnd& end) { TickDone(end.restart, end.enterAgain); })));
    // Set from the moment the tick is queued, not from its first step, so TickNow cannot queue a
    // second one meanwhile.
    tickRunning_ = started.ok();
    if (started)
        running_ = started.value();
}

void ServiceMode::TickDone(bool restart, bool enterAgain) {
    // Cleared even when the window is closing; otherwise the next opening could not tick.
    tickRunning_ = false;
    if (state_->leaving || !state_->open)
        return;
    // A new entry takes precedence over a restart, because the entry schedules its own first tick.
    if (enterAgain) {
        StartEntry();
        return;
    }
    if (restart)
        ScheduleTick(timings_.tick);
}

// A flag, not a counter: several presses before it is taken up count as one.
void ServiceMode::RequestNextSensor() {
    state_->nextSensor = true;
}

void ServiceMode::RequestZeroPoint() {
    // No point is taken from a sensor the device reports in error.
    if (!state_->lastStatusErrors)
        state_->point = ServiceAction::TakeZeroPoint;
}

// Shares one slot with the zero point, so the later of two pending requests replaces the earlier.
void ServiceMode::RequestNominalPoint() {
    if (!state_->lastStatusErrors)
        state_->point = ServiceAction::TakeNominalPoint;
}

Status ServiceMode::RequestRecalculation(double nominalLoad, double realLoad,
                                         std::string adjusterName) {
    // Written as a negation so that NaN is refused along with zero and negative loads.
    if (!(realLoad > 0.0))
        return Failure{FailureKind::InvalidInput, kServiceNoRealLoadMessage};
    state_->recalculation =
        ServiceModeState::Recalculation{nominalLoad, realLoad, std::move(adjusterName)};
    return Success();
}

// Only computes the point from the selected sensor's stored pair; nothing is sent or changed.
Outcome<std::int16_t> ServiceMode::PlannedNominalPoint(double nominalLoad, double realLoad) const {
    const NormalisationPair pair = state_->SelectedPoints();
    return ServiceNominalPoint(pair.zero, pair.nominal, nominalLoad, realLoad);
}

// The command carries the selected sensor and no point action, so switching relays neither changes
// the sensor nor takes a point.
void ServiceMode::SetRelays(std::uint8_t relayByte) {
    state_->relayByte = relayByte;
    // While a tick holds the link the command waits for it; the tick's own command carries the
    // new relay byte all the same.
    (void)session_.Start(
        MakeServiceCommand(ServiceModeCommand(static_cast<std::uint8_t>(state_->selected),
                                              ServiceAction::None, relayByte),
                           false));
}

} // namespace kovl::device
