/*
 * Compares pages read back with those written and turns the first difference into a failure; a
 * failed read is passed on without comparing.
 */
#include "protocol/read_back.h"

#include <algorithm>
#include <string>

#include "model/recorder_image.h"
#include "protocol/link_failures.h"
#include "protocol/page_exchanges.h"

namespace kovl {

Status ComparePages(ConstBytes written, ConstBytes readBack, std::size_t firstPage,
                    const char* message) {
    const auto [writtenEnd, readEnd] =
        std::mismatch(written.begin(), written.end(), readBack.begin(), readBack.end());
    // Both ends must be reached: the four-iterator mismatch stops at the shorter range, so a
    // missing tail counts as a difference.
    if (writtenEnd == written.end() && readEnd == readBack.end())
        return Success();
    // With 528-byte pages and firstPage 2, offset 1100 is byte 44 of page 4.
    const auto offset = static_cast<std::size_t>(writtenEnd - written.begin());
    std::string detail = "байт ";
    detail += std::to_string(offset % kPageSize);
    return WithContext(Failure{FailureKind::Verify, message, std::move(detail)},
                       PageContext(firstPage + offset / kPageSize));
}

Status VerifyBlockPage(Link& link, std::size_t page, ConstBytes written,
                       const ExchangeTimings& timings) {
    auto readBack = ReadBlockPage(link, page, timings);
    if (!readBack)
        return FailureOf(readBack);
    return ComparePages(written, readBack.value(), page);
}

} // namespace kovl
