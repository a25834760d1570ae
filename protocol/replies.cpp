/*
 * Builds replies that end in a CRC-8 of everything before it, and checks replies that arrive. The
 * device-side builders share one template that fixes the length and appends the CRC; the
 * client-side checks recompute the CRC or look at the two leading bytes.
 */
#include "protocol/replies.h"

#include <algorithm>
#include <cstdio>

#include "protocol/crc8.h"

namespace kovl {

namespace {

// N is the body length, so the reply size is fixed at compile time: 528 gives 529. Zeros that fill
// up a short body are covered by the CRC as well.
template <std::size_t N> std::array<std::uint8_t, N + 1> WithCrc(ConstBytes body) {
    std::array<std::uint8_t, N + 1> reply{};
    std::copy_n(body.begin(), std::min(body.size(), N), reply.begin());
    reply[N] = Crc8(reply.data(), N);
    return reply;
}

} // namespace

ReplyCrc CheckReplyCrc(ConstBytes reply) {
    // Without this exit, size() - 1 below would wrap around for an empty reply.
    if (reply.empty())
        return {Crc8(reply), 0, false};
    const auto body = reply.first(reply.size() - 1);
    ReplyCrc crc{Crc8(body), reply.back(), false};
    crc.matches = crc.computed == crc.received;
    return crc;
}

bool ReplyCrcMatches(ConstBytes reply) {
    return CheckReplyCrc(reply).matches;
}

std::string HexByteText(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

std::string CrcPairText(const ReplyCrc& crc) {
    return HexByteText(crc.computed) + " и " + HexByteText(crc.received);
}

bool IsAcknowledgement(ConstBytes reply) {
    return reply.size() >= kAcknowledgementSize && reply[0] == 0xAA && reply[1] == 0xBB;
}

std::array<std::uint8_t, kPageReplySize> PageReply(ConstBytes page) {
    return WithCrc<kPageSize>(page);
}

std::array<std::uint8_t, kClockReplySize> ClockReply(const ClockRecordBytes& record) {
    return WithCrc<kClockRecordSize>(record);
}

std::array<std::uint8_t, kStatusReplySize> StatusReply(const StatusRecordBytes& record) {
    return WithCrc<kStatusRecordSize>(record);
}

std::array<std::uint8_t, kAcknowledgementSize> Acknowledgement() {
    const std::array<std::uint8_t, 2> body{0xAA, 0xBB};
    return WithCrc<2>(body);
}

} // namespace kovl
