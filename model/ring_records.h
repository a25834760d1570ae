#pragma once
// The stop ring (pages 26..45) and the cycle ring (pages 46..145): 22-byte records of the last
// limiter trips and working cycles, and the newest-first walk over them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Structu.h"
#include "model/recorder_image.h"
#include "model/statistics_header.h"

namespace kovl {

enum class Ring { Stops, Cycles };

inline constexpr std::size_t kRingRecordSize = 22;
inline constexpr std::size_t kStopRingSlots = 480;
inline constexpr std::size_t kCycleRingSlots = 2400;

std::size_t RingSlotCount(Ring ring);
std::size_t RingFirstPage(Ring ring);

// The 22 bytes of slot `index`; an empty span for an index outside the ring.
ConstBytes RingSlot(const RecorderImage& image, Ring ring, std::size_t index);
MutableBytes RingSlot(RecorderImage& image, Ring ring, std::size_t index);

struct RingRecord {
    NumberedTimestamp stamp{};
    std::uint16_t durationSeconds = 0; // meaningful for cycles
    std::uint8_t craneLoad = 0;        // percent
    std::array<std::uint8_t, 4> winchLoad{};
    std::array<std::uint8_t, 4> mechanismLoad{};
    std::uint8_t state1 = 0;
    std::uint8_t state2 = 0;

    bool operator==(const RingRecord&) const = default;
};

RingRecord DecodeRingRecord(ConstBytes slot);
// Writes every field; bytes 18 and 19 keep their values.
void EncodeRingRecord(const RingRecord& record, MutableBytes slot);

// State bits of a record.
int RecordModeNumber(const RingRecord& record);            // 1..4
bool RecordWinchStop(const RingRecord& record, int winch); // winch 1..4; false otherwise
bool RecordAnyWinchStop(const RingRecord& record);
bool RecordSensorBreak(const RingRecord& record);
bool RecordServiceState(const RingRecord& record);
bool RecordSkewStop(const RingRecord& record);
bool RecordAnemometer(const RingRecord& record);
bool RecordBlocking(const RingRecord& record);

// A slot never written (or erased) carries 254 in one of the load bytes 9..12; it is not listed.
bool IsEmptySlot(ConstBytes slot);

// Index of the slot the recorder writes next: the pointer's byte position, wrapped into the
// ring (see WrapRingPosition), divided by 22. Always a valid index.
std::size_t NextSlotIndex(RingPointer pointer, Ring ring);

// Visits every slot exactly once, newest first: from the slot before NextSlotIndex backwards,
// wrapping below 0 to the last slot.
template <class Visit> void ForEachNewestFirst(RingPointer pointer, Ring ring, Visit&& visit) {
    const std::size_t count = RingSlotCount(ring);
    std::size_t index = NextSlotIndex(pointer, ring);
    for (std::size_t n = 0; n < count; ++n) {
        index = (index == 0 ? count : index) - 1;
        visit(index);
    }
}

std::vector<std::size_t> NewestFirstOrder(RingPointer pointer, Ring ring);

} // namespace kovl
