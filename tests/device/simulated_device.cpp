/*
 * Passes the bytes a client sends over an in-memory link to the device simulator and returns its
 * answers, altered as a test's plan asks. Time is one shared virtual clock: ticks that have fallen
 * due run before a request is handled, and RunUntil moves the clock from one due moment to the
 * next. A write comes as a header and then a data block, so the reaction chosen for the header
 * waits in awaitingBlock_ until the block arrives. SessionBench puts a session on the near end and
 * records its events.
 */
#include "tests/device/simulated_device.h"

#include <algorithm>

#include "protocol/page_exchanges.h"
#include "protocol/replies.h"

namespace kovl::test {

namespace {

// The same id must go to HandleReadEvent and ClientClosed, or a reconnect would not close the
// client that sent the requests.
constexpr ClientId kClient = 1;

ClockDateTime FixedDate() {
    return ClockDateTime{2024, 5, 17, 9, 41, 30};
}

} // namespace

SimulatedDevice::SimulatedDevice(std::unique_ptr<RecorderImage> image, int mode)
    : image_(std::move(image)), simulator_(std::make_unique<DeviceSimulator>(*image_)),
      ends_(InMemoryLink::Connect(clock_)) {
    simulator_->setCurrentMode(mode);
    simulator_->SwitchSimulation(true);
    ends_.remote->SetResponder(
        [this](ConstBytes bytes, InMemoryLink& self) { Receive(bytes, self); });
}

SimulatedDevice::~SimulatedDevice() = default;

std::unique_ptr<Link> SimulatedDevice::TakeLink() {
    // The first caller gets the end made by the constructor, which leaves ends_.local null, so a
    // later call builds a fresh pair. A half-finished write is dropped with the old connection,
    // but requests_ is kept, so `earlier` counts run on across connections.
    if (!ends_.local) {
        ends_ = InMemoryLink::Connect(clock_);
        ends_.remote->SetResponder(
            [this](ConstBytes bytes, InMemoryLink& self) { Receive(bytes, self); });
        simulator_->ClientClosed(kClient);
        awaitingBlock_.reset();
    }
    return std::move(ends_.local);
}

void SimulatedDevice::CloseAfter(Milliseconds delay) {
    ends_.remote->CloseAfter(delay);
}

std::vector<SeenRequest> SimulatedDevice::RequestsOf(std::uint8_t function) const {
    std::vector<SeenRequest> seen;
    for (const SeenRequest& request : requests_)
        if (request.request.function == function)
            seen.push_back(request);
    return seen;
}

std::size_t SimulatedDevice::CountOf(std::uint8_t function, std::uint8_t subCode,
                                     std::uint16_t page) const {
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const SeenRequest& seen) {
            return seen.request.function == function && seen.request.subCode == subCode &&
                   seen.request.page == page;
        }));
}

void SimulatedDevice::RunTicks() {
    const Milliseconds now = clock_.Now();
    while (nextSensorTick_ <= now || nextModelTick_ <= now) {
        // On a tie the sensor tick goes first. Due times grow by one period per tick instead of
        // jumping to now, so a long clock step still runs the missed ticks in time order.
        if (nextSensorTick_ <= nextModelTick_) {
            simulator_->SensorTick();
            nextSensorTick_ += Milliseconds{kSensorTickMs};
        } else {
            (void)simulator_->ModelTick();
            nextModelTick_ += Milliseconds{kModelTickMs};
        }
    }
}

Milliseconds SimulatedDevice::nextTick() const {
    return std::min(nextSensorTick_, nextModelTick_);
}

void SimulatedDevice::Receive(ConstBytes bytes, InMemoryLink& self) {
    RunTicks();
    Reaction reaction;
    std::optional<std::uint16_t> storedPage;
    bool statusRequest = false;
    // With a write pending, these bytes are its data block: they are neither parsed nor recorded
    // as a request.
    if (simulator_->HasPendingWrite() && awaitingBlock_) {
        reaction = awaitingBlock_->second;
        storedPage = awaitingBlock_->first.page;
        awaitingBlock_.reset();
    } else if (const auto request = ParseRequestHeader(bytes)) {
        // Counted before the push below, so the first request of its kind sees 0.
        const std::size_t earlier = CountOf(request->function, request->subCode, request->page);
        requests_.push_back({clock_.Now(), *request});
        statusRequest = request->function == kFunctionStatus;
        reaction = plan ? plan(*request, earlier) : Reaction{};
        if (request->function == kFunctionWrite)
            awaitingBlock_ = std::make_pair(*request, reaction);
    }
    WireClock wire;
    wire.monotonicMs = clock_.Now().count();
    wire.dateTime = FixedDate;
    std::vector<std::uint8_t> replies;
    std::optional<PageBytes> kept;
    // The simulator still handles and answers the block; copying the saved page back afterwards
    // undoes the storing.
    if (keepsPages && storedPage && *storedPage < kPageCount) {
        kept.emplace();
        std::copy_n(image_->page(*storedPage).begin(), kPageSize, kept->begin());
    }
    (void)simulator_->HandleReadEvent(kClient, bytes, wire, replies);
    if (kept)
        std::copy(kept->begin(), kept->end(), image_->page(*storedPage).begin());
    if (statusRequest && status) {
        const auto reply = StatusReply(*status);
        replies.assign(reply.begin(), reply.end());
    }
    // Acknowledged, but one byte stored otherwise.
    if (reaction.answer == Answer::StoresWrongly && storedPage && *storedPage < kPageCount)
        image_->page(*storedPage)[17] ^= 0x40;
    if (replies.empty())
        return;
    Deliver(self, std::move(replies), reaction, lastArrival_);
}

SessionBench::SessionBench(std::unique_ptr<RecorderImage> image, int mode)
    : device(std::move(image), mode), clock(device.clock()), session(clock) {
    session.Listen([this](const device::SessionEvent& event) { events.push_back(event); });
}

void SessionBench::Connect() {
    session.Attach(device.TakeLink(), "simulated");
    session.SetAuthorised(true);
}

bool SessionBench::RunUntil(const std::function<bool()>& done, Milliseconds limit) {
    const Milliseconds end = Now() + limit;
    // Each pass runs what is due or moves the clock on: a pass that does neither is a fault.
    for (int pass = 0; pass < 2000000; ++pass) {
        device.RunTicks();
        session.OnTick();
        // Tested before the limit, so a condition that first holds exactly at `end` still counts
        // as met.
        if (done && done())
            return true;
        const Milliseconds now = Now();
        if (now >= end)
            return false;
        const auto next = session.NextWakeUp();
        // The virtual clock moves in whole milliseconds.
        Milliseconds target = next ? std::max(std::chrono::ceil<Milliseconds>(*next), now) : end;
        // Session work is already due, so another pass runs it without moving the clock.
        if (target <= now && next && *next <= now)
            continue;
        // RunTicks has left both ticks later than now, so the clock gains at least 1 ms here. With
        // now at 100, a wake-up at 100.4 and the next tick at 150, the target is 101.
        target = std::min({std::max(target, now + Milliseconds{1}), end, device.nextTick()});
        device.clock().AdvanceTo(target);
    }
    return false;
}

void SessionBench::RunFor(Milliseconds duration) {
    RunUntil(nullptr, duration);
}

std::vector<device::SessionEvent> SessionBench::EventsOf(device::SessionEvent::Kind kind) const {
    std::vector<device::SessionEvent> chosen;
    for (const auto& event : events)
        if (event.kind == kind)
            chosen.push_back(event);
    return chosen;
}

} // namespace kovl::test
