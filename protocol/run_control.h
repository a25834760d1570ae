#pragma once
// What the caller of a page run sees and says while it runs: the pages done so far (a progress
// bar) and whether to stop (a "Отмена" button). Both may be left empty.

#include <cstddef>
#include <functional>

namespace kovl {

struct RunControl {
    // After every page that is done: pages done, pages in the run.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Asked before every exchange, repeats included; true ends the run with Cancelled.
    std::function<bool()> stopRequested;

    void Report(std::size_t done, std::size_t total) const {
        if (progress)
            progress(done, total);
    }
    bool StopRequested() const { return stopRequested && stopRequested(); }
};

} // namespace kovl
