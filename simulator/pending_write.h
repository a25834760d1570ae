#pragma once
// A write whose data block has not arrived yet. It belongs to the connection that sent the
// header: the data of one client is never taken from another's bytes, a close drops it, and it
// expires when its data does not come within the deadline, so it cannot swallow later requests.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/bytes.h"
#include "model/recorder_image.h"

namespace kovl {

using ClientId = std::uint64_t;

inline constexpr std::int64_t kPendingWriteTimeoutMs = 2000;

struct PendingWrite {
    enum class Kind : std::uint8_t {
        Page,  // the first 528 payload bytes become the page
        Clock, // the clock payload sets the device's clock; no page is stored
    };
    Kind kind = Kind::Page;
    ClientId owner = 0;
    std::uint16_t page = 0;
    std::uint16_t lengthField = 0;
    std::int64_t deadlineMs = 0;
    std::size_t expected = kPageSize;
    std::size_t received = 0;
    std::array<std::uint8_t, kPageSize> data{};

    bool complete() const { return received >= expected; }
    bool expired(std::int64_t nowMs) const { return nowMs > deadlineMs; }
};

// Takes as many bytes as the write still expects; returns how many it took.
std::size_t FeedPendingWrite(PendingWrite& write, ConstBytes bytes);

} // namespace kovl
