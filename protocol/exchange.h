#pragma once
// One request/reply exchange of the TCP device protocol, indivisible: one call sends the header,
// the data block with its pauses, reads exactly the reply and drops surplus input. No other
// exchange can start on the link while it runs (ExchangeGuard).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/outcome.h"
#include "protocol/link.h"
#include "protocol/request_frames.h"

namespace kovl {

inline constexpr Milliseconds kReplyTimeout{1000};
inline constexpr Milliseconds kSettleTime{250};
inline constexpr Milliseconds kDrainLimit{2000};

struct ExchangeTimings {
    Milliseconds replyTimeout = kReplyTimeout;
    // A reply that did not come in time may still be on its way, and replies carry no page
    // number. After a time-out the link is drained before the next request and again after the
    // next reply that comes, each time until it has been quiet this long, so the late reply
    // (or the reply to a repeat queued behind it) is not taken for the reply to a later request.
    Milliseconds settleTime = kSettleTime;
    // Each such drain ends after this long in all, quiet or not: a peer that keeps sending
    // cannot hold an exchange.
    Milliseconds drainLimit = kDrainLimit;
};

// Pauses around a data block; each write names its own.
struct BlockPauses {
    Milliseconds before{0};
    Milliseconds after{0};
};

struct ExchangeRequest {
    RequestHeader header{};
    std::vector<std::uint8_t> dataBlock; // empty: a request without a data block
    BlockPauses pauses;
    std::size_t replySize = 0;
    std::string context; // "страница 6": appended to every failure's message
};

// 1. drop input left from earlier exchanges (a reply that came after its time-out);
// 2. the header as one write; 3. the data block as a second write, with its pauses;
// 4. exactly replySize bytes within the time-out; 5. drop surplus input.
// Steps 1 and 5 drain until the link is quiet while a late reply is possible (settleTime, at
// most drainLimit). Fails only for the transport (Timeout, Closed, Busy); the caller checks
// the reply.
Outcome<std::vector<std::uint8_t>> Exchange(Link& link, const ExchangeRequest& request,
                                            const ExchangeTimings& timings = {});

struct ExchangeReply {
    std::vector<std::uint8_t> bytes;
    // What step 5 dropped. Anything makes the reply suspect: more came than was asked for, so
    // what was taken may be shifted, or may have been the late reply of an earlier request.
    std::size_t surplus = 0;
};
// The same exchange, telling the caller what came after the reply instead of hiding it.
Outcome<ExchangeReply> ExchangeNotingSurplus(Link& link, const ExchangeRequest& request,
                                             const ExchangeTimings& timings = {});

// A request that gets no reply (keep-alive): the header, nothing read.
Status SendOnly(Link& link, const RequestHeader& header);

} // namespace kovl
