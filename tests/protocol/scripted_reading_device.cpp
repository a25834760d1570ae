/*
 * Plays the device's side of the exchange on a virtual clock: Receive gets what the host sends and
 * either adds it to a written page or takes it as one whole header. A write header leaves its page
 * number and reaction in awaitingPage_, and until kPageSize bytes have come everything received
 * counts as page data, even if it looks like a header. Replies and stray bytes share lastArrival_,
 * which keeps them in order.
 */
#include "tests/protocol/scripted_reading_device.h"

#include <algorithm>

#include "protocol/request_frames.h"

namespace kovl {

namespace {
const std::vector<std::uint8_t> kWriteAnswer{0x0B, 0x02, 0x55, 0x55, 0x00, 0x00};
}

ScriptedReadingDevice::ScriptedReadingDevice() : ends_(InMemoryLink::Connect(clock_)) {
    ends_.remote->SetResponder(
        [this](ConstBytes bytes, InMemoryLink& self) { Receive(bytes, self); });
}

void ScriptedReadingDevice::Receive(ConstBytes bytes, InMemoryLink& self) {
    if (awaitingPage_) {
        pageSoFar_.insert(pageSoFar_.end(), bytes.begin(), bytes.end());
        if (pageSoFar_.size() < kPageSize)
            return;
        const auto [page, reaction] = *awaitingPage_;
        awaitingPage_.reset();
        // A page number beyond the image is not stored, but the write is still answered.
        if (page < kPageCount)
            std::copy_n(pageSoFar_.begin(), kPageSize, image_->page(page).begin());
        pageSoFar_.clear();
        Deliver(self, kWriteAnswer, reaction, lastArrival_);
        if (reaction.answer != Answer::Silent)
            answersSent_.push_back(lastArrival_);
        SendStrayIfDue(self);
        return;
    }
    if (bytes.size() != kReadingDeviceHeaderSize || bytes[0] != kDeviceAddress)
        return;
    SeenHeader header{clock_.Now(), {}};
    std::copy(bytes.begin(), bytes.end(), header.bytes.begin());
    headers_.push_back(header);
    const Reaction reaction = plan ? plan(header.function(), header.page()) : Reaction{};
    if (header.function() == kFunctionWrite) {
        awaitingPage_ = std::make_pair(header.page(), reaction);
        return;
    }
    if (header.function() == kFunctionRead && header.page() < kPageCount) {
        const auto page = image_->page(header.page());
        Deliver(self, {page.begin(), page.end()}, reaction, lastArrival_);
        SendStrayIfDue(self);
    }
}

void ScriptedReadingDevice::SendStrayIfDue(InMemoryLink& self) {
    if (!strayDelay_)
        return;
    // With the last reply arriving at 40, the clock at 10 and a delay of 5, the stray is due at
    // 45, so SendAfter gets 35.
    const Milliseconds at = std::max(lastArrival_, clock_.Now()) + *strayDelay_;
    strayDelay_.reset();
    const std::uint8_t stray[] = {0xA5};
    self.SendAfter(at - clock_.Now(), stray);
    lastArrival_ = at;
}

} // namespace kovl
