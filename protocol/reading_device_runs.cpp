/*
 * Moves runs of pages over the link in three ways: reading a whole image, writing a range and
 * reading a range back for comparison. All three hand a per-page exchange to one shared loop,
 * which holds the link's guard, checks for a stop request before each request and accepts a page
 * only if no extra bytes follow its reply. A page with extra bytes is asked for again after the
 * line falls quiet, so each exchange must be repeatable: it addresses its data by page number and
 * overwrites what an earlier attempt left.
 */
#include "protocol/reading_device_runs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/link_failures.h"
#include "protocol/read_back.h"
#include "protocol/reading_device_header.h"
#include "protocol/request_frames.h"
#include "protocol/surplus_input.h"

namespace kovl {

namespace {

bool RangeInsideImage(ConstBytes image, std::size_t startOffset, std::size_t pageCount) {
    // The order matters: startOffset is known to be within the image before it is subtracted, so
    // the unsigned difference cannot wrap, and dividing avoids an overflowing product. For 4224
    // bytes from offset 528, (4224 - 528) / 528 allows 7 pages and refuses 8.
    return startOffset % kPageSize == 0 && PagesInsideImage(startOffset / kPageSize, pageCount) &&
           startOffset <= image.size() && pageCount <= (image.size() - startOffset) / kPageSize;
}

Failure StillSurplus(std::size_t page, std::size_t requests, std::size_t dropped) {
    Failure failure = WithContext(SurplusInput(dropped), PageContext(page));
    failure.detail += ", запросов: ";
    failure.detail += std::to_string(requests);
    return failure;
}

// Pages firstPage .. firstPage + pageCount - 1, each asked for by `ask` (the header and what
// the device answers), each taken only when it came clean (see the header).
template <class Ask>
Status CleanPageRun(Link& link, std::size_t firstPage, std::size_t pageCount,
                    const RunControl& control, Ask ask) {
    ExchangeGuard guard(link);
    if (!guard.granted())
        return LinkBusy();
    // What came before the run follows no reply of it.
    link.ClearInput();
    // Repeats are counted per page, so trouble on one page does not use up the allowance of
    // another.
    std::vector<std::size_t> repeats(pageCount, 0);
    std::size_t index = 0;
    while (index < pageCount) {
        if (control.StopRequested())
            return OperationCancelled();
        const std::size_t page = firstPage + index;
        if (Status asked = ask(page); !asked)
            return WithContext(asked.failure(), PageContext(page));
        const bool last = index + 1 == pageCount;
        // No further header follows the last page, so late bytes would go unseen without this
        // wait.
        if (last)
            link.Pause(kAfterLastPageWindow);
        std::size_t surplus = link.ClearInput();
        if (surplus == 0) {
            control.Report(index + 1, pageCount);
            // The last page has had its pause and ends the run here, without the second check that
            // follows a report.
            if (last)
                break;
            // The progress lets the window's events run; what came meanwhile is still before
            // the next header.
            surplus = link.ClearInput();
            if (surplus == 0) {
                ++index;
                continue;
            }
        }
        // The first request is not a repeat, so a page fails after kSurplusRepeats + 1 requests in
        // all.
        if (repeats[index] == kSurplusRepeats)
            return StillSurplus(page, kSurplusRepeats + 1, surplus);
        ++repeats[index];
        // The index stays as it is, so the next turn asks for the same page. Its progress may then
        // be reported twice, when the extra bytes came during the report.
        DrainUntilQuiet(link, kSurplusQuiet, kSurplusDrainLimit);
    }
    return Success();
}

ReadingDeviceHeader HeaderOf(std::uint8_t function, std::size_t page, std::uint16_t startField) {
    return BuildReadingDeviceHeader(function, static_cast<std::uint16_t>(page), startField);
}

Status ReadPageInto(Link& link, std::size_t page, MutableBytes destination, Milliseconds timeout) {
    if (auto sent = link.Write(HeaderOf(kFunctionRead, page, 0)); !sent)
        return sent;
    return link.ReadExactly(destination, timeout);
}

} // namespace

Status ReadingDeviceReadRun(Link& link, RecorderImage& image, const RunControl& control,
                            Milliseconds timeout) {
    // Pages go into a separate image, so a stop or failure halfway leaves the caller's image as it
    // was.
    auto buffer = std::make_unique<RecorderImage>();
    const Status run = CleanPageRun(link, 0, kPageCount, control, [&](std::size_t page) {
        return ReadPageInto(link, page, buffer->page(page), timeout);
    });
    if (!run)
        return run;
    image.bytes = buffer->bytes;
    return Success();
}

Status ReadingDeviceWriteRun(Link& link, ConstBytes image, std::size_t startOffset,
                             std::size_t pageCount, const RunControl& control,
                             Milliseconds timeout) {
    if (!RangeInsideImage(image, startOffset, pageCount))
        return Failure{FailureKind::InvalidInput, kWriteRangeMessage};
    const std::size_t firstPage = startOffset / kPageSize;
    // The field belongs to the run, not the page: each header of the run repeats it. A run from
    // page 125 starts at 66000, and its low 16 bits are 464.
    const auto startField = static_cast<std::uint16_t>(startOffset & 0xFFFF);
    std::array<std::uint8_t, kReadingDeviceWriteReplySize> answer{};
    return CleanPageRun(link, firstPage, pageCount, control, [&](std::size_t page) -> Status {
        if (auto sent = link.Write(HeaderOf(kFunctionWrite, page, startField)); !sent)
            return sent;
        // For a run from offset 1056, firstPage is 2, so page 4 is taken from 1056 + 2 * 528 =
        // 2112.
        const std::size_t offset = startOffset + (page - firstPage) * kPageSize;
        if (auto sent = link.Write(image.subspan(offset, kPageSize)); !sent)
            return sent;
        // The reply is awaited only for its length; the bytes are overwritten by the next page's
        // reply and never looked at.
        return link.ReadExactly(answer, timeout);
    });
}

Status ReadingDeviceVerifyRun(Link& link, ConstBytes image, std::size_t startOffset,
                              std::size_t pageCount, const RunControl& control,
                              Milliseconds timeout) {
    if (!RangeInsideImage(image, startOffset, pageCount))
        return Failure{FailureKind::InvalidInput, kWriteRangeMessage};
    const std::size_t firstPage = startOffset / kPageSize;
    // The whole range is gathered before comparing, so a difference is reported only if every page
    // could be read; a link failure comes first.
    std::vector<std::uint8_t> stored(pageCount * kPageSize);
    const Status run = CleanPageRun(link, firstPage, pageCount, control, [&](std::size_t page) {
        const MutableBytes into(stored.data() + (page - firstPage) * kPageSize, kPageSize);
        return ReadPageInto(link, page, into, timeout);
    });
    if (!run)
        return run;
    // Passing firstPage makes the failure name the page of the image, not its place within the
    // range.
    return ComparePages(image.subspan(startOffset, pageCount * kPageSize), stored, firstPage,
                        kReadingDeviceDataDifferMessage);
}

} // namespace kovl
