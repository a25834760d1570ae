#pragma once
// Whole-image runs over the TCP device protocol: reading the recorder into an image, writing
// pages of an image into the device (a file written back, the recorder cleared). A failed page
// is asked for or sent again at once, at most `maxRepeats` times, so a run always ends.
// Each page is one exchange; between pages the link is free, so the caller keeps other
// exchanges (keep-alive, polls) away for the length of the run.

#include <cstddef>

#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/exchange.h"
#include "protocol/link.h"
#include "protocol/run_control.h"

namespace kovl {

inline constexpr std::size_t kDefaultPageRepeats = 20;
inline constexpr Milliseconds kPauseAfterReadiness{50};
inline constexpr Milliseconds kPauseBetweenPages{2};
// After a page timed out, the repeat of it waits until the link has been quiet this long: a
// reply that comes up to a whole time-out late is then dropped, not taken for the repeat's.
inline constexpr Milliseconds kLateReplySettle{1000};

inline constexpr const char* kImageNotReadMessage = "Регистратор не прочитан";
inline constexpr const char* kImageNotWrittenMessage = "Данные не записаны в прибор";
inline constexpr const char* kWrittenDataNotReadMessage = "Записанные данные не прочитаны";

struct PageRunOptions {
    // A page is requested at most 1 + maxRepeats times.
    std::size_t maxRepeats = kDefaultPageRepeats;
    ExchangeTimings timings;
};

// Repeating a page cannot help: the link is gone or held, the user stopped, the request is
// refused.
bool EndsThePageRun(FailureKind kind);
// "Регистратор не прочитан: страница 40, запросов: 3", the last failure in the detail.
Failure PageRunGaveUp(const char* what, std::size_t page, std::size_t requests,
                      const Failure& last);

// Readiness (Protocol with kDeviceNotReadyMessage when refused), a pause, then pages 0..745.
// `image` changes only when every page came clean: a page with bytes after it (still waiting
// when the next request would go out, or within kAfterLastPageWindow of the last page) is
// suspect, and is asked for again once the line has been quiet for kSurplusQuiet (at most
// kSurplusDrainLimit); that counts as one of its repeats. A page that fails every time ends the
// run with the kind of its last failure; Closed, Busy and Cancelled end it at once.
Status ReadWholeImage(Link& link, RecorderImage& image, const PageRunOptions& options = {},
                      const RunControl& control = {});

// Pages firstPage .. firstPage + pageCount - 1 of `image`, each acknowledged; repeats as above.
Status WriteImagePages(Link& link, const RecorderImage& image, std::size_t firstPage,
                       std::size_t pageCount, const PageRunOptions& options = {},
                       const RunControl& control = {});

// Reads pages firstPage .. firstPage + pageCount - 1 back with the whole-image read (repeats and
// the check for surplus as above) and compares each with `written`: a device that acknowledged a
// page but stored something else ends it with Verify, naming the page and the first byte that
// differs.
Status VerifyImagePages(Link& link, const RecorderImage& written, std::size_t firstPage,
                        std::size_t pageCount, const PageRunOptions& options = {},
                        const RunControl& control = {});

} // namespace kovl
