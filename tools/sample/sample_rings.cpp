/*
 * Lays a sample history out as two rings of fixed-size records, one of all cycles and one of the
 * cycles with a trip, and notes on the statistics page where each ring continues. WriteSampleRings
 * collects pointers into history.cycles, so nothing is copied and the history must stay unchanged
 * meanwhile. WriteRing then clears the ring, stores the newest records through WriteRecord and
 * sets the position.
 */
#include "tools/sample/sample_rings.h"

#include <algorithm>
#include <vector>

#include "model/Structu.h"
#include "tools/sample/sample_profile.h"

namespace kovl {

namespace {

void WriteRecord(MutableBytes slot, const SampleCycle& cycle) {
    const NumberedTimestamp stamp = SampleCycleStamp(cycle);
    std::copy(stamp.begin(), stamp.end(), slot.begin());
    const SampleMode& mode = SampleCraneLayout().modes[cycle.mode];
    const SampleCycleSummary summary = SummariseCycle(cycle, BuildCycleProfile(cycle, mode));
    WriteU16(slot, 7, cycle.duration);
    WriteU8(slot, 9, summary.crane);
    for (std::size_t i = 0; i < 4; ++i) {
        WriteU8(slot, 10 + i, summary.winch[i]);
        WriteU8(slot, 14 + i, summary.mechanism[i]);
    }
    WriteU8(slot, 18, 0);
    WriteU8(slot, 19, 0);
    WriteU8(slot, 20, summary.state1);
    WriteU8(slot, 21, summary.state2);
}

// Writes the newest `slots` of the records in ring order; the pointer follows the newest.
void WriteRing(MutableBytes ring, std::size_t slots, const std::vector<const SampleCycle*>& records,
               MutableBytes page8, std::size_t pointerOffset) {
    std::fill(ring.begin(), ring.end(), kSampleEmptySlotByte);
    const std::size_t first = records.size() > slots ? records.size() - slots : 0;
    // The slot depends on the record's number in the whole list, not on its place in the ring.
    // With 2500 records and 2400 slots, records 100..2399 take slots 100..2399 and records
    // 2400..2499 wrap into slots 0..99.
    for (std::size_t n = first; n < records.size(); ++n)
        WriteRecord(ring.subspan((n % slots) * kSampleRecordSize, kSampleRecordSize), *records[n]);
    // Points one slot past the newest record, and back to 0 after an exact multiple of the slots.
    // For 2500 records that is slot 100, byte 2200.
    WriteSampleRingPointer(page8, pointerOffset, (records.size() % slots) * kSampleRecordSize);
}

} // namespace

void WriteSampleRingPointer(MutableBytes page8, std::size_t offset, std::size_t position) {
    WriteI16(page8, offset, static_cast<std::int16_t>(position / kPageSize));
    WriteI16(page8, offset + 2, static_cast<std::int16_t>(position % kPageSize));
}

void WriteSampleRings(RecorderImage& image, const SampleHistory& history) {
    std::vector<const SampleCycle*> cycles;
    std::vector<const SampleCycle*> trips;
    cycles.reserve(history.cycles.size());
    for (const SampleCycle& cycle : history.cycles) {
        cycles.push_back(&cycle);
        if (cycle.trip != SampleTrip::None)
            trips.push_back(&cycle);
    }
    MutableBytes page8 = image.page(kStatisticsPage);
    WriteRing(image.pages(kCycleRingPage, kSampleCycleSlots * kSampleRecordSize / kPageSize),
              kSampleCycleSlots, cycles, page8, 56);
    WriteRing(image.pages(kStopRingPage, kSampleStopSlots * kSampleRecordSize / kPageSize),
              kSampleStopSlots, trips, page8, 52);
}

} // namespace kovl
