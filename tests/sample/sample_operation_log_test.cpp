/*
 * Checks that the operation log of a generated image agrees with its cycle ring. The log is
 * circular and its operations lie end to end, so NewestOperations can walk back from the log
 * pointer and work out each start from the durations in the cycle records. The tests then read
 * markers, stamps and samples at those places, compare them with the records, and check that the
 * model's search arrives at the same positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/mode_record.h"
#include "model/operation_log.h"
#include "model/ring_records.h"
#include "tests/sample/sample_fixture.h"

namespace kovl {
namespace {

using sample_test::CachedSample;
using sample_test::Header;
using sample_test::NewestFirst;
using sample_test::Record;

constexpr std::size_t kLog = kOperationLogSize;

// One operation as it lies in the log: a header of marker and stamp, then the samples. start is
// already reduced modulo kLog, but start + length may exceed kLog, which is how a wrapping
// operation is recognised.
struct Operation {
    std::size_t slot = 0;  // of its cycle record
    std::size_t start = 0; // of its marker
    std::size_t length = 0;
};

// Turns page and offset into a byte position: with 528-byte pages, page 2 and offset 10 give 1066.
std::size_t LogPointer(const RecorderImage& image) {
    const RingPointer pointer = Header(image).logPointer;
    return static_cast<std::size_t>(pointer.page) * kPageSize +
           static_cast<std::size_t>(pointer.offset);
}

// First position after the pointer's page, 1584 for a pointer of 1066 with 528-byte pages. It is
// not reduced modulo the log, so it stays above the pointer and loops can run up to it.
std::size_t ErasedEnd(std::size_t pointer) {
    return (pointer / kPageSize + 1) * kPageSize;
}

// Walks back from the log pointer through the newest cycle records, as long as a whole
// operation fits into what the erased page under the pointer leaves of the log.
std::vector<Operation> NewestOperations(const RecorderImage& image) {
    const std::size_t pointer = LogPointer(image);
    const std::size_t room = kLog - (ErasedEnd(pointer) - pointer);
    std::vector<Operation> operations;
    std::size_t used = 0;
    for (std::size_t slot : NewestFirst(image, Ring::Cycles)) {
        // The log holds one sample per second of the cycle, so the duration alone gives the
        // length.
        const std::size_t length =
            kOperationHeaderSize +
            kOperationSampleSize * Record(image, Ring::Cycles, slot).durationSeconds;
        // The first operation that does not fit has lost its beginning to newer data, and older
        // ones lie further back still.
        if (used + length > room)
            break;
        used += length;
        // used already includes this operation, so going back by it reaches the marker. Adding
        // kLog first keeps the unsigned difference from wrapping: pointer 1066 and used 1200 give
        // kLog - 134.
        operations.push_back({slot, (pointer + kLog - used) % kLog, length});
    }
    return operations;
}

std::uint8_t LogByte(const RecorderImage& image, std::size_t position) {
    return OperationLog(image)[position % kLog];
}

class SampleOperationLog : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SampleOperationLog, PointerIsFollowedByErasedFlash) {
    const RecorderImage& image = CachedSample(GetParam());
    const RingPointer pointer = Header(image).logPointer;
    // LogPointer casts to an unsigned type, where a negative page would become a huge position, so
    // the bounds are asserted before it is called.
    ASSERT_GE(pointer.page, 0);
    ASSERT_LT(pointer.page, 600);
    ASSERT_GT(pointer.offset, 0); // mid-page, so the erased rest is not empty
    ASSERT_LT(pointer.offset, 528);
    const std::size_t position = LogPointer(image);
    for (std::size_t p = position; p < ErasedEnd(position); ++p)
        EXPECT_EQ(LogByte(image, p), 0xFF) << p;
}

TEST_P(SampleOperationLog, NewestOperationsCarryTheirCycleStamps) {
    const RecorderImage& image = CachedSample(GetParam());
    const std::vector<Operation> operations = NewestOperations(image);
    ASSERT_GT(operations.size(), 50U);
    int wrapping = 0;
    for (const Operation& op : operations) {
        const RingRecord record = Record(image, Ring::Cycles, op.slot);
        ASSERT_EQ(LogByte(image, op.start), kOperationMarker) << op.slot;
        NumberedTimestamp stamp{};
        for (std::size_t i = 0; i < stamp.size(); ++i)
            stamp[i] = LogByte(image, op.start + 1 + i);
        EXPECT_TRUE(NumberedTimestampValid(stamp)) << op.slot;
        EXPECT_EQ(stamp, record.stamp) << op.slot;
        // The first byte of a sample must have its top bit clear, which tells it from the 0xFF of
        // erased flash. LogByte wraps s, so it may run past the log's end.
        for (std::size_t s = op.start + kOperationHeaderSize; s < op.start + op.length;
             s += kOperationSampleSize)
            ASSERT_FALSE(LogByte(image, s) & 0x80) << "sample at " << s;
        wrapping += op.start + op.length > kLog ? 1 : 0;
    }
    // One trip back round the log crosses its end once, so exactly one operation is split there.
    // One that ended exactly on the boundary would not count.
    EXPECT_EQ(wrapping, 1);
}

TEST_P(SampleOperationLog, SamplesFollowTheCycleLoads) {
    const RecorderImage& image = CachedSample(GetParam());
    const ConstBytes log = OperationLog(image);
    for (const Operation& op : NewestOperations(image)) {
        const RingRecord record = Record(image, Ring::Cycles, op.slot);
        const ModeRecord mode = DecodeModeRecord(image.page(ModePage(RecordModeNumber(record))));
        const auto samples = ReadOperationSamples(log, (op.start + kOperationHeaderSize) % kLog);
        ASSERT_EQ(samples.size(), record.durationSeconds) << op.slot;
        std::array<int, 2> peak{};
        bool relay = false;
        bool skew = false;
        for (const OperationSample& sample : samples) {
            const auto& c = sample.channelLoad;
            // With a pair, winch 1 takes the integer mean of two channels and winch 2 moves to the
            // third: loads 81, 84 and 30 give 82 and 30. Otherwise each winch has one channel.
            const int first = mode.flagsA.winch1IsPair ? (c[0] + c[1]) / 2 : c[0];
            const int second = mode.flagsA.winch1IsPair ? c[2] : c[1];
            peak[0] = std::max(peak[0], first);
            peak[1] = std::max(peak[1], second);
            relay = relay || sample.relay[0] || sample.relay[1];
            skew = skew || sample.skew;
        }
        EXPECT_EQ(peak[0], record.winchLoad[0]) << op.slot;
        EXPECT_EQ(peak[1], record.winchLoad[1]) << op.slot;
        // A stop needs a relay in at least one sample, but a relay without a stop is allowed. Skew
        // has to agree in both directions.
        if (RecordAnyWinchStop(record) || RecordSkewStop(record)) {
            EXPECT_TRUE(relay) << op.slot;
        }
        EXPECT_EQ(skew, RecordSkewStop(record)) << op.slot;
    }
}

TEST_P(SampleOperationLog, TheModelsSearchFindsTheNewestOperations) {
    const RecorderImage& image = CachedSample(GetParam());
    const ConstBytes log = OperationLog(image);
    const std::vector<Operation> operations = NewestOperations(image);
    for (std::size_t i = 0; i < 20 && i < operations.size(); ++i) {
        const RingRecord record = Record(image, Ring::Cycles, operations[i].slot);
        const auto found = FindOperationLiteral(log, LogPointer(image), record.stamp);
        ASSERT_TRUE(found.has_value()) << i;
        EXPECT_EQ(*found, (operations[i].start + kOperationHeaderSize) % kLog) << i;
        // An operation whose header crosses the end of the log is exempt from HasOperationLiteral,
        // though FindOperationLiteral must still find it.
        EXPECT_TRUE(HasOperationLiteral(log, record.stamp) ||
                    operations[i].start + kOperationHeaderSize > kLog)
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SampleSeeds, SampleOperationLog, ::testing::ValuesIn(sample_test::kSeeds));

TEST(SampleFull, OperationLogIsFullOfOperations) {
    const RecorderImage& image = CachedSample(1, true);
    const std::vector<Operation> operations = NewestOperations(image);
    const std::size_t pointer = LogPointer(image);
    // Apart from the erased rest of the pointer's page, only the cut tail of the oldest
    // operation lies outside the whole operations.
    std::vector<bool> head(kLog, false);
    std::size_t used = 0;
    // Header bytes are left out of the 0xFF scan, since marker and stamp may hold that value.
    for (const Operation& op : operations) {
        used += op.length;
        for (std::size_t i = 0; i < kOperationHeaderSize; ++i)
            head[(op.start + i) % kLog] = true;
    }
    for (std::size_t p = pointer; p < ErasedEnd(pointer); ++p)
        head[p % kLog] = true;
    const std::size_t longest = kOperationHeaderSize + kOperationSampleSize * 400;
    // The stretch not accounted for must be shorter than an operation of 400 samples; a longer gap
    // would mean unused space.
    EXPECT_GT(used + (ErasedEnd(pointer) - pointer) + longest, kLog);
    // No 0xFF anywhere else: no erased space left and nothing a search could take for a marker.
    std::size_t stray = 0;
    for (std::size_t p = 0; p < kLog; ++p)
        stray += !head[p] && LogByte(image, p) == 0xFF ? 1 : 0;
    EXPECT_EQ(stray, 0U);
}

} // namespace
} // namespace kovl
