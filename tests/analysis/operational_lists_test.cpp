/*
 * Fills chosen slots of rings that start empty and checks the rows that BuildCycleList and
 * BuildStopList make of them. A test puts its records first and then, where the order matters,
 * moves the ring pointer, because a list starts at the slot before the pointer and goes back in
 * time. Captions come from a record's stamp, cells and image from its loads and state flags, and
 * the operation mark from the index over the operation log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/operation_view.h"
#include "analysis/operational_lists.h"
#include "ring_fixture.h"

namespace kovl {
namespace {

using namespace testing_fixture;

const LocaleFormat kRussian{};

// The date and time are the same for every record, so only the sequence number tells two stamps
// apart.
RingRecord Record(std::uint16_t sequence, std::uint8_t state1 = 0, std::uint8_t state2 = 0) {
    RingRecord r;
    r.stamp = MakeStamp(sequence, 5, 3, 2017, 14, 7);
    r.craneLoad = 55;
    r.winchLoad = {10, 20, 30, 200};
    r.mechanismLoad = {1, 2, 3, 0};
    r.state1 = state1;
    r.state2 = state2;
    return r;
}

std::vector<std::size_t> Slots(const std::vector<OperationalRow>& rows) {
    std::vector<std::size_t> slots;
    for (const OperationalRow& row : rows)
        slots.push_back(row.slot);
    return slots;
}

class OperationalLists : public testing::Test {
  protected:
    std::unique_ptr<RecorderImage> image_ = EmptyRingsImage();
};

TEST_F(OperationalLists, NewestFirstFromThePointerLeavingOutEmptySlots) {
    // The walk goes down from slot 9 to slot 0 and then wraps to the end of the ring, so 2398 is
    // the oldest row despite its high number.
    PutRecord(*image_, Ring::Cycles, 7, Record(7));
    PutRecord(*image_, Ring::Cycles, 5, Record(5));
    PutRecord(*image_, Ring::Cycles, 2398, Record(2398));
    SetNextSlot(*image_, Ring::Cycles, 10); // slots 9 and 8, the newest, are empty
    const std::vector<OperationalRow> rows = BuildCycleList(*image_, IndexOf(*image_), kRussian);
    EXPECT_EQ(Slots(rows), (std::vector<std::size_t>{7, 5, 2398}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].caption, "00007 / 05.03.2017 14:07");

    // The stop list walks its own ring from its own pointer.
    PutRecord(*image_, Ring::Stops, 0, Record(100));
    PutRecord(*image_, Ring::Stops, 479, Record(101));
    SetNextSlot(*image_, Ring::Stops, 0);
    EXPECT_EQ(Slots(BuildStopList(*image_, IndexOf(*image_), kRussian)),
              (std::vector<std::size_t>{479, 0}));
}

TEST_F(OperationalLists, CellsInTheWindowsColumnOrder) {
    PutRecord(*image_, Ring::Cycles, 0, Record(1));
    const std::vector<OperationalRow> rows = BuildCycleList(*image_, IndexOf(*image_), kRussian);
    ASSERT_EQ(rows.size(), 1u);
    // Winches 1 to 4, the crane, mechanisms 1 to 4, then the state; the 200% shows that a load
    // above 100 is not capped.
    const std::array<std::string, 10> expected = {"10%", "20%", "30%", "200%", "55%",
                                                  "1%",  "2%",  "3%",  "0%",   "Реж1"};
    EXPECT_EQ(rows[0].cells, expected);
    EXPECT_EQ(rows[0].image, kNoImage);
}

TEST(RecordState, TextAndImageFromTheRecordsFlags) {
    struct Case {
        std::uint8_t state1, state2;
        const char* text;
        int image;
    };
    // Bits 0 and 1 of state1 hold the mode less one, bits 2 to 5 the stops Л1 to Л4, bit 6 Обрыв
    // and bit 7 Служ., so 0b1000'1001 reads as mode 2, Л2 and service. Bit 0 of state2 is the
    // skew.
    const Case cases[] = {
        {0b0001'0100, 0, "Реж1 Стоп(Л1;Л3;)", kWarningImage},
        {0b1000'1001, 0, "Реж2 Стоп(Л2;) Служ.", kServiceImage}, // service wins
        {0b0000'0011, 0b001, "Реж4  Стоп(Перекос)", kWarningImage},
        {0b0100'0000, 0, "Реж1 Обрыв", kWarningImage},
        {0b0000'0010, 0b110, "Реж3  Анемометр  Блок", kNoImage},
        {0b1111'1100, 0b111, "Реж1 Стоп(Л1;Л2;Л3;Л4;)  Стоп(Перекос) Обрыв Служ.  Анемометр  Блок",
         kServiceImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RingRecord record = Record(1, c.state1, c.state2);
        EXPECT_EQ(RecordStateText(record, kListSkewText), c.text);
        EXPECT_EQ(RecordImage(record), c.image);
    }
}

TEST_F(OperationalLists, ClearedSlotGivesAnEmptyRowThatOpensNothing) {
    // A crane load of zero is not the empty mark 254, so the slot still takes a row.
    PutRecord(*image_, Ring::Cycles, 3, RingRecord{}); // cleared to zeros by a combination
    PutRecord(*image_, Ring::Cycles, 2, Record(2, 0b1000'0000));
    SetNextSlot(*image_, Ring::Cycles, 4);
    const std::vector<OperationalRow> rows = BuildCycleList(*image_, IndexOf(*image_), kRussian);
    ASSERT_EQ(rows.size(), 2u);
    const OperationalRow& empty = rows[0];
    EXPECT_EQ(empty.slot, 3u);
    EXPECT_EQ(empty.caption, "");
    EXPECT_EQ(empty.cells, (std::array<std::string, 10>{}));
    EXPECT_EQ(empty.image, kNoImage);
    EXPECT_FALSE(empty.hasOperation);

    int lastMode = 0;
    const auto target = FindViewerTarget(*image_, empty.caption, lastMode);
    EXPECT_FALSE(ViewerMayOpen(true, empty, target.has_value()));
    EXPECT_EQ(rows[1].image, kServiceImage);
}

TEST_F(OperationalLists, OperationMarkFromTheLog) {
    // A match by date and time alone would mark both rows, as these stamps differ only in the
    // sequence number.
    const RingRecord logged = Record(11);
    const RingRecord notLogged = Record(12);
    PutRecord(*image_, Ring::Cycles, 0, logged);
    PutRecord(*image_, Ring::Cycles, 1, notLogged);
    WriteOperationHeader(OperationLog(*image_), 1000, logged.stamp);
    SetNextSlot(*image_, Ring::Cycles, 2);
    const std::vector<OperationalRow> rows = BuildCycleList(*image_, IndexOf(*image_), kRussian);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].hasOperation); // slot 1
    EXPECT_TRUE(rows[1].hasOperation);  // slot 0
}

} // namespace
} // namespace kovl
