#pragma once
// A status as the windows keep it: the 63-byte record and its CRC byte as the last status reply
// brought them, zero when none came.

#include <array>
#include <cstdint>

#include "protocol/command_exchanges.h"
#include "protocol/replies.h"
#include "protocol/status_record.h"

namespace kovl::device {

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

} // namespace kovl::device
