// The normalisation list of the Wi-Fi tool: 16 rows from page 0, one row edited, and the page 0
// a write sends, which keeps every other byte of the page as read.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "config/normalisation_list.h"
#include "model/normalisation_block.h"
#include "model/recorder_image.h"

namespace kovl {
namespace {

using Page = std::array<std::uint8_t, kPageSize>;

// The fixed seed gives the same page on each run, so a failure can be repeated.
Page RandomPage() {
    Page page{};
    std::mt19937 random(5);
    for (auto& byte : page)
        byte = static_cast<std::uint8_t>(random());
    return page;
}

// The row index is mode * 4 + sensor, both counted from 0, so block[2][1] lands in row 9. The last
// column is nominal minus zero: 16000 - (-1) = 16001, while 1150 - 1200 = -50 shows that it may be
// negative.
TEST(NormalisationList, RowsAreModeMajorWithTheirSpan) {
    Page page{};
    NormalisationBlock block{};
    block[2][1] = {1200, 1150}; // mode 3, sensor 2
    block[0][0] = {-1, 16000};
    EncodeNormalisationBlock(block, page);
    const NormalisationList list = ShowNormalisationList(page);
    EXPECT_EQ(list[0], (NormalisationListRow{"Режим №1", "Датчик №1", "-1", "16000", "16001"}));
    EXPECT_EQ(list[9], (NormalisationListRow{"Режим №3", "Датчик №2", "1200", "1150", "-50"}));
    EXPECT_EQ(list[15].mode, "Режим №4");
    EXPECT_EQ(list[15].sensor, "Датчик №4");
    EXPECT_EQ(NormalisationRowCaption(9), "Режим №3, Датчик №2");
}

TEST(NormalisationList, AnEditedRowMustReadAsWholeNumbersTheBlockHolds) {
    NormalisationList list = ShowNormalisationList(Page{});
    ASSERT_TRUE(PutNormalisationRow(list, 6, " 9000", "21000 "));
    EXPECT_EQ(list[6], (NormalisationListRow{"Режим №2", "Датчик №3", "9000", "21000", "12000"}));
    // A refused pair must leave the accepted zero in row 6. 40000 is above the 16-bit maximum of
    // 32767, "1,5" is a fraction, and an empty text or a letter is no number.
    for (const auto& [zero, nominal] : {std::pair{"40000", "1"}, std::pair{"1", "1,5"},
                                        std::pair{"", "1"}, std::pair{"1", "x"}}) {
        const Status put = PutNormalisationRow(list, 6, zero, nominal);
        EXPECT_FALSE(put) << zero << " " << nominal;
        EXPECT_EQ(list[6].zero, "9000");
    }
    // Rows run from 0 to 15, so 16 is the first index past the end.
    EXPECT_FALSE(PutNormalisationRow(list, 16, "1", "2"));
}

TEST(NormalisationList, AWriteReplacesOnlyTheBlockAndTheVersion) {
    const Page read = RandomPage();
    NormalisationList list = ShowNormalisationList(read);
    ASSERT_TRUE(PutNormalisationRow(list, 13, "100", "200"));
    Page written = read;
    ASSERT_TRUE(StoreNormalisationList(list, written));
    const NormalisationBlock block = DecodeNormalisationBlock(written);
    EXPECT_EQ(block[3][1], (NormalisationPair{100, 200}));
    EXPECT_EQ(DecodeNormalisationBlock(read)[0][0], block[0][0]);
    EXPECT_EQ(written[72], 2);
    EXPECT_EQ(written[73], 0);
    EXPECT_EQ(written[74], 0);
    for (std::size_t offset = 0; offset < kPageSize; ++offset) {
        // Sixteen pairs of two 16-bit values fill bytes 0 to 63; the version takes bytes 72 to 74.
        const bool replaced = offset < 64 || (offset >= 72 && offset < 75);
        if (!replaced) {
            EXPECT_EQ(written[offset], read[offset]) << offset;
        }
    }
    // Exactly the four bytes of mode 4, sensor 2 differ in the block.
    int changed = 0;
    // A random byte may already equal the one written over it, so four is an upper bound.
    for (std::size_t offset = 0; offset < 64; ++offset)
        changed += written[offset] != read[offset] ? 1 : 0;
    EXPECT_LE(changed, 4);
    // Each mode takes 16 bytes, four zeros before four nominals. Mode index 3 starts at 48, so
    // sensor index 1 has its zero at 48 + 2 = 50 and its nominal at 48 + 8 + 2 = 58.
    EXPECT_EQ(ReadI16(written, 50), 100);
    EXPECT_EQ(ReadI16(written, 58), 200);
}

TEST(NormalisationList, ARowThatDoesNotReadChangesNothing) {
    const Page read = RandomPage();
    NormalisationList list = ShowNormalisationList(read);
    // Setting the field directly goes past the check in PutNormalisationRow, so the store itself
    // must refuse 70000. Four readable rows come before this one, and none of them may reach the
    // page.
    list[4].nominal = "70000";
    Page written = read;
    EXPECT_FALSE(StoreNormalisationList(list, written));
    EXPECT_EQ(written, read);
}

} // namespace
} // namespace kovl
