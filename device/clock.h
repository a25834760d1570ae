#pragma once
// The time a session schedules by. The window passes a steady clock; tests the virtual clock
// that the in-memory link moves while it waits, so a session test costs no real time.

#include <chrono>

#include "protocol/link.h"
#include "protocol/virtual_clock.h"

namespace kovl::device {

class Clock {
  public:
    virtual ~Clock() = default;
    // Only differences count.
    virtual Milliseconds Now() const = 0;
};

// Milliseconds since it was made.
class SteadyClock final : public Clock {
  public:
    Milliseconds Now() const override {
        return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start_);
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClockSource final : public Clock {
  public:
    explicit VirtualClockSource(const VirtualClock& clock) : clock_(clock) {}
    Milliseconds Now() const override { return clock_.Now(); }

  private:
    const VirtualClock& clock_;
};

} // namespace kovl::device
