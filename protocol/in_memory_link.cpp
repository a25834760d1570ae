/*
 * Joins two link ends inside one process and runs them on a virtual clock, so time-outs and delays
 * pass without real waiting. Sent bytes go straight to the other end's responder if it has one;
 * otherwise they queue with an arrival time until a read or a clear finds them due. A blocked read
 * moves the clock itself, from one event to the next, up to its deadline. Closing is a moment on
 * the same clock. Nothing here locks, so both ends and the clock belong to one thread.
 */
#include "protocol/in_memory_link.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "protocol/link_failures.h"

namespace kovl {

namespace {

struct Arrival {
    Milliseconds at;
    std::vector<std::uint8_t> bytes;
};

// `arrived` and `pending` are input on its way to this end, while `closedAt` is this end's own
// close and may still lie ahead.
struct End {
    // Not owned; null once the link object is gone.
    InMemoryLink* link = nullptr;
    std::deque<std::uint8_t> arrived;
    std::deque<Arrival> pending; // in order of arrival; equal times keep the order of sending
    std::optional<Milliseconds> closedAt;
    InMemoryLink::Responder responder;
};

bool ClosedBy(const End& end, Milliseconds moment) {
    return end.closedAt && *end.closedAt <= moment;
}

// Bytes a closed end had sent for arrival after its close never arrive.
bool Deliverable(const Arrival& arrival, const End& sender) {
    // The closing moment itself still counts: with a close at 50, bytes due at 50 arrive and bytes
    // due at 51 do not.
    return !sender.closedAt || arrival.at <= *sender.closedAt;
}

} // namespace

// Both links own this jointly, so it outlives whichever goes first. The clock is only referenced
// and must outlive both.
struct InMemoryLink::Shared {
    explicit Shared(VirtualClock& time) : clock(time) {}
    VirtualClock& clock;
    std::array<End, 2> ends;

    End& own(int end) { return ends[static_cast<std::size_t>(end)]; }
    End& other(int end) { return ends[static_cast<std::size_t>(1 - end)]; }

    // Moves what has arrived by now from pending into the end's input.
    void Promote(int end) {
        End& receiver = own(end);
        const End& sender = other(end);
        const auto now = clock.Now();
        // `pending` is sorted by time, so the first arrival still ahead ends the loop.
        while (!receiver.pending.empty() && receiver.pending.front().at <= now) {
            const Arrival& arrival = receiver.pending.front();
            if (Deliverable(arrival, sender))
                receiver.arrived.insert(receiver.arrived.end(), arrival.bytes.begin(),
                                        arrival.bytes.end());
            receiver.pending.pop_front();
        }
    }

    // The next moment at which something changes for a reader at `end`.
    std::optional<Milliseconds> NextEvent(int end) {
        const End& receiver = own(end);
        const End& sender = other(end);
        const auto now = clock.Now();
        std::optional<Milliseconds> next;
        // Only moments after now count, so each step of a waiting read moves the clock forward and
        // cannot spin in place.
        auto consider = [&](Milliseconds moment) {
            if (moment > now && (!next || moment < *next))
                next = moment;
        };
        for (const auto& arrival : receiver.pending)
            if (Deliverable(arrival, sender)) {
                consider(arrival.at);
                break;
            }
        if (sender.closedAt)
            consider(*sender.closedAt);
        if (receiver.closedAt)
            consider(*receiver.closedAt);
        return next;
    }
};

InMemoryLinkPair InMemoryLink::Connect(VirtualClock& clock) {
    auto shared = std::make_shared<Shared>(clock);
    InMemoryLinkPair pair{std::unique_ptr<InMemoryLink>(new InMemoryLink(shared, 0)),
                          std::unique_ptr<InMemoryLink>(new InMemoryLink(shared, 1))};
    return pair;
}

InMemoryLink::InMemoryLink(std::shared_ptr<Shared> shared, int end)
    : shared_(std::move(shared)), end_(end) {
    shared_->own(end_).link = this;
}

// Closing first lets the surviving end see the close; dropping the responder releases whatever it
// captured.
InMemoryLink::~InMemoryLink() {
    Close();
    shared_->own(end_).link = nullptr;
    shared_->own(end_).responder = nullptr;
}

void InMemoryLink::SetResponder(Responder responder) {
    shared_->own(end_).responder = std::move(responder);
}

VirtualClock& InMemoryLink::clock() const {
    return shared_->clock;
}

void InMemoryLink::Deliver(ConstBytes bytes, Milliseconds arrival) {
    End& receiver = shared_->other(end_);
    if (ClosedBy(receiver, clock().Now()))
        return;
    // The responder runs inside the sender's call, so `arrival` plays no part on this path and
    // nothing is queued.
    if (receiver.responder && receiver.link) {
        // A copy: the responder may answer, and so write, before it is done with the bytes.
        const std::vector<std::uint8_t> received(bytes.begin(), bytes.end());
        // Called through a copy, so a responder that replaces itself with SetResponder does not
        // destroy the function being run.
        auto responder = receiver.responder;
        responder(received, *receiver.link);
        return;
    }
    // Inserts behind equal times: with 10, 20, 20 queued, a new 20 goes last and a 15 goes after
    // the 10.
    auto position = std::upper_bound(
        receiver.pending.begin(), receiver.pending.end(), arrival,
        [](Milliseconds moment, const Arrival& queued) { return moment < queued.at; });
    receiver.pending.insert(position, Arrival{arrival, {bytes.begin(), bytes.end()}});
}

void InMemoryLink::SendAfter(Milliseconds delay, ConstBytes bytes) {
    const auto now = clock().Now();
    if (bytes.empty() || ClosedBy(shared_->own(end_), now))
        return;
    Deliver(bytes, now + std::max(delay, Milliseconds{0}));
}

void InMemoryLink::CloseAfter(Milliseconds delay) {
    End& own = shared_->own(end_);
    const auto moment = clock().Now() + std::max(delay, Milliseconds{0});
    // The earliest close wins: after a close due at 30, asking for one at 100 changes nothing.
    if (!own.closedAt || moment < *own.closedAt)
        own.closedAt = moment;
}

Status InMemoryLink::Write(ConstBytes bytes) {
    const auto now = clock().Now();
    if (ClosedBy(shared_->own(end_), now) || ClosedBy(shared_->other(end_), now))
        return WriteClosed();
    if (!bytes.empty())
        Deliver(bytes, now);
    return Success();
}

Status InMemoryLink::ReadExactly(MutableBytes destination, Milliseconds timeout) {
    const std::size_t wanted = destination.size();
    // Fixed once at the start, so bytes trickling in do not extend the wait.
    const auto deadline = clock().Now() + std::max(timeout, Milliseconds{0});
    End& own = shared_->own(end_);
    std::size_t filled = 0;
    for (;;) {
        if (ClosedBy(own, clock().Now()))
            return ReadClosed(filled, wanted);
        shared_->Promote(end_);
        // Bytes are taken as they come and are not put back when the read later fails.
        const std::size_t take = std::min(own.arrived.size(), wanted - filled);
        std::copy_n(own.arrived.begin(), take, destination.begin() + filled);
        own.arrived.erase(own.arrived.begin(), own.arrived.begin() + take);
        filled += take;
        if (filled == wanted)
            return Success();
        // What a closed end sent before its close has been promoted by now.
        if (ClosedBy(shared_->other(end_), clock().Now()))
            return ReadClosed(filled, wanted);
        const auto next = shared_->NextEvent(end_);
        // An event exactly at the deadline is still served. From 0 with a time-out of 100 and
        // arrivals at 40 and 120, the clock stops at 40, takes those bytes, then goes to 100 and
        // the read times out.
        if (!next || *next > deadline) {
            clock().AdvanceTo(deadline);
            return ReadTimedOut(filled, wanted, timeout);
        }
        clock().AdvanceTo(*next);
    }
}

// Drops only what is due by now and leaves the clock alone; later arrivals stay pending, as a late
// reply would.
std::size_t InMemoryLink::ClearInput() {
    shared_->Promote(end_);
    auto& arrived = shared_->own(end_).arrived;
    const std::size_t dropped = arrived.size();
    arrived.clear();
    return dropped;
}

void InMemoryLink::Close() {
    End& own = shared_->own(end_);
    const auto now = clock().Now();
    // A close that already took effect keeps its earlier time. Only this end's input is discarded;
    // what it sent for arrival up to now can still be read by the other end.
    if (!own.closedAt || now < *own.closedAt)
        own.closedAt = now;
    own.arrived.clear();
    own.pending.clear();
}

void InMemoryLink::Pause(Milliseconds duration) {
    // The clock is shared, so time passes for the other end too.
    clock().Advance(duration);
}

} // namespace kovl
