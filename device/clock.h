#pragma once
// The time a session schedules by. The window passes a steady clock; tests the virtual clock
// that the in-memory link moves while it waits, so a session test costs no real time.

#include <chrono>

#include "protocol/link.h"
#include "protocol/virtual_clock.h"

namespace kovl::device {

// A moment on the session's clock. Finer than the protocol's milliseconds, so a pause of 2 ms is
// 2 ms, not whatever remains of the millisecond in which it began.
using Moment = std::chrono::microseconds;

class Clock {
  public:
    virtual ~Clock() = default;
    // Only differences count.
    virtual Moment Now() const = 0;
};

// Since it was made.
class SteadyClock final : public Clock {
  public:
    Moment Now() const override {
        return std::chrono::duration_cast<Moment>(std::chrono::steady_clock::now() - start_);
    }
    // The steady clock's time point of `moment`.
    std::chrono::steady_clock::time_point At(Moment moment) const { return start_ + moment; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClockSource final : public Clock {
  public:
    explicit VirtualClockSource(const VirtualClock& clock) : clock_(clock) {}
    Moment Now() const override { return clock_.Now(); }

  private:
    const VirtualClock& clock_;
};

} // namespace kovl::device
