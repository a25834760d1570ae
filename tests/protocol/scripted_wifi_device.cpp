/*
 * Simulates the device that speaks the CRC-protected protocol. Receive logs each transmission with
 * its time, then treats it as a request or, after a write request, as that write's data block. The
 * plan picks a reaction per request, and the reply is built from the current status, clock record
 * and image.
 */
#include "tests/protocol/scripted_wifi_device.h"

#include <algorithm>

#include "protocol/replies.h"

namespace kovl {

ScriptedWifiDevice::ScriptedWifiDevice() : ends_(InMemoryLink::Connect(clock_)) {
    ends_.remote->SetResponder(
        [this](ConstBytes bytes, InMemoryLink& self) { Receive(bytes, self); });
}

// The sub-code is ignored, so a clock write and a normalisation write, both on page 0, are counted
// together.
std::size_t ScriptedWifiDevice::RequestsOf(std::uint8_t function, std::size_t page) const {
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const ParsedRequest& request) {
            return request.function == function && request.page == page;
        }));
}

void ScriptedWifiDevice::Receive(ConstBytes bytes, InMemoryLink& self) {
    // Logged before parsing, so data blocks and bytes that are no valid request appear in the log
    // too.
    writes_.push_back({clock_.Now(), {bytes.begin(), bytes.end()}});
    if (awaitingBlock_) {
        ReceiveBlock(bytes, self);
        return;
    }
    const auto request = ParseRequestHeader(bytes);
    if (!request)
        return;
    // Counted before this request is added, so the plan sees 0 the first time. A plan can thus
    // fail the first attempt and answer the repeat properly.
    const auto earlier = static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const ParsedRequest& seen) {
            return seen.function == request->function && seen.page == request->page &&
                   seen.subCode == request->subCode;
        }));
    requests_.push_back(*request);
    const Reaction reaction = plan ? plan(*request, earlier) : Reaction{};
    if (request->function == kFunctionWrite) {
        // The reaction is decided now but applied once the data block has come, so a write request
        // by itself gets no reply.
        awaitingBlock_ = std::make_pair(*request, reaction);
        return;
    }
    // A keep-alive is recorded among the requests but gets no answer.
    if (request->function == kFunctionKeepAlive)
        return;
    Deliver(self, ReplyTo(*request), reaction, lastArrival_);
}

void ScriptedWifiDevice::ReceiveBlock(ConstBytes block, InMemoryLink& self) {
    const auto [request, reaction] = *awaitingBlock_;
    awaitingBlock_.reset();
    if (request.subCode == kWriteClock) {
        std::copy_n(block.begin(), std::min(block.size(), clockRecord.size()), clockRecord.begin());
    } else if (request.page < kPageCount) {
        auto page = image().page(request.page);
        std::copy_n(block.begin(), std::min(block.size(), kPageSize), page.begin());
        // One bit of one stored byte is flipped while the acknowledgement goes out as usual, so
        // reading the page back is what reveals the damage.
        if (reaction.answer == Answer::StoresWrongly)
            page[17] ^= 0x40;
    }
    const auto ack = Acknowledgement();
    Deliver(self, {ack.begin(), ack.end()}, reaction, lastArrival_);
}

std::vector<std::uint8_t> ScriptedWifiDevice::ReplyTo(const ParsedRequest& request) const {
    auto bytes = [](const auto& reply) {
        return std::vector<std::uint8_t>(reply.begin(), reply.end());
    };
    if (request.function == kFunctionStatus)
        return bytes(StatusReply(status));
    if (request.function == kFunctionRead && request.subCode == kReadClock)
        return bytes(ClockReply(clockRecord));
    if (request.function == kFunctionRead && request.subCode == kReadPage &&
        request.page < kPageCount)
        return bytes(PageReply(image_->page(request.page)));
    // Reads not handled above end here, such as the readiness request with its sub-code 1.
    if (request.function == kFunctionRead || request.function == kFunctionService)
        return bytes(Acknowledgement());
    return {};
}

} // namespace kovl
