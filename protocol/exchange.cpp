#include "protocol/exchange.h"

#include "protocol/link_failures.h"

namespace kovl {

namespace {

// Enough for a late page reply with the replies of a few repeats queued behind it; a link
// that keeps sending beyond that is cleared and left to the next exchange.
constexpr std::size_t kDrainLimit = 8 * 1024;

void PauseIfAny(Link& link, Milliseconds duration) {
    if (duration.count() > 0)
        link.Pause(duration);
}

// Drops input until nothing has come for `quiet`.
void Drain(Link& link, Milliseconds quiet) {
    std::uint8_t byte = 0;
    for (std::size_t dropped = 0; dropped < kDrainLimit; ++dropped)
        if (!link.ReadExactly({&byte, 1}, quiet))
            break;
    link.ClearInput();
}

void DropInput(Link& link, bool lateReplyPossible, Milliseconds settleTime) {
    if (lateReplyPossible)
        Drain(link, settleTime);
    else
        link.ClearInput();
}

} // namespace

Outcome<std::vector<std::uint8_t>> Exchange(Link& link, const ExchangeRequest& request,
                                            const ExchangeTimings& timings) {
    ExchangeGuard guard(link);
    if (!guard.granted())
        return WithContext(LinkBusy(), request.context);

    const bool lateReplyPossible = link.LateReplyPossible();
    DropInput(link, lateReplyPossible, timings.settleTime);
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
    DropInput(link, lateReplyPossible, timings.settleTime);
    guard.SetLateReplyPossible(false);
    return reply;
}

Status SendOnly(Link& link, const RequestHeader& header) {
    ExchangeGuard guard(link);
    if (!guard.granted())
        return LinkBusy();
    return link.Write(header);
}

} // namespace kovl
