#include "bench/support/floor_read.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "bench/support/simulator_process.h"
#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"

namespace kovl::bench {

namespace {

// Exactly `duration`: a sleep of the system overshoots by a tenth of a millisecond or more, which
// over 746 pauses would lift the floor.
void PreciseWait(Milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
    }
}

} // namespace

bool BareRead(int fd, RecorderImage& image) {
    std::uint8_t ack[kAcknowledgementSize];
    if (!Exchange(fd, ReadinessRequest(), ack, sizeof ack))
        return false;
    PreciseWait(kPauseAfterReadiness);
    std::uint8_t reply[kPageReplySize];
    for (std::size_t page = 0; page < kPageCount; ++page) {
        if (!Exchange(fd, ReadWholeImagePageRequest(static_cast<std::uint16_t>(page)), reply,
                      sizeof reply))
            return false;
        std::copy_n(reply, kPageSize, image.page(page).begin());
        PreciseWait(kPauseBetweenPages);
    }
    return true;
}

} // namespace kovl::bench
