#pragma once
// The one status buffer of the tool: the 63-byte record and its CRC byte as the last status
// reply brought them. The monitoring window owns it; the display board and the windows of load
// tuning and service mode fill it with their own requests and read the same fields.

#include <array>
#include <cstdint>

#include "protocol/command_exchanges.h"
#include "protocol/replies.h"
#include "protocol/status_record.h"

namespace kovl {

struct StatusBuffer {
    std::array<std::uint8_t, kStatusReplySize> bytes{};

    void Zero() { bytes.fill(0); }
    void Fill(const ReceivedStatus& status) {
        for (std::size_t i = 0; i < kStatusRecordSize; ++i)
            bytes[i] = status.record[i];
        bytes[kStatusRecordSize] = status.crc.received;
    }
    ReplyCrc Crc() const { return CheckReplyCrc(bytes); }
    // Always succeeds: the buffer holds a whole record.
    StatusRecord Record() const { return DecodeStatusRecord(bytes).value(); }
};

} // namespace kovl
