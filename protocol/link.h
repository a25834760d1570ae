#pragma once
// The one transport under every device exchange. The serial line of the reading device, the TCP
// connection of the Wi-Fi tool and the in-memory link look alike to the exchange logic, which
// therefore needs no event loop: an adapter that must keep a window alive does so inside its
// own waits (ReadExactly, Pause).
//
// Single-threaded: one caller at a time. Every implementation passes the contract suite in
// tests/protocol/link_contract.h.

#include <chrono>
#include <cstddef>

#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

using Milliseconds = std::chrono::milliseconds;

class Link {
  public:
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    virtual ~Link() = default;

    // All of `bytes`, in order. Closed once either end has closed.
    virtual Status Write(ConstBytes bytes) = 0;

    // Fills `destination` completely within `timeout`. Fails with Timeout when the time passes
    // first and with Closed when the link ends first (without waiting out the time). On failure
    // the bytes that did come are consumed and lie at the front of `destination`; the failure's
    // detail says how many. Bytes that arrive after the time-out stay for the next read.
    virtual Status ReadExactly(MutableBytes destination, Milliseconds timeout) = 0;

    // Drops every byte that has arrived and is not yet read; returns how many it dropped, so
    // that a caller can tell a clean line from one that sent more than it was asked for.
    virtual std::size_t ClearInput() = 0;

    // Ends the link; afterwards Write and ReadExactly fail with Closed. Closing twice is harmless.
    virtual void Close() = 0;

    // Lets `duration` pass. A Qt adapter processes window events meanwhile, so timers may fire.
    virtual void Pause(Milliseconds duration) = 0;

    // True while an exchange runs on this link (see ExchangeGuard).
    bool InExchange() const { return inExchange_; }
    // True after an exchange whose reply did not come in time: that reply may still arrive.
    bool LateReplyPossible() const { return lateReplyPossible_; }

  private:
    friend class ExchangeGuard;
    bool inExchange_ = false;
    bool lateReplyPossible_ = false;
};

// Holds a link for one exchange. Waits inside an exchange may run window timers; one of them
// starting a second exchange on the same link would put its bytes between a header and its
// data block. The second guard is therefore not granted and its exchange sends nothing.
class ExchangeGuard {
  public:
    explicit ExchangeGuard(Link& link) : link_(link), granted_(!link.inExchange_) {
        if (granted_)
            link_.inExchange_ = true;
    }
    ~ExchangeGuard() {
        if (granted_)
            link_.inExchange_ = false;
    }
    ExchangeGuard(const ExchangeGuard&) = delete;
    ExchangeGuard& operator=(const ExchangeGuard&) = delete;

    bool granted() const { return granted_; }
    void SetLateReplyPossible(bool possible) { link_.lateReplyPossible_ = possible; }

  private:
    Link& link_;
    bool granted_;
};

} // namespace kovl
