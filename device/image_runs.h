#pragma once
// The whole-image runs of the Wi-Fi tool as operations: reading the recorder (readiness, a
// pause, pages 0..745 with a pause after each) and, in factory mode, writing pages of an image
// into the device and reading every one of them back. Each page is one step, so the window
// stays alive between pages and a cancel ends the run at the next one; a page that fails is
// asked for again at once, with the repeat in the progress ("Повтор страницы 50 (2 из 20)").
// Nothing else uses the link for the length of a run: no keep-alive, no poll between its pages.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "device/operation.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/image_transfer.h"

namespace kovl::device {

struct RunProgress {
    std::size_t done = 0;  // pages through
    std::size_t total = 0; // pages of this pass
    // Empty, or "Повтор страницы 50 (2 из 20)" while a page is asked for again.
    std::string repeat;
    bool verifying = false; // the read-back pass of a write
};

using SharedImage = std::shared_ptr<const RecorderImage>;

struct RunSinks {
    std::function<void(const RunProgress&)> progress;
    // The read image (or the image written, once read back).
    std::function<void(const Outcome<SharedImage>&)> done;
};

std::unique_ptr<Operation> MakeWholeRead(const PageRunOptions& options, RunSinks sinks);

// Pages firstPage .. firstPage + pageCount - 1 of `image`, each acknowledged, then all read back
// and compared: a device that stored something else ends it with Verify.
std::unique_ptr<Operation> MakeImageWrite(SharedImage image, std::size_t firstPage,
                                          std::size_t pageCount, const PageRunOptions& options,
                                          RunSinks sinks);

} // namespace kovl::device
