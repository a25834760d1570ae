#pragma once
// The repeat count of the whole-image runs: a failed page is asked for or sent again, at most
// `maxRepeats` times (the rules themselves are protocol/image_transfer.h's).

#include <cstddef>
#include <string>

#include "model/outcome.h"
#include "protocol/image_transfer.h"

namespace kovl::device {

// Counts the requests of one page.
class PageAttempts {
  public:
    explicit PageAttempts(std::size_t maxRepeats) : maxRepeats_(maxRepeats) {}
    void NewPage() { requests_ = 0; }
    void Requested() { ++requests_; }
    std::size_t requests() const { return requests_; }
    // After a failed request: the page may be asked for again.
    bool MayRepeat() const { return requests_ <= maxRepeats_; }
    // The repeat about to be made (1 for the first), and how many are allowed.
    std::size_t repeat() const { return requests_; }
    std::size_t maxRepeats() const { return maxRepeats_; }

  private:
    std::size_t maxRepeats_;
    std::size_t requests_ = 0;
};

} // namespace kovl::device
