/*
 * Runs single exchanges with the device and turns the replies into statuses or values. All but the
 * keep-alive build a request with its reply size and context, pass it to Exchange and hand a
 * transport failure on. What follows differs: an acknowledgement check, a CRC check before
 * decoding, or, for the status record, a CRC result that is only stored.
 */
#include "protocol/command_exchanges.h"

#include <algorithm>
#include <utility>

#include "protocol/reply_checks.h"

namespace kovl {

namespace {

constexpr const char* kReadinessContext = "готовность прибора";
constexpr const char* kClockContext = "часы прибора";
constexpr const char* kStatusContext = "состояние прибора";
constexpr const char* kServiceContext = "служебная команда";

// Leaves the data block empty and the pauses at zero, which Exchange takes as a header-only
// request; WriteClock fills them in afterwards.
ExchangeRequest Request(const RequestHeader& header, std::size_t replySize, const char* context) {
    ExchangeRequest request;
    request.header = header;
    request.replySize = replySize;
    request.context = context;
    return request;
}

Status Acknowledged(Link& link, ExchangeRequest request, const ExchangeTimings& timings) {
    auto reply = Exchange(link, request, timings);
    if (!reply)
        return FailureOf(reply);
    // The request was not moved into Exchange because its context is needed again here.
    return AcknowledgementCheck(reply.value(), request.context);
}

} // namespace

Status CheckReadiness(Link& link, const ExchangeTimings& timings) {
    auto reply = Exchange(
        link, Request(ReadinessRequest(), kAcknowledgementSize, kReadinessContext), timings);
    if (!reply)
        return FailureOf(reply);
    // Only the detail of the failed check survives, under the fixed not-ready message, so the
    // check gets no context.
    if (auto check = AcknowledgementCheck(reply.value(), {}); !check)
        return Failure{FailureKind::Protocol, kDeviceNotReadyMessage, check.failure().detail};
    return Success();
}

Outcome<ClockDateTime> ReadClock(Link& link, const ExchangeTimings& timings) {
    auto reply =
        Exchange(link, Request(ReadClockRequest(), kClockReplySize, kClockContext), timings);
    if (!reply)
        return FailureOf(reply);
    if (auto check = CrcCheck(reply.value(), kClockContext); !check)
        return FailureOf(check);
    // A matching CRC does not make the date possible: decoding checks no ranges, so
    // ClockDateTimeValid is left to the caller.
    return DecodeClockRecord(reply.value());
}

Status WriteClock(Link& link, const ClockDateTime& value, int dayOfWeek,
                  std::string_view adjusterName, const ExchangeTimings& timings) {
    auto request = Request(WriteClockRequest(), kAcknowledgementSize, kClockContext);
    request.dataBlock = BuildDataBlock(EncodeClockWrite(value, dayOfWeek, adjusterName));
    request.pauses = kClockWritePauses;
    return Acknowledged(link, std::move(request), timings);
}

Outcome<ReceivedStatus> ReadStatus(Link& link, const RequestHeader& request,
                                   const ExchangeTimings& timings) {
    auto reply = Exchange(link, Request(request, kStatusReplySize, kStatusContext), timings);
    if (!reply)
        return FailureOf(reply);
    ReceivedStatus status;
    // Needs no length check, as a successful Exchange returns exactly kStatusReplySize bytes; that
    // size must not fall below kStatusRecordSize.
    std::copy_n(reply.value().begin(), kStatusRecordSize, status.record.begin());
    status.crc = CheckReplyCrc(reply.value());
    return status;
}

Status SendServiceCommand(Link& link, const RequestHeader& command,
                          const ExchangeTimings& timings) {
    return Acknowledged(link, Request(command, kAcknowledgementSize, kServiceContext), timings);
}

Status SendKeepAlive(Link& link) {
    return SendOnly(link, KeepAliveRequest());
}

} // namespace kovl
