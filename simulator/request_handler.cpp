// The wire side of the device: one read event in, replies out.
#include <algorithm>

#include "model/Structu.h"
#include "model/normalisation_block.h"
#include "model/service_page.h"
#include "protocol/replies.h"
#include "simulator/device_simulator.h"

namespace kovl {

namespace {

// Adds to the end and never clears, so the replies of several pieces of one read event stand back
// to back in the order in which they were handled.
template <std::size_t N>
void Append(std::vector<std::uint8_t>& replies, const std::array<std::uint8_t, N>& reply) {
    replies.insert(replies.end(), reply.begin(), reply.end());
}

// Seconds since the day-number epoch, for the offset between two moments.
std::int64_t Seconds(const ClockDateTime& t) {
    // The sum is kept in 64 bits because a present-day moment does not fit in 32: day 42800 alone
    // is 3 697 920 000 seconds.
    const std::int64_t day = DayNumberFromDate({t.year, t.month, t.day});
    return day * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// A reading outside the 16-bit range is held at its nearest end instead of wrapping: 40000 becomes
// 32767, not a negative point.
std::int16_t PointValue(int reading) {
    return static_cast<std::int16_t>(std::clamp(reading, -32768, 32767));
}

} // namespace

// Works through the event in pieces of at most kReceiveBufferSize and merges their effects; an
// empty event changes nothing. A piece yields at most one request, since what follows a request
// inside its piece is not looked at again. With the 1028-byte buffer, 2100 bytes become pieces of
// 1028, 1028 and 44.
WireEffects DeviceSimulator::HandleReadEvent(ClientId client, ConstBytes received,
                                             const WireClock& clock,
                                             std::vector<std::uint8_t>& replies) {
    WireEffects effects;
    while (!received.empty()) {
        const std::size_t size = std::min(received.size(), kReceiveBufferSize);
        effects |= HandlePiece(client, received.first(size), clock, replies);
        received = received.subspan(size);
    }
    return effects;
}

// One slot, pending_, holds the unfinished write for all clients, so the owner is compared first:
// a client that leaves must not take away the write another one is still sending.
void DeviceSimulator::ClientClosed(ClientId client) {
    if (pending_ && pending_->owner == client)
        pending_.reset();
}

WireEffects DeviceSimulator::HandlePiece(ClientId client, ConstBytes piece, const WireClock& clock,
                                         std::vector<std::uint8_t>& replies) {
    // Expiry is checked before ownership, so a piece that comes too late is read as a new request
    // and not as the missing data of the old one.
    if (pending_ && pending_->expired(clock.monotonicMs))
        pending_.reset();
    if (pending_ && pending_->owner == client) {
        // The rest of the piece is dropped.
        WireEffects effects = ContinuePendingWrite(piece, clock, replies);
        // While data are still missing the write stays pending and the piece does not count as a
        // request. It counts once the last byte is in, even if the clock record then proves
        // invalid and gets no reply.
        effects.requestTaken = !pending_;
        return effects;
    }

    // A piece without a readable header is dropped: no reply, and it is not reported as a request.
    const std::optional<ParsedRequest> request = ParseRequestHeader(piece);
    if (!request)
        return {};
    WireEffects effects = Dispatch(client, *request, piece, clock, replies);
    // Set for a header that parsed, also when the request goes unanswered, as the keep-alive does.
    effects.requestTaken = true;
    return effects;
}

// The whole piece goes along with the parsed header because writes and simulated sensors carry
// data behind it.
WireEffects DeviceSimulator::Dispatch(ClientId client, const ParsedRequest& request,
                                      ConstBytes piece, const WireClock& clock,
                                      std::vector<std::uint8_t>& replies) {
    switch (request.function) {
    case kFunctionRead:
        return HandleRead(request, clock, replies);
    case kFunctionWrite:
        return HandleWrite(client, request, piece, clock, replies);
    case kFunctionStatus:
        Append(replies, StatusReply(StatusRecord()));
        return {};
    case kFunctionService:
        return HandleServiceCommand(request, replies);
    case kFunctionSimulatedSensors:
        if (request.subCode == kSimulatedSensorsSubCode)
            return HandleSimulatedSensors(piece);
        return {};
    default: // the keep-alive among them: never answered
        return {};
    }
}

// Needs a pending write. It is called with the bytes that came behind the write's header, which
// may be none, and then with the owner's later pieces until the write is complete.
WireEffects DeviceSimulator::ContinuePendingWrite(ConstBytes piece, const WireClock& clock,
                                                  std::vector<std::uint8_t>& replies) {
    FeedPendingWrite(*pending_, piece);
    if (!pending_->complete())
        return {};
    // The copy keeps the data alive after the slot is freed. The slot is empty by the time the
    // data are stored, which is also how HandlePiece sees that the write is finished.
    const PendingWrite write = *pending_;
    pending_.reset();
    if (write.kind == PendingWrite::Kind::Clock) {
        SetClock(ConstBytes(write.data).first(kClockRecordSize), clock, replies);
        return {};
    }
    return StorePage(write.page, write.data, replies);
}

void DeviceSimulator::SetClock(ConstBytes record, const WireClock& clock,
                               std::vector<std::uint8_t>& replies) {
    // A record that names no moment is not served: the client times out.
    const ClockDateTime wanted = DecodeClockRecord(record);
    if (!ClockDateTimeValid(wanted))
        return;
    // The offset is taken against the source clock and not against DeviceTime(), so setting the
    // clock twice replaces the first offset instead of adding to it. A record 30 s ahead of the
    // source gives 30.
    clockOffsetSeconds_ = Seconds(wanted) - Seconds(clock.now());
    Append(replies, Acknowledgement());
}

ClockDateTime DeviceSimulator::DeviceTime(const WireClock& clock) const {
    const ClockDateTime now = clock.now();
    // A source moment that is no valid date is passed on unchanged, since no day number can be
    // worked out for it.
    if (clockOffsetSeconds_ == 0 || !ClockDateTimeValid(now))
        return now;
    const std::int64_t total = Seconds(now) + clockOffsetSeconds_;
    // Division in C++ truncates toward zero, so negative totals are shifted to round down. A total
    // of -1 gives day -1 and second 86399; plain division would give day 0 and second -1.
    const std::int64_t day = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    const std::int64_t second = total - day * 86400;
    const CivilDate date = DateFromDayNumber(static_cast<std::int32_t>(day));
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(second / 3600),
            static_cast<int>(second / 60 % 60),
            static_cast<int>(second % 60)};
}

WireEffects DeviceSimulator::HandleRead(const ParsedRequest& request, const WireClock& clock,
                                        std::vector<std::uint8_t>& replies) {
    switch (request.subCode) {
    case kReadPage:
        // A page number outside the image gets no reply.
        if (IsImagePage(request.page))
            Append(replies, PageReply(image_.page(request.page)));
        return {};
    case kReadClock:
        Append(replies, ClockReply(EncodeClockRecord(DeviceTime(clock), 0)));
        return {};
    case kReadReadiness: {
        Append(replies, Acknowledgement());
        // The readiness request leaves the date of reading.
        const ClockDateTime now = DeviceTime(clock);
        // Although the client only reads, this changes the service page, with the device's time to
        // the minute; hence the effect reported below.
        WriteTimestamp(image_.page(kServicePage), kDateOfReadingOffset,
                       MakeTimestamp(now.day, now.month, now.year, now.hour, now.minute));
        WireEffects effects;
        effects.Wrote(kServicePage);
        return effects;
    }
    default:
        return {};
    }
}

// A page write takes one of three ways: stored at once when the whole page is in this piece,
// dropped when data are missing and the length field is zero, otherwise left pending for later
// pieces. The clock write always goes through the pending slot.
WireEffects DeviceSimulator::HandleWrite(ClientId client, const ParsedRequest& request,
                                         ConstBytes piece, const WireClock& clock,
                                         std::vector<std::uint8_t>& replies) {
    // The piece must hold at least the header, or there is nothing valid to cut off here.
    const ConstBytes data = piece.subspan(kRequestHeaderSize);
    PendingWrite write;
    write.owner = client;
    write.page = request.page;
    write.lengthField = request.length();
    // Counted from the header on the monotonic clock, so setting the device's clock cannot shorten
    // or stretch the wait.
    write.deadlineMs = clock.monotonicMs + kPendingWriteTimeoutMs;
    if (request.subCode == kWriteClock) {
        // No page is stored: the payload that follows sets the device's clock and is
        // acknowledged; it is taken whole so that it is never read as a request.
        write.kind = PendingWrite::Kind::Clock;
        write.expected = kClockWriteSize;
        pending_ = write;
        return ContinuePendingWrite(data, clock, replies);
    }
    if (!IsImagePage(request.page))
        return {};
    if (data.size() >= kPageSize)
        return StorePage(request.page, data.first(kPageSize), replies);
    if (write.lengthField == 0)
        return {};
    // Replaces whatever write was pending, also that of another client.
    pending_ = write;
    return ContinuePendingWrite(data, clock, replies);
}

WireEffects DeviceSimulator::StorePage(std::uint16_t page, ConstBytes data,
                                       std::vector<std::uint8_t>& replies) {
    MutableBytes target = image_.page(page);
    // Data shorter than the page leave the rest of the page as it was.
    std::copy_n(data.begin(), std::min(data.size(), target.size()), target.begin());
    Append(replies, Acknowledgement());
    // Comes after the copy because switching on prepares the model from the image, which must
    // already hold the new page.
    SwitchSimulation(true);
    WireEffects effects;
    effects.simulationSwitchedOn = true;
    effects.Wrote(page);
    return effects;
}

WireEffects DeviceSimulator::HandleServiceCommand(const ParsedRequest& request,
                                                  std::vector<std::uint8_t>& replies) {
    // Checked before anything is changed, because the sub-code indexes both the sensors and the
    // normalisation pairs below.
    if (request.subCode >= kSensorCount)
        return {}; // no such sensor: not served
    WireEffects effects;
    ServiceState& service = model_.service;
    service.serviceMode = true;
    service.normalWork = false;
    service.selectedSensor = request.subCode;
    // In a service command the two length bytes carry no length: the high one is the relay byte,
    // the low one the action.
    service.relayByte = request.lengthHigh;

    const auto action = static_cast<ServiceAction>(request.lengthLow);
    if (action == ServiceAction::TakeZeroPoint || action == ServiceAction::TakeNominalPoint) {
        // The whole block is decoded, one point of the current mode is replaced by the sensor's
        // present reading, and the block is written back, so the other pairs keep their values.
        // Taking the zero point at reading 1200 in mode index 0 for sensor index 0 sets
        // block[0][0].zero to 1200.
        const MutableBytes page0 = image_.page(kNormalisationPage);
        NormalisationBlock block = DecodeNormalisationBlock(page0);
        NormalisationPair& pair = block[static_cast<std::size_t>(currentMode_)][request.subCode];
        const std::int16_t point = PointValue(model_.sensors[request.subCode].reading);
        if (action == ServiceAction::TakeZeroPoint)
            pair.zero = point;
        else
            pair.nominal = point;
        EncodeNormalisationBlock(block, page0);
        effects.beep = true;
        effects.Wrote(kNormalisationPage);
    }
    // Must stay after the point is written, so that the preparation sees it. It also undoes the
    // service mode set above.
    if (request.page == kLeaveServiceModePage) {
        SwitchSimulation(true); // prepares: normal work, no service mode
        effects.simulationSwitchedOn = true;
    }
    Append(replies, Acknowledgement());
    return effects;
}

// Sends no reply. The values are parsed as a whole before the first track bar moves, so a piece
// that does not parse moves none.
WireEffects DeviceSimulator::HandleSimulatedSensors(ConstBytes piece) {
    const auto values = ParseSimulatedSensors(piece);
    if (!values)
        return {};
    for (std::size_t k = 0; k < values->size(); ++k)
        SetTrackBarPosition(model_, k, (*values)[k]);
    WireEffects effects;
    effects.trackBarsMoved = true;
    return effects;
}

} // namespace kovl
