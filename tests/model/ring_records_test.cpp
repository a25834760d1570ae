/*
 * Checks the two rings of 22-byte records, from the pointer in the image to the decoded record. A
 * pointer of page and offset is wrapped into its ring and names the slot written next; the walk
 * starts one slot before it and runs backwards to the oldest. RingSlot turns each index into
 * bytes, IsEmptySlot filters them, and DecodeRingRecord reads the rest. A page holds 24 slots,
 * which gives 480 stop slots on 20 pages and 2400 cycle slots on 100 pages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/ring_records.h"

namespace kovl {
namespace {

TEST(RingWalk, StartsBeforeThePointerAndWrapsBelowZero) {
    struct Case {
        Ring ring;
        std::int16_t page, offset;
        std::size_t next, newest;
    };
    // The slot index is (page * 528 + offset) modulo the ring size, divided by 22. For page 1,
    // offset 22 that is 550 / 22 = 25. Page -1 of the cycle ring gives -528, which wraps to 52272
    // and so to slot 2376. The largest pointer gives 17333743, which leaves 15343 and lands in
    // slot 697.
    const Case cases[] = {
        {Ring::Cycles, 0, 0, 0, 2399},
        {Ring::Stops, 0, 0, 0, 479},
        {Ring::Cycles, 99, 506, 2399, 2398},
        {Ring::Stops, 19, 506, 479, 478},
        {Ring::Cycles, 1, 22, 25, 24},   // 24 slots per page
        {Ring::Cycles, 0, 21, 0, 2399},  // an offset inside a slot rounds down
        {Ring::Cycles, 100, 0, 0, 2399}, // one past the end is the start again
        {Ring::Stops, 20, 22, 1, 0},
        {Ring::Cycles, -1, 0, 2376, 2375}, // from the image: wrapped, never outside
        {Ring::Stops, 0, -22, 479, 478},
        {Ring::Cycles, 32767, 32767, (32767 * 528 + 32767) % 52800 / 22,
         (32767 * 528 + 32767) % 52800 / 22 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << "/" << c.offset);
        const RingPointer pointer{c.page, c.offset};
        EXPECT_EQ(NextSlotIndex(pointer, c.ring), c.next);
        const std::vector<std::size_t> order = NewestFirstOrder(pointer, c.ring);
        ASSERT_EQ(order.size(), RingSlotCount(c.ring));
        EXPECT_EQ(order.front(), c.newest);
        EXPECT_EQ(order.back(), c.next); // the oldest is the one written next
    }
}

TEST(RingWalk, VisitsEverySlotOnceForAnyPointer) {
    // Besides ordinary positions these take both ends of the 16-bit range, an offset in the middle
    // of a slot (300) and the last byte of the last cycle page (99/527).
    const RingPointer pointers[] = {{0, 0}, {7, 300}, {-32768, -32768}, {32767, 32767}, {99, 527}};
    for (const Ring ring : {Ring::Stops, Ring::Cycles}) {
        for (const RingPointer pointer : pointers) {
            std::vector<std::size_t> order = NewestFirstOrder(pointer, ring);
            // Each step goes down by one and jumps from slot 0 to the last slot. This must be
            // checked before the sort below destroys the order.
            for (std::size_t i = 1; i < order.size(); ++i) {
                const std::size_t expected =
                    order[i - 1] == 0 ? order.size() - 1 : order[i - 1] - 1;
                ASSERT_EQ(order[i], expected);
            }
            // Once sorted, the list must read 0, 1, 2 and so on, which rules out both repeated and
            // missing slots.
            std::sort(order.begin(), order.end());
            for (std::size_t i = 0; i < order.size(); ++i)
                ASSERT_EQ(order[i], i);
        }
    }
}

TEST(RingSlots, LieInTheirPagesAndRejectIndicesOutside) {
    auto image = std::make_unique<RecorderImage>();
    const ConstBytes all = image->all();
    const RecorderImage& view = *image;
    EXPECT_EQ(RingSlot(view, Ring::Stops, 0).data(), all.data() + 13728);
    // The end of one ring is the start of the next area: 13728 + 480 * 22 = 24288, where the
    // cycles begin, and 24288 + 2400 * 22 = 77088, where the log begins.
    EXPECT_EQ(RingSlot(view, Ring::Stops, 479).data() + 22, all.data() + 24288);
    EXPECT_EQ(RingSlot(view, Ring::Cycles, 0).data(), all.data() + 24288);
    EXPECT_EQ(RingSlot(view, Ring::Cycles, 2399).data() + 22, all.data() + 77088);
    EXPECT_EQ(RingSlot(view, Ring::Cycles, 24).data(), all.data() + PageOffset(47));
    // The first index past the end yields an empty span, so callers can test for it instead of
    // reading the following area. The read-only and the writable overload both do this.
    EXPECT_TRUE(RingSlot(view, Ring::Stops, 480).empty());
    EXPECT_TRUE(RingSlot(view, Ring::Cycles, 2400).empty());
    EXPECT_TRUE(RingSlot(*image, Ring::Cycles, 2400).empty());
}

TEST(RingRecords, FieldsAndStateBitsSitWhereTheRecorderPutsThem) {
    // Two-byte values are stored low byte first: 0x39, 0x30 is 0x3039 = 12345, and 0x2C, 0x01 is
    // 0x012C = 300 seconds. The crane load is byte 9, the winch loads are bytes 10 to 13 and the
    // mechanism loads bytes 14 to 17.
    const std::uint8_t slot[22] = {0x39, 0x30, 59, 23, 31, 12, 99, 0x2C, 0x01, 80, 11,
                                   12,   13,   14, 21, 22, 23, 24, 0xEE, 0xEE, 0,  0};
    const RingRecord r = DecodeRingRecord(slot);
    EXPECT_EQ(SequenceNumber(r.stamp), 12345);
    EXPECT_EQ(r.stamp[6], 99);
    EXPECT_EQ(r.durationSeconds, 300);
    EXPECT_EQ(r.craneLoad, 80);
    EXPECT_EQ(r.winchLoad, (std::array<std::uint8_t, 4>{11, 12, 13, 14}));
    EXPECT_EQ(r.mechanismLoad, (std::array<std::uint8_t, 4>{21, 22, 23, 24}));

    // Writing back leaves the uninterpreted bytes 18 and 19 alone.
    std::uint8_t copy[22];
    // The fill differs from the 0xEE in the source slot, so a encoder that wrote bytes 18 and 19
    // would be noticed.
    std::fill(std::begin(copy), std::end(copy), 0x55);
    EncodeRingRecord(r, copy);
    EXPECT_EQ(DecodeRingRecord(copy), r);
    EXPECT_EQ(copy[18], 0x55);
    EXPECT_EQ(copy[19], 0x55);

    struct Case {
        std::uint8_t state1, state2;
        int mode;
        std::array<bool, 4> winchStop;
        bool sensorBreak, service, skew, anemometer, blocking;
    };
    // The low two bits of state1 hold the mode minus one, and bits 2 to 5 the stops of winches 1
    // to 4. So 0x29 is mode 2 with winches 2 and 4 stopped: 0x01 + 0x08 + 0x20. Bits 6 and 7 are
    // sensor break and service. The last row shows that the upper five bits of state2 affect none
    // of these flags.
    const Case cases[] = {
        {0x00, 0x00, 1, {false, false, false, false}, false, false, false, false, false},
        {0x03, 0x00, 4, {false, false, false, false}, false, false, false, false, false},
        {0x14, 0x00, 1, {true, false, true, false}, false, false, false, false, false},
        {0x29, 0x00, 2, {false, true, false, true}, false, false, false, false, false},
        {0x40, 0x01, 1, {false, false, false, false}, true, false, true, false, false},
        {0x82, 0x06, 3, {false, false, false, false}, false, true, false, true, true},
        {0x00, 0xF8, 1, {false, false, false, false}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.state1} << "/" << int{c.state2});
        RingRecord s;
        s.state1 = c.state1;
        s.state2 = c.state2;
        EXPECT_EQ(RecordModeNumber(s), c.mode);
        for (int w = 1; w <= 4; ++w)
            EXPECT_EQ(RecordWinchStop(s, w), c.winchStop[static_cast<std::size_t>(w - 1)]);
        EXPECT_EQ(RecordAnyWinchStop(s),
                  std::any_of(c.winchStop.begin(), c.winchStop.end(), [](bool b) { return b; }));
        EXPECT_EQ(RecordSensorBreak(s), c.sensorBreak);
        EXPECT_EQ(RecordServiceState(s), c.service);
        EXPECT_EQ(RecordSkewStop(s), c.skew);
        EXPECT_EQ(RecordAnemometer(s), c.anemometer);
        EXPECT_EQ(RecordBlocking(s), c.blocking);
    }
    RingRecord all;
    // With every bit set, a false result can only come from the range check on the winch number,
    // which runs from 1 to 4.
    all.state1 = 0xFF;
    EXPECT_FALSE(RecordWinchStop(all, 0));
    EXPECT_FALSE(RecordWinchStop(all, 5));
}

TEST(RingRecords, EmptySlotIsMarkedByAnyLoadByteOf254) {
    std::uint8_t valid[22] = {1, 0, 30, 10, 5, 3, 17, 60, 0, 50, 40, 30, 20, 10, 0, 0, 0, 0};
    EXPECT_FALSE(IsEmptySlot(valid));
    // These offsets are the crane load and the loads of winches 1 to 3. The fourth winch load,
    // byte 13, is among the offsets below that do not mark a slot as empty.
    for (std::size_t offset : {9u, 10u, 11u, 12u}) {
        std::uint8_t slot[22];
        std::copy(std::begin(valid), std::end(valid), slot);
        slot[offset] = 254;
        EXPECT_TRUE(IsEmptySlot(slot)) << offset;
    }
    for (std::size_t offset : {8u, 13u, 14u}) { // 254 elsewhere does not empty a slot
        std::uint8_t slot[22];
        std::copy(std::begin(valid), std::end(valid), slot);
        slot[offset] = 254;
        EXPECT_FALSE(IsEmptySlot(slot)) << offset;
    }
    // The marker is exactly 254, not a threshold, so 255 still counts as a load.
    valid[9] = 255;
    EXPECT_FALSE(IsEmptySlot(valid));
}

TEST(RingRecords, ListingSkipsEmptySlotsNewestFirst) {
    auto image = std::make_unique<RecorderImage>();
    auto write = [&](std::size_t index, std::uint8_t sequence, std::uint8_t craneLoad) {
        RingRecord r;
        r.stamp = {sequence, 0, 0, 12, 1, 6, 17};
        r.craneLoad = craneLoad;
        EncodeRingRecord(r, RingSlot(*image, Ring::Stops, index));
    };
    for (std::size_t i = 0; i < kStopRingSlots; ++i)
        write(i, 0, 254); // a fresh ring is all empty
    write(478, 1, 50);
    write(479, 2, 60);
    write(0, 3, 254); // newest, but empty
    write(1, 4, 254);
    std::vector<std::uint8_t> listed;
    // Offset 44 makes slot 2 the next one, so the walk visits 1, 0, 479, 478 and onwards. Slots 1
    // and 0 are empty and must be skipped without ending the walk, which leaves sequences 2 and 1
    // from across the wrap.
    ForEachNewestFirst(RingPointer{0, 44}, Ring::Stops, [&](std::size_t index) {
        const ConstBytes slot = RingSlot(*image, Ring::Stops, index);
        if (!IsEmptySlot(slot))
            listed.push_back(DecodeRingRecord(slot).stamp[0]);
    });
    EXPECT_EQ(listed, (std::vector<std::uint8_t>{2, 1}));
}

} // namespace
} // namespace kovl
