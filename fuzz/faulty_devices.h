#pragma once
// The far end of the client runs' fuzz targets: a reading device and a limiter on an in-memory
// link whose faults the fuzz input scripts, one fault per request: late, cut, garbled or no
// replies, stray bytes, a closed connection, a page stored wrongly.
//
// The faults are those a client can tell from a good reply; the rest would make any client
// fail its invariant and show nothing about ours:
//  - at most kMaxStrays stray bytes in a run, and a cut reply lacks more bytes than that, so
//    strays never make a cut reply whole;
//  - garbling changes one byte (CRC-8 finds every such change), and only where a CRC guards
//    the reply (not on the serial line);
//  - replies leave in order, each at most kMaxLate after the later of its request and the one
//    before it, and a stray at most kMaxStrayDelay after its reply: less than the quiet the
//    clients wait for after a time-out, so a late reply is never taken for a later page's.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "model/recorder_image.h"
#include "protocol/in_memory_link.h"
#include "protocol/request_frames.h"
#include "protocol/virtual_clock.h"

namespace kovl::fuzz {

inline constexpr std::size_t kMaxStrays = 8;
inline constexpr std::size_t kCutShortBy = kMaxStrays + 1;
inline constexpr Milliseconds kMaxLate{700};
inline constexpr Milliseconds kMaxStrayDelay{255};
inline constexpr Milliseconds kMaxCloseDelay{2000};

enum class FaultKind : std::uint8_t {
    Proper,
    Late,         // value: the delay
    Cut,          // value: how many bytes are kept (at most the reply less kCutShortBy)
    Garble,       // value: the byte, extra: what it is XORed with (never 0)
    Silent,       // no reply
    StrayAfter,   // the reply, then the byte `value` `extra` ms after it
    Close,        // no reply; the connection ends `value` ms later
    StoreWrongly, // a write is stored with byte `value` XORed with `extra` (never 0)
    ProperRun,    // proper replies for the next (value % 64 + 1) * 8 requests
    Count
};

struct Fault {
    FaultKind kind = FaultKind::Proper;
    std::uint16_t value = 0;
    std::uint8_t extra = 0;
};

// Four bytes a fault (kind, value low and high, extra), read as requests come; Proper once the
// input is used up.
class FaultScript {
  public:
    explicit FaultScript(FuzzInput input) : input_(input) {}
    Fault Next();

  private:
    FuzzInput input_;
    std::size_t properLeft_ = 0;
};

// What both devices share: the link, the order of replies, the stray budget.
class FaultyEnd {
  public:
    FaultyEnd(FaultScript& script, bool crcGuarded);
    virtual ~FaultyEnd() = default;
    FaultyEnd(const FaultyEnd&) = delete;
    FaultyEnd& operator=(const FaultyEnd&) = delete;

    InMemoryLink& client() { return *ends_.local; }
    VirtualClock& clock() { return clock_; }
    RecorderImage& image() { return *image_; }

  protected:
    virtual void Receive(ConstBytes bytes, InMemoryLink& self) = 0;
    // `reply` as the fault makes it.
    void Reply(std::vector<std::uint8_t> reply, const Fault& fault, InMemoryLink& self);
    FaultScript& script_;

  private:
    VirtualClock clock_;
    InMemoryLinkPair ends_;
    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    bool crcGuarded_;
    Milliseconds lastArrival_{0};
    std::size_t strays_ = 0;
};

// Serves its image to reading-device read headers.
class FaultyReadingDevice final : public FaultyEnd {
  public:
    explicit FaultyReadingDevice(FaultScript& script) : FaultyEnd(script, false) {}

  private:
    void Receive(ConstBytes bytes, InMemoryLink& self) override;
};

// Serves readiness, page reads and block reads from its image, stores written pages (the
// first 528 bytes of the data block) and acknowledges them.
class FaultyWifiDevice final : public FaultyEnd {
  public:
    explicit FaultyWifiDevice(FaultScript& script) : FaultyEnd(script, true) {}

  private:
    void Receive(ConstBytes bytes, InMemoryLink& self) override;
    std::optional<std::pair<ParsedRequest, Fault>> awaitingBlock_;
};

// Every byte of `image` set from `seed`, so a page in the wrong place shows.
void FillPattern(RecorderImage& image, std::uint8_t seed);

} // namespace kovl::fuzz
