/*
 * Fills a pending write from successive chunks of bytes, with received serving both as the count
 * so far and as the offset of the next copy.
 */
#include "simulator/pending_write.h"

#include <algorithm>

namespace kovl {

std::size_t FeedPendingWrite(PendingWrite& write, ConstBytes bytes) {
    const std::size_t expected = std::min(write.expected, write.data.size());
    // The comparison keeps the unsigned subtraction from wrapping once everything has arrived.
    const std::size_t wanted = expected > write.received ? expected - write.received : 0;
    const std::size_t taken = std::min(wanted, bytes.size());
    std::copy_n(bytes.begin(), taken,
                write.data.begin() + static_cast<std::ptrdiff_t>(write.received));
    write.received += taken;
    return taken;
}

} // namespace kovl
