#pragma once
// The statistics header (page 8): running totals, counters of mechanisms and winches, and the
// pointers of the stop ring, the cycle ring and the operation log.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/bytes.h"

namespace kovl {

// Next write position of a ring: page counted from the ring's first page, byte offset in it.
struct RingPointer {
    std::int16_t page = 0;
    std::int16_t offset = 0;

    bool operator==(const RingPointer&) const = default;
};

// Byte position page * 528 + offset, reduced modulo ringSize into 0..ringSize-1 (0 for an
// empty ring). The pointer comes from the image, so a negative or too large page or offset
// wraps around the ring instead of pointing outside it; a valid pointer is unchanged.
std::size_t WrapRingPosition(RingPointer pointer, std::size_t ringSize);

struct StatisticsHeader {
    std::uint32_t totalWorkMinutes = 0; // "Общее время работы крана"
    std::uint32_t tripCount = 0; // "Количество срабатываний ограничителя"
    std::uint32_t cycleCount = 0;     // "Суммарное число рабочих циклов"
    std::array<float, 5> totalLoad{}; // tonnes: crane, winches 1..4
    std::array<float, 5> timeUnderLoad{}; // minutes: crane, winches 1..4
    RingPointer stopRing;
    RingPointer cycleRing;
    RingPointer logPointer;
    std::array<std::uint32_t, 4> mechanismSwitchOns{};
    std::array<float, 4> mechanismTime{};          // minutes
    std::array<std::uint32_t, 4> winchSwitchOns{}; // winches counted as mechanisms
    std::array<float, 4> winchTime{};              // minutes

    bool operator==(const StatisticsHeader&) const = default;
};

// Bytes 0..127 of page 8 carry the header; the rest of the page is not interpreted.
inline constexpr std::size_t kStatisticsHeaderSize = 128;

StatisticsHeader DecodeStatisticsHeader(ConstBytes page8);

// Writes bytes 0..127 only; the rest of the page keeps its contents.
void EncodeStatisticsHeader(const StatisticsHeader& header, MutableBytes page8);

} // namespace kovl
