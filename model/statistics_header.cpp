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
static_assert(kWinchTimeOffset + 4 * 4 == kStatisticsHeaderSize);

RingPointer ReadPointer(ConstBytes page, std::size_t offset) {
    return {ReadI16(page, offset), ReadI16(page, offset + 2)};
}
void WritePointer(MutableBytes page, std::size_t offset, RingPointer pointer) {
    WriteI16(page, offset, pointer.page);
    WriteI16(page, offset + 2, pointer.offset);
}

template <std::size_t N>
void ReadFloats(ConstBytes page, std::size_t offset, std::array<float, N>& out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = ReadF32(page, offset + 4 * i);
}
template <std::size_t N>
void WriteFloats(MutableBytes page, std::size_t offset, const std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        WriteF32(page, offset + 4 * i, values[i]);
}
template <std::size_t N>
void ReadCounters(ConstBytes page, std::size_t offset, std::array<std::uint32_t, N>& out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = ReadU32(page, offset + 4 * i);
}
template <std::size_t N>
void WriteCounters(MutableBytes page, std::size_t offset,
                   const std::array<std::uint32_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        WriteU32(page, offset + 4 * i, values[i]);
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
    const std::int64_t wrapped = ((position % size) + size) % size;
    return static_cast<std::size_t>(wrapped);
}

StatisticsHeader DecodeStatisticsHeader(ConstBytes p) {
    StatisticsHeader h;
    h.totalWorkMinutes = ReadU32(p, 0);
    h.tripCount = ReadU32(p, 4);
    h.cycleCount = ReadU32(p, 8);
    ReadFloats(p, kTotalLoadOffset, h.totalLoad);
    ReadFloats(p, kTimeUnderLoadOffset, h.timeUnderLoad);
    h.stopRing = ReadPointer(p, kStopRingOffset);
    h.cycleRing = ReadPointer(p, kCycleRingOffset);
    h.logPointer = ReadPointer(p, kLogPointerOffset);
    ReadCounters(p, kMechanismSwitchOnsOffset, h.mechanismSwitchOns);
    ReadFloats(p, kMechanismTimeOffset, h.mechanismTime);
    ReadCounters(p, kWinchSwitchOnsOffset, h.winchSwitchOns);
    ReadFloats(p, kWinchTimeOffset, h.winchTime);
    return h;
}

void EncodeStatisticsHeader(const StatisticsHeader& h, MutableBytes p) {
    WriteU32(p, 0, h.totalWorkMinutes);
    WriteU32(p, 4, h.tripCount);
    WriteU32(p, 8, h.cycleCount);
    WriteFloats(p, kTotalLoadOffset, h.totalLoad);
    WriteFloats(p, kTimeUnderLoadOffset, h.timeUnderLoad);
    WritePointer(p, kStopRingOffset, h.stopRing);
    WritePointer(p, kCycleRingOffset, h.cycleRing);
    WritePointer(p, kLogPointerOffset, h.logPointer);
    WriteCounters(p, kMechanismSwitchOnsOffset, h.mechanismSwitchOns);
    WriteFloats(p, kMechanismTimeOffset, h.mechanismTime);
    WriteCounters(p, kWinchSwitchOnsOffset, h.winchSwitchOns);
    WriteFloats(p, kWinchTimeOffset, h.winchTime);
}

} // namespace kovl
