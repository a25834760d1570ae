#pragma once
// Replies of the TCP device protocol. A reply has no header: the client knows its length from
// the request it sent, and checks it by its trailing CRC-8 (or, for an acknowledgement, AA BB).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/bytes.h"
#include "model/recorder_image.h"
#include "protocol/clock_record.h"
#include "protocol/status_record.h"

namespace kovl {

inline constexpr std::size_t kPageReplySize = kPageSize + 1;           // 529
inline constexpr std::size_t kClockReplySize = kClockRecordSize + 1;   // 8
inline constexpr std::size_t kStatusReplySize = kStatusRecordSize + 1; // 64
inline constexpr std::size_t kAcknowledgementSize = 3;

// The CRC-8 computed over all bytes but the last, and the last byte as received.
struct ReplyCrc {
    std::uint8_t computed = 0;
    std::uint8_t received = 0;
    bool matches = false;
};
// An empty reply never matches.
ReplyCrc CheckReplyCrc(ConstBytes reply);
bool ReplyCrcMatches(ConstBytes reply);
// Two upper-case hexadecimal digits: 0x3F -> "3F".
std::string HexByteText(std::uint8_t value);
// "3F и A1": what the windows show after a mismatch.
std::string CrcPairText(const ReplyCrc& crc);

// At least the three bytes of an acknowledgement, starting AA BB; the CRC byte is not examined.
bool IsAcknowledgement(ConstBytes reply);

// Device side. The page is cut or zero-filled to 528 bytes so the reply has its fixed length.
std::array<std::uint8_t, kPageReplySize> PageReply(ConstBytes page);
std::array<std::uint8_t, kClockReplySize> ClockReply(const ClockRecordBytes& record);
std::array<std::uint8_t, kStatusReplySize> StatusReply(const StatusRecordBytes& record);
std::array<std::uint8_t, kAcknowledgementSize> Acknowledgement();

} // namespace kovl
