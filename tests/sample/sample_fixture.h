#pragma once
// Generated sample images shared by the sample tests: generating one takes a moment, so each
// (seed, full) pair is generated once per test run.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/Structu.h"
#include "model/recorder_image.h"
#include "model/ring_records.h"
#include "model/statistics_header.h"
#include "tools/sample/sample_generator.h"

namespace kovl::sample_test {

inline const RecorderImage& CachedSample(std::uint32_t seed, bool full = false) {
    static std::map<std::pair<std::uint32_t, bool>, std::unique_ptr<RecorderImage>> cache;
    auto& slot = cache[{seed, full}];
    if (!slot)
        slot = std::make_unique<RecorderImage>(GenerateSampleImage({seed, full}));
    return *slot;
}

inline StatisticsHeader Header(const RecorderImage& image) {
    return DecodeStatisticsHeader(image.page(kStatisticsPage));
}

// Slot indices of a ring, newest first, as the lists walk them.
inline std::vector<std::size_t> NewestFirst(const RecorderImage& image, Ring ring) {
    const StatisticsHeader header = Header(image);
    return NewestFirstOrder(ring == Ring::Cycles ? header.cycleRing : header.stopRing, ring);
}

inline RingRecord Record(const RecorderImage& image, Ring ring, std::size_t slot) {
    return DecodeRingRecord(RingSlot(image, ring, slot));
}

inline DateTime StampTime(const NumberedTimestamp& stamp) {
    const Outcome<DateTime> time = NumberedTimestampToDateTime(stamp);
    return time.ok() ? time.value() : 0.0;
}

// Seeds the structural tests run over.
inline constexpr std::uint32_t kSeeds[] = {1, 2, 3};

} // namespace kovl::sample_test
