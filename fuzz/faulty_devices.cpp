/*
 * Answers a client's requests from an image in memory and spoils the replies as the fuzz input
 * dictates. Receive recognises a request, takes its fault from the script and hands the proper
 * reply to Reply, which alters, delays or drops it. A write comes as two messages under one fault,
 * so the fault waits in awaitingBlock_ with the parsed header until the data block arrives.
 */
#include "fuzz/faulty_devices.h"

#include <algorithm>

#include "protocol/reading_device_header.h"
#include "protocol/replies.h"

namespace kovl::fuzz {

Fault FaultScript::Next() {
    if (properLeft_ > 0 || input_.left() == 0) {
        if (properLeft_ > 0)
            --properLeft_;
        return {};
    }
    Fault fault;
    fault.kind = static_cast<FaultKind>(TakeByte(input_) % static_cast<int>(FaultKind::Count));
    fault.value = TakeU16(input_);
    fault.extra = TakeByte(input_);
    if (fault.kind == FaultKind::ProperRun) {
        // A value of 130 gives (2 + 1) * 8 = 24 proper requests; the call below counts the present
        // one as the first, leaving 23.
        properLeft_ = (fault.value % 64u + 1u) * 8u;
        return Next();
    }
    return fault;
}

FaultyEnd::FaultyEnd(FaultScript& script, bool crcGuarded)
    : script_(script), ends_(InMemoryLink::Connect(clock_)), crcGuarded_(crcGuarded) {
    ends_.remote->SetResponder(
        [this](ConstBytes bytes, InMemoryLink& self) { Receive(bytes, self); });
}

void FaultyEnd::Reply(std::vector<std::uint8_t> reply, const Fault& fault, InMemoryLink& self) {
    Milliseconds delay{0};
    switch (fault.kind) {
    case FaultKind::Silent:
        return;
    case FaultKind::Close:
        self.CloseAfter(Milliseconds{fault.value % (kMaxCloseDelay.count() + 1)});
        return;
    case FaultKind::Cut:
        if (reply.size() <= kCutShortBy)
            return; // an acknowledgement cut is no acknowledgement
        // Of a 528-byte reply 0 to 519 bytes stay, so even eight strays bring it to 527 at most;
        // at 0 nothing is sent.
        reply.resize(fault.value % (reply.size() - kCutShortBy + 1));
        break;
    case FaultKind::Garble:
        // The mask runs from 1 to 255, so the byte does change: an extra of 255 gives 1, not 0.
        if (crcGuarded_ && !reply.empty())
            reply[fault.value % reply.size()] ^= static_cast<std::uint8_t>(fault.extra % 255 + 1);
        break;
    case FaultKind::Late:
        delay = Milliseconds{fault.value % (kMaxLate.count() + 1)};
        break;
    default:
        break;
    }
    const Milliseconds now = clock_.Now();
    // With now at 100 ms and the last arrival at 600, an undelayed reply goes out 500 ms from now
    // and cannot overtake.
    lastArrival_ = std::max(now, lastArrival_) + delay;
    if (!reply.empty())
        self.SendAfter(lastArrival_ - now, reply);
    if (fault.kind == FaultKind::StrayAfter && strays_ < kMaxStrays) {
        ++strays_;
        lastArrival_ += Milliseconds{fault.extra % (kMaxStrayDelay.count() + 1)};
        const std::uint8_t stray[] = {static_cast<std::uint8_t>(fault.value)};
        self.SendAfter(lastArrival_ - now, stray);
    }
}

void FaultyReadingDevice::Receive(ConstBytes bytes, InMemoryLink& self) {
    if (bytes.size() != kReadingDeviceHeaderSize || bytes[0] != kDeviceAddress ||
        bytes[1] != kFunctionRead)
        return;
    const std::size_t page = ReadU16(bytes, 2);
    // Drawn before the page check, so a header for a page out of range still uses up a fault.
    const Fault fault = script_.Next();
    if (page >= kPageCount)
        return;
    const ConstBytes served = image().page(page);
    Reply({served.begin(), served.end()}, fault, self);
}

void FaultyWifiDevice::Receive(ConstBytes bytes, InMemoryLink& self) {
    if (awaitingBlock_) {
        const auto [request, fault] = *awaitingBlock_;
        // The pair was copied out above, so request and fault outlive this reset.
        awaitingBlock_.reset();
        if (request.page < kPageCount && bytes.size() >= kPageSize) {
            MutableBytes page = image().page(request.page);
            std::copy_n(bytes.begin(), kPageSize, page.begin());
            if (fault.kind == FaultKind::StoreWrongly)
                page[fault.value % kPageSize] ^= static_cast<std::uint8_t>(fault.extra % 255 + 1);
        }
        const auto ack = Acknowledgement();
        Reply({ack.begin(), ack.end()}, fault, self);
        return;
    }
    const auto request = ParseRequestHeader(bytes);
    if (!request)
        return;
    const Fault fault = script_.Next();
    if (request->function == kFunctionWrite) {
        awaitingBlock_ = std::make_pair(*request, fault);
        return;
    }
    if (request->function != kFunctionRead)
        return;
    if (request->subCode == kReadReadiness) {
        const auto ack = Acknowledgement();
        Reply({ack.begin(), ack.end()}, fault, self);
    } else if (request->subCode == kReadPage && request->page < kPageCount) {
        const auto reply = PageReply(image().page(request->page));
        Reply({reply.begin(), reply.end()}, fault, self);
    }
}

void FillPattern(RecorderImage& image, std::uint8_t seed) {
    // With 528-byte pages, the same offset one page further on differs by 528 * 7 + 13 = 3709,
    // which is 125 modulo 256.
    for (std::size_t i = 0; i < image.bytes.size(); ++i)
        image.bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / kPageSize * 13);
}

} // namespace kovl::fuzz
