#pragma once
// Small images for the list, viewer and period tests: rings that start empty, records written
// with the codecs, and the pointers of the statistics header.

#include <cstdint>
#include <memory>

#include "model/Structu.h"
#include "model/operation_log.h"
#include "model/recorder_image.h"
#include "model/ring_records.h"
#include "model/statistics_header.h"

namespace kovl::testing_fixture {

inline NumberedTimestamp MakeStamp(std::uint16_t sequence, int day, int month, int year, int hour,
                                   int minute) {
    return MakeNumberedTimestamp(sequence, MakeTimestamp(day, month, year, hour, minute));
}

inline DateTime At(int day, int month, int year, int hour, int minute, int second = 0) {
    return MakeDateTime({{year, month, day}, hour, minute, second});
}

// An image whose rings hold no record: 254 in the crane load of every slot.
inline std::unique_ptr<RecorderImage> EmptyRingsImage() {
    auto image = std::make_unique<RecorderImage>();
    for (const Ring ring : {Ring::Stops, Ring::Cycles}) {
        for (std::size_t slot = 0; slot < RingSlotCount(ring); ++slot)
            RingSlot(*image, ring, slot)[9] = 254;
    }
    return image;
}

inline void PutRecord(RecorderImage& image, Ring ring, std::size_t slot, const RingRecord& record) {
    EncodeRingRecord(record, RingSlot(image, ring, slot));
}

// Points the ring so that `nextSlot` is written next (the newest record is the slot before).
inline void SetNextSlot(RecorderImage& image, Ring ring, std::size_t nextSlot) {
    StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const std::size_t position = nextSlot * kRingRecordSize;
    const RingPointer pointer{static_cast<std::int16_t>(position / kPageSize),
                              static_cast<std::int16_t>(position % kPageSize)};
    (ring == Ring::Cycles ? header.cycleRing : header.stopRing) = pointer;
    EncodeStatisticsHeader(header, image.page(kStatisticsPage));
}

inline void SetLogPosition(RecorderImage& image, std::size_t position) {
    StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    header.logPointer = {static_cast<std::int16_t>(position / kPageSize),
                         static_cast<std::int16_t>(position % kPageSize)};
    EncodeStatisticsHeader(header, image.page(kStatisticsPage));
}

inline OperationLogIndex IndexOf(const RecorderImage& image) {
    return OperationLogIndex::ForImage(image);
}

} // namespace kovl::testing_fixture
