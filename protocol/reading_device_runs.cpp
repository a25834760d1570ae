/*
 * Moves recorder pages over the serial link one at a time, opening each exchange with a header
 * sent after the input is cleared. Both runs first take an ExchangeGuard and then ask for a stop
 * before each page, so a stop never falls between a header and its data. The read run gathers
 * pages in a buffer of its own and hands them over at the end. The write run has nothing to hand
 * back: pages sent before a failure or a stop stay sent.
 */
#include "protocol/reading_device_runs.h"

#include <array>
#include <cstdint>
#include <memory>

#include "protocol/link_failures.h"
#include "protocol/reading_device_header.h"
#include "protocol/request_frames.h"

namespace kovl {

namespace {

// Input left from before (a page that came late, an answer longer than six bytes) would shift
// every page after it, and this link has no CRC to notice: drop it before every header.
Status SendHeader(Link& link, const ReadingDeviceHeader& header) {
    link.ClearInput();
    return link.Write(header);
}

} // namespace

Status ReadingDeviceReadRun(Link& link, RecorderImage& image, const RunControl& control,
                            Milliseconds timeout) {
    ExchangeGuard guard(link);
    if (!guard.granted())
        return LinkBusy();
    auto buffer = std::make_unique<RecorderImage>();
    for (std::size_t page = 0; page < kPageCount; ++page) {
        if (control.StopRequested())
            return OperationCancelled();
        const auto header =
            BuildReadingDeviceHeader(kFunctionRead, static_cast<std::uint16_t>(page), 0);
        if (auto sent = SendHeader(link, header); !sent)
            return WithContext(sent.failure(), PageContext(page));
        if (auto read = link.ReadExactly(buffer->page(page), timeout); !read)
            return WithContext(read.failure(), PageContext(page));
        control.Report(page + 1, kPageCount);
    }
    // Reached only after the last page, so a cancelled run leaves the caller's image as it was
    // too.
    image.bytes = buffer->bytes;
    return Success();
}

Status ReadingDeviceWriteRun(Link& link, ConstBytes image, std::size_t startOffset,
                             std::size_t pageCount, const RunControl& control,
                             Milliseconds timeout) {
    const std::size_t firstPage = startOffset / kPageSize;
    // The size comparison must stand before the subtraction, which is unsigned and would wrap for
    // an offset past the end. With 1584 bytes and offset 1056, (1584 - 1056) / 528 leaves room for
    // one page, so a count of 2 is refused.
    if (startOffset % kPageSize != 0 || !PagesInsideImage(firstPage, pageCount) ||
        startOffset > image.size() || pageCount > (image.size() - startOffset) / kPageSize)
        return Failure{FailureKind::InvalidInput, kWriteRangeMessage};

    ExchangeGuard guard(link);
    if (!guard.granted())
        return LinkBusy();
    // The same start goes into each header of the run while the page number advances. Only the low
    // 16 bits fit: offset 66000 (page 125) is sent as 464.
    const auto startField = static_cast<std::uint16_t>(startOffset & 0xFFFF);
    std::array<std::uint8_t, kReadingDeviceWriteReplySize> answer{};
    for (std::size_t index = 0; index < pageCount; ++index) {
        const std::size_t page = firstPage + index;
        if (control.StopRequested())
            return OperationCancelled();
        const auto header =
            BuildReadingDeviceHeader(kFunctionWrite, static_cast<std::uint16_t>(page), startField);
        if (auto sent = SendHeader(link, header); !sent)
            return WithContext(sent.failure(), PageContext(page));
        // `image` is indexed from page 0 of the recorder, not from the first page written: offset
        // 1056 means page 2 and bytes 1056..1583.
        if (auto sent = link.Write(image.subspan(startOffset + index * kPageSize, kPageSize));
            !sent)
            return WithContext(sent.failure(), PageContext(page));
        if (auto read = link.ReadExactly(answer, timeout); !read)
            return WithContext(read.failure(), PageContext(page));
        control.Report(index + 1, pageCount);
    }
    return Success();
}

} // namespace kovl
