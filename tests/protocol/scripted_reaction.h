#pragma once
// How a scripted device answers one request: properly, late, short, corrupted, with surplus
// bytes or a stray one, with a wrong acknowledgement, or not at all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/in_memory_link.h"

namespace kovl {

enum class Answer {
    Proper,
    Late,          // the whole reply, `delay` later
    Short,         // only the first `keep` bytes
    Corrupted,     // the first byte changed, the CRC byte as it was
    WithSurplus,   // the reply and five bytes more
    WrongAck,      // AA BC C5 instead of the acknowledgement
    StoresWrongly, // acknowledges a write but stores a byte changed
    StrayAhead,    // one byte, `stray`, ahead of the reply
    StrayAfter,    // the reply, then one byte, `stray`, `delay` after it
    Silent,
};

struct Reaction {
    Answer answer = Answer::Proper;
    Milliseconds delay{0};
    std::size_t keep = 0;
    std::uint8_t stray = 0;
};

// Replies leave in the order of the requests, as from a device that serves one request after
// the other over an ordered line: a reply is worked on (its delay) only after the previous one
// has gone out, so it never overtakes a late one. `lastArrival`: when the previous one arrives.
inline void Deliver(InMemoryLink& device, std::vector<std::uint8_t> reply, const Reaction& reaction,
                    Milliseconds& lastArrival) {
    switch (reaction.answer) {
    case Answer::Silent:
        return;
    case Answer::Short:
        reply.resize(std::min(reaction.keep, reply.size()));
        break;
    case Answer::Corrupted:
        if (!reply.empty())
            reply.front() ^= 0x01;
        break;
    case Answer::WithSurplus:
        reply.insert(reply.end(), {0x0B, 0x01, 0x00, 0x00, 0x00});
        break;
    case Answer::WrongAck:
        reply = {0xAA, 0xBC, 0xC5};
        break;
    case Answer::StrayAhead:
        reply.insert(reply.begin(), reaction.stray);
        break;
    default:
        break;
    }
    const auto now = device.clock().Now();
    const auto delay = reaction.answer == Answer::Late ? reaction.delay : Milliseconds{0};
    lastArrival = std::max(now, lastArrival) + delay;
    device.SendAfter(lastArrival - now, reply);
    if (reaction.answer == Answer::StrayAfter) {
        lastArrival += reaction.delay;
        device.SendAfter(lastArrival - now, std::vector<std::uint8_t>{reaction.stray});
    }
}

} // namespace kovl
