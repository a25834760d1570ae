#pragma once
// The repeat rule of the whole-image runs: a failed page is asked for or sent again at once, at
// most `maxRepeats` times; a closed or held link, a cancel or a refused request end the run.

#include <cstddef>
#include <string>

#include "model/outcome.h"
#include "protocol/image_transfer.h"

namespace kovl::device {

// Repeating cannot help.
bool EndsTheRun(FailureKind kind);

// "Регистратор не прочитан: страница 40, запросов: 3", the last failure in the detail.
Failure GaveUp(const char* what, std::size_t page, std::size_t requests, const Failure& last);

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
