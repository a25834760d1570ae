/*
 * Converts the first 128 bytes of page 8 to and from a StatisticsHeader, and turns a stored ring
 * pointer into a usable byte position. Decoding keeps the pointers exactly as stored, even when
 * out of range, so encoding writes the same values back. Code that indexes a ring therefore needs
 * WrapRingPosition first, with the size of that ring.
 */
#include "model/statistics_header.h"

#include "model/recorder_image.h"

namespace kovl {
namespace {

constexpr std::size_t kTotalLoadOffset = 12;
constexpr std::size_t kTimeUnderLoadOffset = 32;
constexpr std::size_t kStopRingOffset = 52;
constexpr std::size_t kCycleRingOffset = 56;
constexpr std::size_t kLogPointerOffset = 60;
constexpr std::size_t kMechanismSwitchOnsOffset = 64;
constexpr std::size_t kMechanismTimeOffset = 80;
constexpr std::size_t kWinchSwitchOnsOffset = 96;
constexpr std::size_t kWinchTimeOffset = 112;
// Ties the last field to the declared size: four floats from 112 end at 128.
static_assert(kWinchTimeOffset + 4 * 4 == kStatisticsHeaderSize);

// A pointer is two signed 16-bit numbers, page first, four bytes in all; this is why the three
// pointers lie at 52, 56 and 60.
RingPointer ReadPointer(ConstBytes page, std::size_t offset) {
    return {ReadI16(page, offset), ReadI16(page, offset + 2)};
}
void WritePointer(MutableBytes page, std::size_t offset, RingPointer pointer) {
    WriteI16(page, offset, pointer.page);
    WriteI16(page, offset + 2, pointer.offset);
}

} // namespace

std::size_t WrapRingPosition(RingPointer pointer, std::size_t ringSize) {
    if (ringSize == 0)
        return 0;
    // Signed 16-bit page and offset keep the product well inside 64 bits.
    const auto position =
        static_cast<std::int64_t>(pointer.page) * static_cast<std::int64_t>(kPageSize) +
        pointer.offset;
    const auto size = static_cast<std::int64_t>(ringSize);
    // The % operator keeps the sign of the dividend, so size is added and the remainder taken
    // again. With a ring of 1056 bytes, page -1 and offset 10 give -528 + 10 = -518, then 538,
    // which is byte 10 of the ring's second page.
    const std::int64_t wrapped = ((position % size) + size) % size;
    return static_cast<std::size_t>(wrapped);
}

StatisticsHeader DecodeStatisticsHeader(ConstBytes p) {
    StatisticsHeader h;
    h.totalWorkMinutes = ReadU32(p, 0);
    h.tripCount = ReadU32(p, 4);
    h.cycleCount = ReadU32(p, 8);
    // Five floats fill bytes 12 to 31, up to the start of the next array at 32.
    ReadF32Array(p, kTotalLoadOffset, h.totalLoad);
    ReadF32Array(p, kTimeUnderLoadOffset, h.timeUnderLoad);
    h.stopRing = ReadPointer(p, kStopRingOffset);
    h.cycleRing = ReadPointer(p, kCycleRingOffset);
    h.logPointer = ReadPointer(p, kLogPointerOffset);
    ReadU32Array(p, kMechanismSwitchOnsOffset, h.mechanismSwitchOns);
    ReadF32Array(p, kMechanismTimeOffset, h.mechanismTime);
    ReadU32Array(p, kWinchSwitchOnsOffset, h.winchSwitchOns);
    ReadF32Array(p, kWinchTimeOffset, h.winchTime);
    return h;
}

void EncodeStatisticsHeader(const StatisticsHeader& h, MutableBytes p) {
    WriteU32(p, 0, h.totalWorkMinutes);
    WriteU32(p, 4, h.tripCount);
    WriteU32(p, 8, h.cycleCount);
    WriteF32Array(p, kTotalLoadOffset, h.totalLoad);
    WriteF32Array(p, kTimeUnderLoadOffset, h.timeUnderLoad);
    WritePointer(p, kStopRingOffset, h.stopRing);
    WritePointer(p, kCycleRingOffset, h.cycleRing);
    WritePointer(p, kLogPointerOffset, h.logPointer);
    WriteU32Array(p, kMechanismSwitchOnsOffset, h.mechanismSwitchOns);
    WriteF32Array(p, kMechanismTimeOffset, h.mechanismTime);
    WriteU32Array(p, kWinchSwitchOnsOffset, h.winchSwitchOns);
    WriteF32Array(p, kWinchTimeOffset, h.winchTime);
}

} // namespace kovl
