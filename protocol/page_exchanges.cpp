/*
 * Carries out single-page reads and writes as request and reply exchanges over a Link. The public
 * functions check the page number or block size, choose the request header and pauses, and pass
 * the work to a shared helper. Reads meet in ReadPage, which returns a page only after the CRC and
 * surplus checks. Writes meet in AcknowledgedWrite, directly for a bare page or through
 * WriteWithName when the adjuster's name follows the page. No state is kept between calls, and the
 * first failure ends the call without a retry here.
 */
#include "protocol/page_exchanges.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/mode_record.h"
#include "protocol/link_failures.h"
#include "protocol/replies.h"
#include "protocol/reply_checks.h"
#include "protocol/request_frames.h"
#include "protocol/surplus_input.h"

namespace kovl {

namespace {

// Builds the InvalidInput failure for a call stopped before its exchange, for example "Блок должен
// занимать 528 байт (страница 3)".
Failure Refused(const char* message, std::size_t page) {
    return WithContext(Failure{FailureKind::InvalidInput, message}, PageContext(page));
}

Outcome<PageBytes> ReadPage(Link& link, std::size_t page, const RequestHeader& header,
                            const ExchangeTimings& timings) {
    ExchangeRequest request;
    request.header = header;
    request.replySize = kPageReplySize;
    request.context = PageContext(page);
    auto reply = ExchangeNotingSurplus(link, request, timings);
    if (!reply)
        return FailureOf(reply);
    // The CRC is judged before the surplus, so a reply that is both corrupted and too long is
    // reported as a CRC failure.
    if (auto check = CrcCheck(reply.value().bytes, request.context); !check)
        return FailureOf(check);
    // A stray byte ahead of the reply shifts it, and CRC-8 passes a shifted page once in 256;
    // its last byte left over is what gives it away.
    if (reply.value().surplus > 0)
        return WithContext(SurplusInput(reply.value().surplus), request.context);
    PageBytes bytes{};
    // Only the first kPageSize bytes go to the caller; the check byte has served its purpose by
    // now.
    std::copy_n(reply.value().bytes.begin(), kPageSize, bytes.begin());
    return bytes;
}

// Success means that the acknowledgement came and passed its check; the page is not read back to
// compare. Unlike ReadPage, this uses plain Exchange, so no surplus count is looked at here.
Status AcknowledgedWrite(Link& link, std::size_t page, const RequestHeader& header,
                         std::vector<std::uint8_t> dataBlock, const BlockPauses& pauses,
                         const ExchangeTimings& timings) {
    ExchangeRequest request;
    request.header = header;
    request.dataBlock = std::move(dataBlock);
    request.pauses = pauses;
    request.replySize = kAcknowledgementSize;
    request.context = PageContext(page);
    auto reply = Exchange(link, request, timings);
    if (!reply)
        return FailureOf(reply);
    return AcknowledgementCheck(reply.value(), request.context);
}

Status WriteWithName(Link& link, std::size_t page, const RequestHeader& header, ConstBytes bytes,
                     std::string_view adjusterName, const BlockPauses& pauses,
                     const ExchangeTimings& timings) {
    // The size is checked before the data block is built, so a wrong block never reaches the link.
    if (bytes.size() != kPageSize)
        return Refused(kWrongBlockSizeMessage, page);
    return AcknowledgedWrite(link, page, header, PageWithNameDataBlock(bytes, adjusterName), pauses,
                             timings);
}

} // namespace

bool IsModeBlockPage(std::size_t page) {
    // The upper bound is exclusive: with four modes starting at page 1, page 4 passes while 0 and
    // 5 do not.
    return page >= kFirstModePage && page < kFirstModePage + static_cast<std::size_t>(kModeCount);
}

Outcome<PageBytes> ReadImagePage(Link& link, std::size_t page, const ExchangeTimings& timings) {
    // The range check must stay ahead of the cast to 16 bits: a larger number would wrap, 65537
    // becoming 1, and address another page.
    if (page >= kPageCount)
        return Refused(kPageOutsideImageMessage, page);
    return ReadPage(link, page, ReadWholeImagePageRequest(static_cast<std::uint16_t>(page)),
                    timings);
}

Outcome<PageBytes> ReadBlockPage(Link& link, std::size_t page, const ExchangeTimings& timings) {
    if (page >= kPageCount)
        return Refused(kPageOutsideImageMessage, page);
    return ReadPage(link, page, ReadBlockPageRequest(static_cast<std::uint16_t>(page)), timings);
}

Status WritePage(Link& link, std::size_t page, ConstBytes bytes, const BlockPauses& pauses,
                 const ExchangeTimings& timings) {
    if (page >= kPageCount)
        return Refused(kPageOutsideImageMessage, page);
    if (bytes.size() != kPageSize)
        return Refused(kWrongBlockSizeMessage, page);
    return AcknowledgedWrite(link, page, WritePageRequest(static_cast<std::uint16_t>(page)),
                             PageDataBlock(bytes), pauses, timings);
}

Status WriteNormalisationBlock(Link& link, ConstBytes page0, std::string_view adjusterName,
                               const ExchangeTimings& timings) {
    // This request takes no page number; kNormalisationPage serves only to name the page in
    // failures.
    return WriteWithName(link, kNormalisationPage, WriteNormalisationRequest(), page0, adjusterName,
                         kNormalisationWritePauses, timings);
}

Status WriteModeBlock(Link& link, std::size_t modePage, ConstBytes bytes,
                      std::string_view adjusterName, const ExchangeTimings& timings) {
    // The page is checked here and the block size in WriteWithName, so a call wrong in both
    // reports the page.
    if (!IsModeBlockPage(modePage))
        return Refused(kNotAModePageMessage, modePage);
    return WriteWithName(link, modePage,
                         WriteModeOrOptionsRequest(static_cast<std::uint16_t>(modePage)), bytes,
                         adjusterName, kModeWritePauses, timings);
}

Status WriteOptionsBlock(Link& link, ConstBytes page5, std::string_view adjusterName,
                         const ExchangeTimings& timings) {
    // Options share the request builder with the modes, so the page number passed to it tells the
    // two apart. WriteModeBlock would refuse this page.
    return WriteWithName(link, kOptionsPage,
                         WriteModeOrOptionsRequest(static_cast<std::uint16_t>(kOptionsPage)), page5,
                         adjusterName, kOptionsWritePauses, timings);
}

Status WriteIdentificationBlock(Link& link, ConstBytes page6, std::string_view adjusterName,
                                const ExchangeTimings& timings) {
    return WriteWithName(link, kIdentificationPage, WriteIdentificationRequest(), page6,
                         adjusterName, kIdentificationWritePauses, timings);
}

} // namespace kovl
