// Building the operation-log index and answering "has operation" for every record of both rings
// on a full image, beside the literal per-row searches it replaces.
#include <benchmark/benchmark.h>

#include <cstring>

#include "model/operation_log.h"
#include "model/ring_records.h"
#include "model/statistics_header.h"
#include "tools/sample/sample_generator.h"

namespace {

using namespace kovl;

// Generated on the first call and kept for the rest of the run. The benchmarks fetch it before
// their timed loops, so generation is never part of a measured time.
const RecorderImage& FullImage() {
    static const RecorderImage image = GenerateSampleImage({7, true});
    return image;
}

// Takes the lookup as a callable, so the index and the literal search run the same walk and differ
// only in how a stamp is found. The count depends on every lookup's answer, which gives the
// callers a result to keep alive.
template <class HasOperation>
std::size_t ListBothRings(const RecorderImage& image, HasOperation has) {
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    std::size_t marked = 0;
    for (const Ring ring : {Ring::Cycles, Ring::Stops}) {
        const RingPointer pointer = ring == Ring::Stops ? header.stopRing : header.cycleRing;
        ForEachNewestFirst(pointer, ring, [&](std::size_t slot) {
            const ConstBytes bytes = RingSlot(image, ring, slot);
            if (IsEmptySlot(bytes))
                return;
            const RingRecord record = DecodeRingRecord(bytes);
            // The validity test comes first and short-circuits, so a record with an invalid stamp
            // costs no lookup in either variant.
            if (NumberedTimestampValid(record.stamp) && has(record.stamp))
                ++marked;
        });
    }
    return marked;
}

void BM_IndexBuildAndListBothRings(benchmark::State& state) {
    const RecorderImage& image = FullImage();
    for (auto _ : state) {
        // Built anew in each iteration, so the time covers the index construction as well as its
        // lookups.
        const auto index = OperationLogIndex::ForImage(image);
        benchmark::DoNotOptimize(
            ListBothRings(image, [&](const NumberedTimestamp& s) { return index.Has(s); }));
    }
}
BENCHMARK(BM_IndexBuildAndListBothRings)->Unit(benchmark::kMicrosecond);

void BM_LiteralSearchPerRow(benchmark::State& state) {
    const RecorderImage& image = FullImage();
    const ConstBytes log = OperationLog(image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListBothRings(
            image, [&](const NumberedTimestamp& s) { return HasOperationLiteral(log, s); }));
    }
}
BENCHMARK(BM_LiteralSearchPerRow)->Unit(benchmark::kMicrosecond)->Iterations(3);

// Yardstick: one copy of the whole image.
void BM_ImageMemcpy(benchmark::State& state) {
    const RecorderImage& image = FullImage();
    static RecorderImage copy;
    for (auto _ : state) {
        // Exposes the buffer's address to the optimiser; together with ClobberMemory this keeps
        // the copy from being removed as a dead store.
        benchmark::DoNotOptimize(copy.bytes.data());
        std::memcpy(copy.bytes.data(), image.bytes.data(), kImageSize);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ImageMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
