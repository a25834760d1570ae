#pragma once
// Time that moves only when a link waits: an in-memory read that must time out jumps to its
// deadline at once, so tests of time-outs and late replies never sleep.

#include "protocol/link.h"

namespace kovl {

class VirtualClock {
  public:
    Milliseconds Now() const { return now_; }
    void Advance(Milliseconds duration) {
        if (duration.count() > 0)
            now_ += duration;
    }
    // Never back.
    void AdvanceTo(Milliseconds moment) {
        if (moment > now_)
            now_ = moment;
    }

  private:
    Milliseconds now_{0};
};

} // namespace kovl
