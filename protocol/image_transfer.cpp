/*
 * Moves pages between a device and an image, one exchange at a time, with the same bounded repeat
 * loop around each page. WithRepeats checks for a stop, runs the attempt it is given and sorts a
 * failure into one that ends the run and one worth another request. Whole-image reading and
 * verifying both fetch through ReadRunPage, which also watches for stray bytes; writing relies on
 * the acknowledgement. Writing and verifying check the page range before the first request.
 */
#include "protocol/image_transfer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "protocol/command_exchanges.h"
#include "protocol/link_failures.h"
#include "protocol/page_exchanges.h"
#include "protocol/read_back.h"
#include "protocol/surplus_input.h"

namespace kovl {

namespace {

// A run of pages wholly inside the image, checked before anything is sent.
Status RunInsideImage(std::size_t firstPage, std::size_t pageCount) {
    // The message names the first page that lies outside: ten pages from 740 give 746, a start at
    // 800 gives 800.
    if (!PagesInsideImage(firstPage, pageCount))
        return WithContext(Failure{FailureKind::InvalidInput, kPageOutsideImageMessage},
                           PageContext(std::max(firstPage, kPageCount)));
    return Success();
}

// `attempt` makes one exchange for the page and returns its status.
template <class Attempt>
Status WithRepeats(Link& link, const char* what, std::size_t page, const PageRunOptions& options,
                   const RunControl& control, Attempt attempt) {
    // With maxRepeats 2 there are 3 requests. The loop runs to its end only when all of them
    // failed, so `last` holds the newest failure by then.
    std::optional<Failure> last;
    const std::size_t allowed = options.maxRepeats + 1;
    for (std::size_t request = 0; request < allowed; ++request) {
        if (control.StopRequested())
            return OperationCancelled();
        Status status = attempt();
        if (status)
            return status;
        if (EndsThePageRun(status.kind()))
            return status;
        // More came than was asked for, or something else than an acknowledgement: let the
        // line fall quiet before the page goes again, so the repeat starts clean.
        if (status.kind() == FailureKind::Protocol)
            DrainUntilQuiet(link, kSurplusQuiet, kSurplusDrainLimit);
        // A time-out needs no drain here: Exchange marks the link and drains it before the next
        // request.
        last = status.failure();
    }
    return PageRunGaveUp(what, page, allowed, *last);
}

// One page read of a run, taken only when it came clean: its exchange and its CRC passed, and
// nothing more has come by the time the next request would go out (after the pause between
// pages, or a little longer after the last page of the run).
Outcome<PageBytes> ReadRunPage(Link& link, std::size_t page, bool lastOfRun,
                               const ExchangeTimings& timings) {
    auto bytes = ReadImagePage(link, page, timings);
    if (!bytes)
        return bytes;
    // This wait is also the pause between pages, so the read loops have none of their own.
    const Milliseconds window = lastOfRun ? kAfterLastPageWindow : kPauseBetweenPages;
    if (Status clean = NothingFollows(link, window, PageContext(page)); !clean)
        return FailureOf(clean);
    return bytes;
}

} // namespace

// The other kinds, such as Timeout, Checksum and Protocol, may be cured by asking again.
bool EndsThePageRun(FailureKind kind) {
    return kind == FailureKind::Closed || kind == FailureKind::Busy ||
           kind == FailureKind::Cancelled || kind == FailureKind::InvalidInput;
}

// Keeps the kind of the last failure, so the caller can still tell a time-out from a checksum
// error, and folds its message and detail into one text.
Failure PageRunGaveUp(const char* what, std::size_t page, std::size_t requests,
                      const Failure& last) {
    std::string message = what;
    message += ": ";
    message += PageContext(page);
    message += ", запросов: ";
    message += std::to_string(requests);
    std::string detail = last.message;
    if (!last.detail.empty()) {
        detail += ": ";
        detail += last.detail;
    }
    return Failure{last.kind, std::move(message), std::move(detail)};
}

Status ReadWholeImage(Link& link, RecorderImage& image, const PageRunOptions& options,
                      const RunControl& control) {
    if (control.StopRequested())
        return OperationCancelled();
    // Readiness is outside the repeat loop: one refusal or time-out ends the run before any page
    // is requested.
    if (auto ready = CheckReadiness(link, options.timings); !ready)
        return ready;
    link.Pause(kPauseAfterReadiness);

    // Holds all 746 pages off the stack; an early return frees it and leaves `image` as it was.
    auto buffer = std::make_unique<RecorderImage>();
    for (std::size_t page = 0; page < kPageCount; ++page) {
        const bool last = page + 1 == kPageCount;
        auto done =
            WithRepeats(link, kImageNotReadMessage, page, options, control, [&]() -> Status {
                auto bytes = ReadRunPage(link, page, last, options.timings);
                if (!bytes)
                    return FailureOf(bytes);
                std::copy(bytes.value().begin(), bytes.value().end(), buffer->page(page).begin());
                return Success();
            });
        if (!done)
            return done;
        control.Report(page + 1, kPageCount);
    }
    image.bytes = buffer->bytes;
    return Success();
}

// Pages go out in rising order and nothing is rolled back: when page 12 of a run from 10 fails for
// good, pages 10 and 11 stay written. A repeat sends the same bytes to the same page.
Status WriteImagePages(Link& link, const RecorderImage& image, std::size_t firstPage,
                       std::size_t pageCount, const PageRunOptions& options,
                       const RunControl& control) {
    if (const Status inside = RunInsideImage(firstPage, pageCount); !inside)
        return inside;
    for (std::size_t index = 0; index < pageCount; ++index) {
        const std::size_t page = firstPage + index;
        auto done = WithRepeats(link, kImageNotWrittenMessage, page, options, control, [&] {
            return WritePage(link, page, image.page(page), kImagePageWritePauses, options.timings);
        });
        if (!done)
            return done;
        control.Report(index + 1, pageCount);
    }
    return Success();
}

Status VerifyImagePages(Link& link, const RecorderImage& written, std::size_t firstPage,
                        std::size_t pageCount, const PageRunOptions& options,
                        const RunControl& control) {
    if (const Status inside = RunInsideImage(firstPage, pageCount); !inside)
        return inside;
    for (std::size_t index = 0; index < pageCount; ++index) {
        const std::size_t page = firstPage + index;
        const bool last = index + 1 == pageCount;
        PageBytes stored{};
        auto done =
            WithRepeats(link, kWrittenDataNotReadMessage, page, options, control, [&]() -> Status {
                auto bytes = ReadRunPage(link, page, last, options.timings);
                if (!bytes)
                    return FailureOf(bytes);
                stored = bytes.value();
                return Success();
            });
        if (!done)
            return done;
        // The comparison is outside WithRepeats, so a difference ends the run at once, without a
        // second read of the page.
        if (auto same = ComparePages(written.page(page), stored, page); !same)
            return same;
        control.Report(index + 1, pageCount);
    }
    return Success();
}

} // namespace kovl
