#pragma once
// The operations of the service mode: entering (command, 2 s, status, mode page), the tick
// (page 0, 50 ms, the recalculation, 10 ms, a point or the stay command, then 2 s or 10 ms, the
// status) and a single service command (the relays, the leave). They work on the state the
// service mode shares with them and tell it through Post how they ended.

#include <functional>
#include <memory>

#include "device/operation.h"
#include "device/service_mode.h"

namespace kovl::device {

struct EntryEnd {
    bool opened = false;    // the window opens (idle when the caption says a CRC error)
    bool failed = false;    // an exchange failed: the message, no window
    bool startTick = false; // the ticks begin
};

struct TickEnd {
    bool restart = false;    // the next tick a second from now
    bool enterAgain = false; // the device changed its mode
};

// `changed` and `message` are posted as the steps go.
struct ServiceStepSinks {
    std::function<void()> changed;
    std::function<void(const Failure&)> message;
};

std::unique_ptr<Operation> MakeServiceEntry(std::shared_ptr<ServiceModeState> state,
                                            const ServiceModeTimings& timings,
                                            ServiceStepSinks sinks,
                                            std::function<void(const EntryEnd&)> done);

std::unique_ptr<Operation> MakeServiceTick(std::shared_ptr<ServiceModeState> state,
                                           const ServiceModeTimings& timings,
                                           ServiceStepSinks sinks,
                                           std::function<void(const TickEnd&)> done);

// The relays (stay in service mode with `relayByte`) or, with `leave`, the leave command, whose
// acknowledgement takes the session out of the service mode and locks the panel anew.
std::unique_ptr<Operation> MakeServiceCommand(const RequestHeader& command, bool leave);

} // namespace kovl::device
