#include "protocol/exchange.h"

#include <utility>

#include "protocol/link_failures.h"
#include "protocol/surplus_input.h"

namespace kovl {

namespace {

void PauseIfAny(Link& link, Milliseconds duration) {
    if (duration.count() > 0)
        link.Pause(duration);
}

// While a late reply is possible: until the link has been quiet for the settle time (at most
// the drain limit). Otherwise what has come.
DrainResult DropInput(Link& link, bool lateReplyPossible, const ExchangeTimings& timings) {
    if (lateReplyPossible)
        return DrainUntilQuiet(link, timings.settleTime, timings.drainLimit);
    return DrainResult{link.ClearInput(), true};
}

} // namespace

Outcome<std::vector<std::uint8_t>> Exchange(Link& link, const ExchangeRequest& request,
                                            const ExchangeTimings& timings) {
    auto reply = ExchangeNotingSurplus(link, request, timings);
    if (!reply)
        return FailureOf(reply);
    return std::move(reply.value().bytes);
}

Outcome<ExchangeReply> ExchangeNotingSurplus(Link& link, const ExchangeRequest& request,
                                             const ExchangeTimings& timings) {
    ExchangeGuard guard(link);
    if (!guard.granted())
        return WithContext(LinkBusy(), request.context);

    const bool lateReplyPossible = link.LateReplyPossible();
    DropInput(link, lateReplyPossible, timings);
    if (auto sent = link.Write(request.header); !sent)
        return WithContext(sent.failure(), request.context);
    if (!request.dataBlock.empty()) {
        PauseIfAny(link, request.pauses.before);
        if (auto sent = link.Write(request.dataBlock); !sent)
            return WithContext(sent.failure(), request.context);
        PauseIfAny(link, request.pauses.after);
    }

    std::vector<std::uint8_t> reply(request.replySize);
    if (auto read = link.ReadExactly(reply, timings.replyTimeout); !read) {
        if (read.kind() == FailureKind::Timeout)
            guard.SetLateReplyPossible(true);
        return WithContext(read.failure(), request.context);
    }
    // What came may have been the late reply; the reply to this request would follow it.
    const DrainResult after = DropInput(link, lateReplyPossible, timings);
    // A drain that never saw quiet may have left a reply on its way.
    guard.SetLateReplyPossible(!after.quiet);
    return ExchangeReply{std::move(reply), after.dropped};
}

Status SendOnly(Link& link, const RequestHeader& header) {
    ExchangeGuard guard(link);
    if (!guard.granted())
        return LinkBusy();
    return link.Write(header);
}

} // namespace kovl
