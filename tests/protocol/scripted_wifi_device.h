#pragma once
// A limiter on the far end of an in-memory link: answers the TCP protocol from its own image,
// clock and status record, keeps what is written, and logs every request and every write. A plan
// decides how each request is answered (scripted_reaction.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/recorder_image.h"
#include "protocol/clock_record.h"
#include "protocol/in_memory_link.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"
#include "tests/protocol/scripted_reaction.h"

namespace kovl {

struct SeenWrite {
    Milliseconds at;
    std::vector<std::uint8_t> bytes;
};

class ScriptedWifiDevice {
  public:
    ScriptedWifiDevice();

    // The client's end, for the exchanges under test.
    InMemoryLink& client() { return *ends_.local; }
    VirtualClock& clock() { return clock_; }
    // The device drops the connection `delay` from now.
    void CloseAfter(Milliseconds delay) { ends_.remote->CloseAfter(delay); }
    // A byte of noise `delay` from now, in no order with the replies.
    void NoiseAfter(Milliseconds delay) {
        const std::uint8_t noise[] = {0x5A};
        ends_.remote->SendAfter(delay, noise);
    }

    RecorderImage& image() { return *image_; }
    ClockRecordBytes clockRecord{};
    StatusRecordBytes status{};

    // `earlier`: how many requests with the same function, page and sub-code came before.
    std::function<Reaction(const ParsedRequest& request, std::size_t earlier)> plan;

    const std::vector<ParsedRequest>& requests() const { return requests_; }
    const std::vector<SeenWrite>& writes() const { return writes_; }
    std::size_t RequestsOf(std::uint8_t function, std::size_t page) const;

  private:
    void Receive(ConstBytes bytes, InMemoryLink& self);
    void ReceiveBlock(ConstBytes block, InMemoryLink& self);
    std::vector<std::uint8_t> ReplyTo(const ParsedRequest& request) const;

    VirtualClock clock_;
    InMemoryLinkPair ends_;
    Milliseconds lastArrival_{0};
    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    std::vector<ParsedRequest> requests_;
    std::vector<SeenWrite> writes_;
    std::optional<std::pair<ParsedRequest, Reaction>> awaitingBlock_;
};

} // namespace kovl
