#pragma once
// Two ends of an in-memory connection over one virtual clock: what one end writes, the other
// reads. An end can answer by itself (a responder: the device side of a test, or a request
// handler), and can send late, send part of a reply or close at a chosen moment: everything a
// test needs to imitate a device that answers late, short, corrupted or not at all.
//
// Waiting costs no real time: a read that cannot be served jumps the clock to the next arrival
// or to its deadline. The clock must outlive both ends; destroying an end closes it.

#include <functional>
#include <memory>

#include "protocol/link.h"
#include "protocol/virtual_clock.h"

namespace kovl {

class InMemoryLink;

struct InMemoryLinkPair {
    std::unique_ptr<InMemoryLink> local;
    std::unique_ptr<InMemoryLink> remote;
};

class InMemoryLink final : public Link {
  public:
    // Called with what the other end wrote, at the moment it wrote it; answers through `self`.
    using Responder = std::function<void(ConstBytes received, InMemoryLink& self)>;

    static InMemoryLinkPair Connect(VirtualClock& clock);
    ~InMemoryLink() override;

    // From now on what the other end writes goes to `responder`, not to this end's input, and
    // reaches it at once even when sent with a delay.
    void SetResponder(Responder responder);
    // Like Write, arriving `delay` from now; lost when this end has closed by then.
    void SendAfter(Milliseconds delay, ConstBytes bytes);
    // Closes this end `delay` from now.
    void CloseAfter(Milliseconds delay);
    VirtualClock& clock() const;

    Status Write(ConstBytes bytes) override;
    Status ReadExactly(MutableBytes destination, Milliseconds timeout) override;
    std::size_t ClearInput() override;
    void Close() override;
    void Pause(Milliseconds duration) override;

  private:
    struct Shared;
    InMemoryLink(std::shared_ptr<Shared> shared, int end);
    void Deliver(ConstBytes bytes, Milliseconds arrival);

    std::shared_ptr<Shared> shared_;
    int end_;
};

} // namespace kovl
