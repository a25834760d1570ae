/*
 * Finds, decodes and encodes the fixed-size records of the two rings, and works out the order in
 * which to list them. A ring choice selects the first page and slot count, from which slot
 * positions follow; the decoded record keeps its state bytes raw, and small predicates pick the
 * bits out on demand. The write pointer gives the next slot, and the newest-first walk starts just
 * behind it.
 */
#include "model/ring_records.h"

namespace kovl {
namespace {

// 528 / 22 = 24 records to a page. The next two checks tie the slot counts to the page map, so
// moving a ring's start page without changing its count fails to compile.
static_assert(kPageSize % kRingRecordSize == 0, "no record straddles a page");
static_assert(kStopRingSlots * kRingRecordSize == (kCycleRingPage - kStopRingPage) * kPageSize);
static_assert(kCycleRingSlots * kRingRecordSize ==
              (kOperationLogPage - kCycleRingPage) * kPageSize);

constexpr std::size_t kDurationOffset = 7;
constexpr std::size_t kCraneLoadOffset = 9;
constexpr std::size_t kWinchLoadOffset = 10;
constexpr std::size_t kMechanismLoadOffset = 14;
constexpr std::size_t kState1Offset = 20;
constexpr std::size_t kState2Offset = 21;
constexpr std::uint8_t kEmptyLoad = 254;

// Does no range check; both RingSlot overloads test the index first. Slot 1 of the cycle ring is
// at 46 * 528 + 22 = 24310.
std::size_t SlotOffset(Ring ring, std::size_t index) {
    return PageOffset(RingFirstPage(ring)) + index * kRingRecordSize;
}

} // namespace

std::size_t RingSlotCount(Ring ring) {
    return ring == Ring::Stops ? kStopRingSlots : kCycleRingSlots;
}

std::size_t RingFirstPage(Ring ring) {
    return ring == Ring::Stops ? kStopRingPage : kCycleRingPage;
}

ConstBytes RingSlot(const RecorderImage& image, Ring ring, std::size_t index) {
    if (index >= RingSlotCount(ring))
        return {};
    return image.all().subspan(SlotOffset(ring, index), kRingRecordSize);
}

MutableBytes RingSlot(RecorderImage& image, Ring ring, std::size_t index) {
    if (index >= RingSlotCount(ring))
        return {};
    return image.all().subspan(SlotOffset(ring, index), kRingRecordSize);
}

// Needs a full 22-byte slot, since the last byte read is 21. Bytes 18 and 19 are not carried into
// the record.
RingRecord DecodeRingRecord(ConstBytes slot) {
    RingRecord r;
    r.stamp = ReadNumberedTimestamp(slot, 0);
    r.durationSeconds = ReadU16(slot, kDurationOffset);
    r.craneLoad = ReadU8(slot, kCraneLoadOffset);
    for (std::size_t i = 0; i < 4; ++i) {
        r.winchLoad[i] = ReadU8(slot, kWinchLoadOffset + i);
        r.mechanismLoad[i] = ReadU8(slot, kMechanismLoadOffset + i);
    }
    r.state1 = ReadU8(slot, kState1Offset);
    r.state2 = ReadU8(slot, kState2Offset);
    return r;
}

void EncodeRingRecord(const RingRecord& r, MutableBytes slot) {
    for (std::size_t i = 0; i < r.stamp.size(); ++i)
        WriteU8(slot, i, r.stamp[i]);
    WriteU16(slot, kDurationOffset, r.durationSeconds);
    WriteU8(slot, kCraneLoadOffset, r.craneLoad);
    for (std::size_t i = 0; i < 4; ++i) {
        WriteU8(slot, kWinchLoadOffset + i, r.winchLoad[i]);
        WriteU8(slot, kMechanismLoadOffset + i, r.mechanismLoad[i]);
    }
    WriteU8(slot, kState1Offset, r.state1);
    WriteU8(slot, kState2Offset, r.state2);
}

int RecordModeNumber(const RingRecord& r) {
    // Bits 0..1 hold the mode counted from zero, so a stored 2 is mode 3.
    return (r.state1 & 0x03) + 1;
}
bool RecordWinchStop(const RingRecord& r, int winch) {
    // Winches 1..4 use bits 2..5. Without the range test, winch 5 would read bit 6, the sensor
    // break flag.
    return winch >= 1 && winch <= 4 && GetBit(r.state1, 1 + winch);
}
bool RecordAnyWinchStop(const RingRecord& r) {
    // 0x3C covers bits 2..5, the same four winch bits.
    return (r.state1 & 0x3C) != 0;
}
bool RecordSensorBreak(const RingRecord& r) {
    return GetBit(r.state1, 6);
}
bool RecordServiceState(const RingRecord& r) {
    return GetBit(r.state1, 7);
}
bool RecordSkewStop(const RingRecord& r) {
    return GetBit(r.state2, 0);
}
bool RecordAnemometer(const RingRecord& r) {
    return GetBit(r.state2, 1);
}
bool RecordBlocking(const RingRecord& r) {
    return GetBit(r.state2, 2);
}

bool IsEmptySlot(ConstBytes slot) {
    // Covers the crane byte and winches 1..3; the fourth winch's byte at 13 is not examined.
    for (std::size_t offset = kCraneLoadOffset; offset <= kCraneLoadOffset + 3; ++offset) {
        if (ReadU8(slot, offset) == kEmptyLoad)
            return true;
    }
    return false;
}

std::size_t NextSlotIndex(RingPointer pointer, Ring ring) {
    const std::size_t count = RingSlotCount(ring);
    // Division rounds down, so a pointer inside a record names that record: byte 50 gives slot 2.
    return WrapRingPosition(pointer, count * kRingRecordSize) / kRingRecordSize;
}

// Empty slots are included, so callers filter them with IsEmptySlot. With next slot 3 in the stop
// ring the order is 2, 1, 0, 479, down to 3.
std::vector<std::size_t> NewestFirstOrder(RingPointer pointer, Ring ring) {
    std::vector<std::size_t> order;
    order.reserve(RingSlotCount(ring));
    ForEachNewestFirst(pointer, ring, [&](std::size_t index) { order.push_back(index); });
    return order;
}

} // namespace kovl
