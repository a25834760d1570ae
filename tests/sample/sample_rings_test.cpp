/*
 * Checks the cycle ring and the stop ring of generated images together with the pointers and
 * counters in the statistics header. The cycle ring is walked from newest to oldest for its
 * numbering and times, then slot by slot against the mode records. Stop records are looked up
 * among the cycles by sequence number and must be byte-for-byte copies of them. The regular sample
 * leaves part of the stop ring empty while the full one fills both rings, so some tests use only
 * one of the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "model/identification_page.h"
#include "model/mode_record.h"
#include "model/ring_records.h"
#include "model/service_page.h"
#include "tests/sample/sample_fixture.h"

namespace kovl {
namespace {

using sample_test::CachedSample;
using sample_test::Header;
using sample_test::NewestFirst;
using sample_test::Record;
using sample_test::StampTime;

// Any one of the three causes is enough; each filled stop slot must satisfy this.
bool IsTrip(const RingRecord& record) {
    return RecordAnyWinchStop(record) || RecordSkewStop(record) || RecordSensorBreak(record);
}

class SampleCycleRing : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SampleCycleRing, HasWrappedAndThePointerFollowsTheNewestRecord) {
    const RecorderImage& image = CachedSample(GetParam());
    const StatisticsHeader header = Header(image);
    // More cycles than slots means that the ring has gone round, so each slot should hold a
    // record.
    ASSERT_GT(header.cycleCount, kCycleRingSlots);
    EXPECT_EQ(header.cycleRing.offset % kRingRecordSize, 0U);
    const std::size_t next = NextSlotIndex(header.cycleRing, Ring::Cycles);
    EXPECT_GT(next, 0U); // the pointer lies inside the ring, not at its start
    // Record number n lies in slot (n - 1) % kCycleRingSlots, so the next one goes to the count
    // modulo the slots: with 1000 slots and 2345 cycles that is slot 345.
    EXPECT_EQ(next, header.cycleCount % kCycleRingSlots);

    const DateTime installed = DateTimeFromDayNumber(
        DecodeIdentificationPage(image.page(kIdentificationPage)).regSetupDay);
    const Outcome<DateTime> reading =
        TimestampToDateTime(DecodeServicePage(image.page(kServicePage)).dateOfReading);
    ASSERT_TRUE(reading.ok());

    std::uint32_t expected = header.cycleCount; // the newest carries the highest number
    DateTime later = reading.value();
    // Numbers must fall by exactly one per step, which rules out gaps and duplicates. Times may be
    // equal in neighbouring records but never rise on the way back.
    for (std::size_t slot : NewestFirst(image, Ring::Cycles)) {
        const ConstBytes bytes = RingSlot(image, Ring::Cycles, slot);
        ASSERT_FALSE(IsEmptySlot(bytes)) << slot;
        const RingRecord record = DecodeRingRecord(bytes);
        ASSERT_TRUE(NumberedTimestampValid(record.stamp)) << slot;
        EXPECT_EQ(SequenceNumber(record.stamp), expected) << slot;
        const DateTime at = StampTime(record.stamp);
        EXPECT_LE(at, later) << slot;
        // Also catches a stamp that cannot be converted, for which StampTime gives 0.0.
        EXPECT_GT(at, installed) << slot;
        later = at;
        --expected;
    }
}

TEST_P(SampleCycleRing, RecordsBelongToModesInUse) {
    const RecorderImage& image = CachedSample(GetParam());
    for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot) {
        const RingRecord record = Record(image, Ring::Cycles, slot);
        const int modeNumber = RecordModeNumber(record);
        const ModeRecord mode = DecodeModeRecord(image.page(ModePage(modeNumber)));
        // Ends the test before the division by craneCapacity below, which is zero in an unused
        // mode.
        ASSERT_TRUE(mode.flagsA.inUse) << slot;
        EXPECT_GE(record.durationSeconds, 35) << slot;
        EXPECT_EQ(record.winchLoad[2], 0) << slot;
        EXPECT_EQ(record.winchLoad[3], 0) << slot;
        EXPECT_EQ(record.mechanismLoad[3], 0) << slot; // mechanism 4 is not monitored
        EXPECT_TRUE(record.winchLoad[0] > 0 || record.winchLoad[1] > 0) << slot;
        // The crane load follows from the winches' tonnes.
        float tonnes = 0.0f;
        const float first =
            mode.flagsA.winch1IsPair ? mode.pairCapacities[0] : mode.channelCapacities[0];
        const float second =
            mode.flagsA.winch1IsPair ? mode.channelCapacities[2] : mode.channelCapacities[1];
        // Winch loads are percentages of the winch's own capacity and the crane load is a
        // percentage of craneCapacity, so the factor of 100 cancels out. A 5 t winch at 80 % on a
        // 25 t crane gives 5 * 80 / 25 = 16. The tolerance of 0.5 allows for rounding to a whole
        // percent.
        if (record.winchLoad[1] == 0)
            tonnes = first * static_cast<float>(record.winchLoad[0]);
        else if (record.winchLoad[0] == 0)
            tonnes = second * static_cast<float>(record.winchLoad[1]);
        else
            continue; // both grab winches: their peaks need not coincide
        EXPECT_NEAR(static_cast<float>(record.craneLoad), tonnes / mode.craneCapacity, 0.5f)
            << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(SampleSeeds, SampleCycleRing, ::testing::ValuesIn(sample_test::kSeeds));

TEST(SampleStopRing, RegularSampleLeavesEmptySlotsBehindThePointer) {
    const RecorderImage& image = CachedSample(1);
    const StatisticsHeader header = Header(image);
    ASSERT_LT(header.tripCount, kStopRingSlots);
    // Before the ring first goes round, the next free slot is simply the number of trips so far.
    EXPECT_EQ(NextSlotIndex(header.stopRing, Ring::Stops), header.tripCount);
    for (std::size_t slot = 0; slot < kStopRingSlots; ++slot) {
        const ConstBytes bytes = RingSlot(image, Ring::Stops, slot);
        EXPECT_EQ(IsEmptySlot(bytes), slot >= header.tripCount) << slot;
        if (slot >= header.tripCount) {
            // Checks each byte of the slot, whatever part of it IsEmptySlot looks at.
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
                return b == 254;
            })) << slot;
        }
    }
}

TEST(SampleStopRing, TripsRepeatTheirCycleRecords) {
    for (bool full : {false, true}) {
        const RecorderImage& image = CachedSample(1, full);
        std::map<std::uint16_t, std::size_t> cycleSlots;
        for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot)
            cycleSlots[SequenceNumber(Record(image, Ring::Cycles, slot).stamp)] = slot;
        // Higher than any other 16-bit number, so the first trip passes the falling-order check.
        std::uint16_t previous = 0xFFFF;
        int matched = 0;
        for (std::size_t slot : NewestFirst(image, Ring::Stops)) {
            const ConstBytes bytes = RingSlot(image, Ring::Stops, slot);
            if (IsEmptySlot(bytes))
                continue;
            const RingRecord trip = DecodeRingRecord(bytes);
            ASSERT_TRUE(NumberedTimestampValid(trip.stamp)) << slot;
            EXPECT_TRUE(IsTrip(trip)) << slot;
            EXPECT_LT(SequenceNumber(trip.stamp), previous) << slot;
            previous = SequenceNumber(trip.stamp);
            const auto cycle = cycleSlots.find(SequenceNumber(trip.stamp));
            // A trip can be older than the oldest cycle still in the ring, and then there is no
            // record left to compare.
            if (cycle == cycleSlots.end())
                continue;
            const ConstBytes cycleBytes = RingSlot(image, Ring::Cycles, cycle->second);
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), cycleBytes.begin())) << slot;
            ++matched;
        }
        // Without a minimum the test would pass even if no trip had found its cycle.
        EXPECT_GT(matched, 20) << full;
    }
}

TEST(SampleStopRing, TripsAreOfSeveralKinds) {
    const RecorderImage& image = CachedSample(1, true);
    int overload = 0;
    int auxiliary = 0;
    int skew = 0;
    for (std::size_t slot = 0; slot < kStopRingSlots; ++slot) {
        const RingRecord trip = Record(image, Ring::Stops, slot);
        // Winches are numbered from 1 here but from 0 in winchLoad. A record with several causes
        // counts once under each, so the three counts may overlap.
        overload += RecordWinchStop(trip, 1) ? 1 : 0;
        auxiliary += RecordWinchStop(trip, 2) ? 1 : 0;
        skew += RecordSkewStop(trip) ? 1 : 0;
        // 110 is the stopMeanLoad of the mode records: a winch stop needs at least one of the two
        // winches at or above it.
        if (RecordAnyWinchStop(trip)) {
            EXPECT_GE(std::max(trip.winchLoad[0], trip.winchLoad[1]), 110) << slot;
        }
    }
    EXPECT_GT(overload, 100);
    EXPECT_GT(auxiliary, 10);
    EXPECT_GT(skew, 10);
}

TEST(SampleFull, EverySlotOfBothRingsIsFilled) {
    const RecorderImage& image = CachedSample(1, true);
    const StatisticsHeader header = Header(image);
    // With both counters above their ring sizes, each ring has been written round at least once.
    EXPECT_GT(header.tripCount, kStopRingSlots);
    EXPECT_GT(header.cycleCount, kCycleRingSlots);
    for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot)
        EXPECT_FALSE(IsEmptySlot(RingSlot(image, Ring::Cycles, slot))) << slot;
    for (std::size_t slot = 0; slot < kStopRingSlots; ++slot)
        EXPECT_FALSE(IsEmptySlot(RingSlot(image, Ring::Stops, slot))) << slot;
}

} // namespace
} // namespace kovl
