#include "device/service_mode_steps.h"

#include <algorithm>
#include <utility>

#include "config/load_tuning.h"
#include "protocol/live_texts.h"

namespace kovl::device {

namespace {

class ServiceStep : public Operation {
  public:
    ServiceStep(std::shared_ptr<ServiceModeState> state, const ServiceModeTimings& timings,
                ServiceStepSinks sinks)
        : state_(std::move(state)), timings_(timings), sinks_(std::move(sinks)) {}

  protected:
    void Changed(StepContext& context) {
        if (sinks_.changed)
            context.Post(sinks_.changed);
    }
    void Message(StepContext& context, const Failure& failure) {
        if (sinks_.message)
            context.Post([message = sinks_.message, failure] { message(failure); });
    }

    std::shared_ptr<ServiceModeState> state_;
    ServiceModeTimings timings_;
    ServiceStepSinks sinks_;
};

class Entry final : public ServiceStep {
  public:
    Entry(std::shared_ptr<ServiceModeState> state, const ServiceModeTimings& timings,
          ServiceStepSinks sinks, std::function<void(const EntryEnd&)> done)
        : ServiceStep(std::move(state), timings, std::move(sinks)), done_(std::move(done)) {}

    Next Step(StepContext& context) override {
        ServiceModeState& state = *state_;
        if (!commandSent_) {
            state.lastStatus.reset();
            const Status entered = context.exchanges().ServiceCommand(
                ServiceModeCommand(static_cast<std::uint8_t>(state.selected), ServiceAction::None,
                                   state.entryRelayByte));
            if (!entered)
                return Finish(context, {false, true, false});
            context.effects().inServiceMode = true;
            commandSent_ = true;
            return context.Now() + timings_.afterEntry;
        }
        // Closed while waiting for the device: the leave command follows.
        if (state.leaving)
            return Finish(context, {false, false, false});
        const auto status = context.exchanges().ReadStatus(StatusRequestService());
        if (!status)
            return Finish(context, {false, true, false});
        state.entryFailed = false;
        if (!status.value().crc.matches) {
            state.caption = kServiceCrcCaption;
            return Finish(context, {true, false, false});
        }
        state.caption = kServiceModeCaption;
        const StatusRecord record = DecodeStatusRecord(status.value().record).value();
        state.entryRelayByte = record.outputs();
        const int mode = std::clamp(record.currentMode + 1, 1, kModeCount);
        const auto page = context.exchanges().ReadBlock(ModePage(mode));
        if (!page) {
            if (page.kind() == FailureKind::Checksum) {
                state.caption = kServiceEntryPageCrcCaption;
                return Finish(context, {true, false, false});
            }
            return Finish(context, {false, true, false});
        }
        state.mode = DecodeModeRecord(page.value());
        state.modeAtEntry = mode - 1;
        state.lastStatus = record;
        state.lastStatusErrors = ShowsErrorNumber(record);
        state.normalisationShown = false;
        state.modeInUse = state.mode.flagsA.inUse;
        if (!state.modeInUse) {
            state.inUse = {};
            state.live = kServiceModeNotInUseText;
            return Finish(context, {true, false, true});
        }
        // A mode without a sensor in use keeps the selection: there is nothing to search for.
        state.inUse = ServiceSensorsInUse(state.mode);
        if (const auto first = ServiceSensorFrom(0, false, state.inUse))
            state.selected = *first;
        state.relayByte = record.outputs();
        state.reload = true;
        return Finish(context, {true, false, true});
    }

    void Abandon(const Failure&, const Poster&) override {}

  private:
    Next Finish(StepContext& context, const EntryEnd& end) {
        if (end.failed)
            state_->entryFailed = true;
        Changed(context);
        context.Post([done = done_, end] { done(end); });
        return std::nullopt;
    }

    std::function<void(const EntryEnd&)> done_;
    bool commandSent_ = false;
};

class Tick final : public ServiceStep {
  public:
    Tick(std::shared_ptr<ServiceModeState> state, const ServiceModeTimings& timings,
         ServiceStepSinks sinks, std::function<void(const TickEnd&)> done)
        : ServiceStep(std::move(state), timings, std::move(sinks)), done_(std::move(done)) {}

    Next Step(StepContext& context) override {
        if (state_->leaving)
            return Finish(context, {});
        switch (phase_) {
        case Phase::Begin:
            return Begin(context);
        case Phase::Recalculation:
            return Recalculation(context);
        case Phase::Command:
            return Command(context);
        case Phase::AfterPoint:
            state_->reload = true;
            return Finish(context, {true, false});
        case Phase::Status:
            return ReadStatus(context);
        }
        return Finish(context, {});
    }

    void Abandon(const Failure&, const Poster&) override {}

  private:
    enum class Phase { Begin, Recalculation, Command, AfterPoint, Status };

    Next Begin(StepContext& context) {
        ServiceModeState& state = *state_;
        if (const auto next = ServiceSensorFrom(state.selected, state.nextSensor, state.inUse))
            state.selected = *next;
        state.nextSensor = false;
        if (state.reload) {
            const auto page = context.exchanges().ReadBlock(kNormalisationPage);
            if (!page) {
                if (page.kind() == FailureKind::Checksum) {
                    state.caption = kServiceCrcCaption;
                    Changed(context);
                    return Finish(context, {});
                }
                return Failed(context);
            }
            state.caption = kServiceModeCaption;
            state.page0 = page.value();
            state.normalisationShown = true;
            state.reload = false;
        }
        Changed(context);
        phase_ = Phase::Recalculation;
        return context.Now() + timings_.beforeRecalculation;
    }

    Next Recalculation(StepContext& context) {
        ServiceModeState& state = *state_;
        auto recalculation = std::move(state.recalculation);
        state.recalculation.reset();
        phase_ = Phase::Command;
        if (recalculation && state.HasSensor()) {
            const NormalisationPair pair = state.SelectedPoints();
            const auto point = ServiceNominalPoint(
                pair.zero, pair.nominal, recalculation->nominalLoad, recalculation->realLoad);
            PageBytes page0 = state.page0;
            Status stored = point ? StoreSensorPoints(page0, state.modeAtEntry + 1, state.selected,
                                                      pair.zero, point.value())
                                  : Status(point.failure());
            if (!stored) {
                Message(context, stored.failure());
            } else if (Status written = context.exchanges().WriteBlock(kNormalisationPage, page0,
                                                                       recalculation->adjusterName);
                       !written) {
                Message(context, written.failure());
                // Not stored, but the device answered: the tick goes on.
                if (written.kind() != FailureKind::Verify)
                    return Failed(context);
            } else {
                state.page0 = page0;
                state.reload = true;
            }
        }
        return context.Now() + timings_.beforeCommand;
    }

    Next Command(StepContext& context) {
        ServiceModeState& state = *state_;
        // Points only for a sensor the mode uses.
        if (!state.HasSensor())
            state.point = ServiceAction::None;
        const ServiceAction action = state.point;
        state.point = ServiceAction::None;
        const Status sent = context.exchanges().ServiceCommand(
            ServiceModeCommand(static_cast<std::uint8_t>(state.selected), action, state.relayByte));
        if (!sent)
            return Failed(context);
        context.effects().inServiceMode = true;
        if (action != ServiceAction::None) {
            phase_ = Phase::AfterPoint;
            return context.Now() + timings_.afterPoint;
        }
        phase_ = Phase::Status;
        return context.Now() + timings_.afterCommand;
    }

    Next ReadStatus(StepContext& context) {
        ServiceModeState& state = *state_;
        state.lastStatus.reset();
        const auto status = context.exchanges().ReadStatus(StatusRequestService());
        if (!status)
            return Failed(context);
        if (!status.value().crc.matches) {
            state.caption = kServiceCrcCaption;
            Changed(context);
            return Finish(context, {});
        }
        state.caption = kServiceModeCaption;
        const StatusRecord record = DecodeStatusRecord(status.value().record).value();
        state.lastStatus = record;
        state.lastStatusErrors = ShowsErrorNumber(record);
        // The device changed its mode: its normalisations are another mode's now.
        if (record.currentMode != state.modeAtEntry) {
            Changed(context);
            return Finish(context, {false, true});
        }
        if (state.HasSensor())
            state.live = ServiceLiveText(record, state.selected);
        state.failures = 0;
        Changed(context);
        return Finish(context, {true, false});
    }

    Next Failed(StepContext& context) {
        ServiceModeState& state = *state_;
        ++state.failures;
        if (state.failures < kServiceFailureLimit)
            return Finish(context, {true, false});
        Message(context, Failure{FailureKind::Timeout, kServiceExchangeFailedMessage});
        return Finish(context, {});
    }

    Next Finish(StepContext& context, const TickEnd& end) {
        ++state_->ticks;
        context.Post([done = done_, end] { done(end); });
        return std::nullopt;
    }

    std::function<void(const TickEnd&)> done_;
    Phase phase_ = Phase::Begin;
};

class Command final : public Operation {
  public:
    Command(const RequestHeader& command, bool leave) : command_(command), leave_(leave) {}

    Next Step(StepContext& context) override {
        // Errors are ignored: a relay command is sent again with every tick, and the window is
        // closed either way.
        if (!context.exchanges().ServiceCommand(command_))
            return std::nullopt;
        context.effects().inServiceMode = !leave_;
        if (leave_)
            context.effects().lockPanel = kServicePanelLock;
        return std::nullopt;
    }
    void Abandon(const Failure&, const Poster&) override {}

  private:
    RequestHeader command_;
    bool leave_;
};

} // namespace

std::unique_ptr<Operation> MakeServiceEntry(std::shared_ptr<ServiceModeState> state,
                                            const ServiceModeTimings& timings,
                                            ServiceStepSinks sinks,
                                            std::function<void(const EntryEnd&)> done) {
    return std::make_unique<Entry>(std::move(state), timings, std::move(sinks), std::move(done));
}

std::unique_ptr<Operation> MakeServiceTick(std::shared_ptr<ServiceModeState> state,
                                           const ServiceModeTimings& timings,
                                           ServiceStepSinks sinks,
                                           std::function<void(const TickEnd&)> done) {
    return std::make_unique<Tick>(std::move(state), timings, std::move(sinks), std::move(done));
}

std::unique_ptr<Operation> MakeServiceCommand(const RequestHeader& command, bool leave) {
    return std::make_unique<Command>(command, leave);
}

} // namespace kovl::device
