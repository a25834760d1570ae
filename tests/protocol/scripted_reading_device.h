#pragma once
// A reading device on the far end of an in-memory link: serves the pages of its image to read
// headers, stores written pages and answers each with six bytes; logs every header with its
// time. A plan decides how each header is answered (scripted_reaction.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/recorder_image.h"
#include "protocol/in_memory_link.h"
#include "protocol/reading_device_header.h"
#include "tests/protocol/scripted_reaction.h"

namespace kovl {

struct SeenHeader {
    Milliseconds at;
    ReadingDeviceHeader bytes;
    std::uint8_t function() const { return bytes[1]; }
    std::size_t page() const { return static_cast<std::size_t>(bytes[2] | (bytes[3] << 8)); }
};

class ScriptedReadingDevice {
  public:
    ScriptedReadingDevice();

    InMemoryLink& host() { return *ends_.local; }
    VirtualClock& clock() { return clock_; }
    // The device drops the connection `delay` from now.
    void CloseAfter(Milliseconds delay) { ends_.remote->CloseAfter(delay); }
    RecorderImage& image() { return *image_; }

    std::function<Reaction(std::uint8_t function, std::size_t page)> plan;
    // One stray byte `delay` after the next reply goes out; the reply after it waits for it, as
    // on a line, so that reply takes it in front.
    void StrayAfterNextReply(Milliseconds delay) { strayDelay_ = delay; }

    const std::vector<SeenHeader>& headers() const { return headers_; }
    // When each six-byte answer to a written page arrives at the host.
    const std::vector<Milliseconds>& answersSent() const { return answersSent_; }

  private:
    void Receive(ConstBytes bytes, InMemoryLink& self);

    VirtualClock clock_;
    InMemoryLinkPair ends_;
    Milliseconds lastArrival_{0};
    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    std::vector<SeenHeader> headers_;
    std::vector<Milliseconds> answersSent_;
    std::optional<std::pair<std::size_t, Reaction>> awaitingPage_;
    std::optional<Milliseconds> strayDelay_;
    void SendStrayIfDue(InMemoryLink& self);
    std::vector<std::uint8_t> pageSoFar_;
};

} // namespace kovl
