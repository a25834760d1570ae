/*
 * Checks the first protocol, above all its table of recorded cycles. RegisteredLoadText is tested
 * alone first: it turns a winch's load percentage into a weight using the capacity that the mode
 * records select. The Protocol1Cycles fixture then puts cycles into both the image and the result
 * list and renders just the operational section. The last test renders the whole document and
 * checks its outline.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/ring_records.h"
#include "reports/protocol1.h"
#include "reports/registered_load.h"
#include "reports/report_fragments.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;
using testing_reports::CountStartingWith;
using testing_reports::Has;
using testing_reports::IndexOf;
using testing_reports::TableRows;

// Modes are counted from 1 but stored from 0, so mode 2 is written as state1 = 1.
RingRecord Cycle(int mode, std::array<std::uint8_t, 4> loads) {
    RingRecord r;
    r.winchLoad = loads;
    r.state1 = static_cast<std::uint8_t>(mode - 1);
    return r;
}

// Loads are percentages of a capacity: 80 percent of 12.5 prints as 10,0. Values use a decimal
// comma, while the no-value text "0.0" has a point, so the two can be told apart.
TEST(RegisteredLoad, CapacityRules) {
    LocaleFormat locale;
    locale.groupSeparator = " ";
    std::array<ModeRecord, 4> modes{};
    ModeRecord& m1 = modes[0];
    m1.channelAlone = {1, 1, 1, 1};
    m1.channelCapacities = {12.5f, 4, 8, 20};
    m1.pairCapacities = {30, 40};

    // Channels used on their own, no pair anywhere.
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {80, 50, 50, 50}), modes, 1, locale), "10,0");
    // Winches 2, 3 and 4 each use their own channel here: 50 percent of 4, 8 and 20 gives 2,0, 4,0
    // and 10,0.
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {80, 50, 50, 50}), modes, 2, locale), "2,0");
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {80, 50, 50, 50}), modes, 3, locale), "4,0");
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {80, 50, 50, 50}), modes, 4, locale), "10,0");
    // No load: the no-value text, even though the channel is used.
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {0, 0, 0, 0}), modes, 1, locale), "0.0");
    // Thousands grouped with the locale's separator.
    m1.channelCapacities[3] = 1000;
    // A load may exceed 100 percent: 255, the largest value a byte holds, of 1000 gives 2 550,0.
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {0, 0, 0, 255}), modes, 4, locale), "2 550,0");

    // A pair in mode 3 only still switches winch 1 of a mode-1 cycle to mode 1's pair capacity,
    // and winch 3 to channel 4 since it is used.
    modes[2].flagsA.winch1IsPair = true;
    // Half of the pair capacity 30, not of channel 1's 12.5.
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {50, 0, 50, 0}), modes, 1, locale), "15,0");
    // Only the capacity moves to channel 4, which was raised to 1000 above. The load is still the
    // third winch's 50, since the fourth one is 0.
    EXPECT_EQ(RegisteredLoadText(Cycle(1, {50, 0, 50, 0}), modes, 3, locale), "500,0");

    // The cycle's own mode supplies the channel flags and capacities.
    ModeRecord& m2 = modes[1];
    // The capacities all differ, so with loads of 50 the printed half identifies the rule that was
    // applied: 3,0 can only be channel 3 and 8,0 only the second pair.
    m2.channelCapacities = {1, 2, 6, 9};
    m2.pairCapacities = {10, 16};
    struct Case {
        std::array<std::uint8_t, 4> alone;
        bool pair2;
        int winch;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, false, 2, "3,0"}, // channel 3 as the record's second winch
        {{0, 0, 0, 0}, true, 2, "8,0"},  // pair 3+4 as the second winch
        {{0, 1, 1, 0}, true, 2, "1,0"},  // channel 2 used comes first
        {{0, 0, 1, 0}, false, 3, "3,0"}, // channel 3 alone as the third winch
        {{0, 0, 1, 1}, false, 3, "4,5"}, // channel 4 used wins over channel 3
        {{0, 0, 0, 0}, false, 3, "0.0"}, // no rule
        {{0, 0, 0, 0}, false, 4, "0.0"},
        {{0, 0, 0, 0}, false, 1, "5,0"}, // the pair needs no channel flag
    };
    // Both inputs are overwritten on every turn, so no case depends on the one before it. The pair
    // flag set in mode 3 stays on throughout, which is why winch 1 gives 5,0 without a channel
    // flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "winch " << c.winch << " pair2 " << c.pair2);
        m2.channelAlone = c.alone;
        m2.flagsA.winch2IsPair = c.pair2;
        EXPECT_EQ(RegisteredLoadText(Cycle(2, {50, 50, 50, 50}), modes, c.winch, locale), c.text);
    }

    // Without any pair, winch 1 needs channel 1.
    modes[2].flagsA.winch1IsPair = false;
    // With the pair flag cleared and channel 1 unused no rule applies, so even a load of 50 gives
    // the no-value text.
    m2.channelAlone = {0, 0, 0, 0};
    EXPECT_EQ(RegisteredLoadText(Cycle(2, {50, 0, 0, 0}), modes, 1, locale), "0.0");
}

// Each test starts with its own context and adds the cycles it needs before rendering. The helpers
// then cut the table out of the rendered lines, so that tests can address cells by row and column.
class Protocol1Cycles : public ::testing::Test {
  protected:
    // A cycle is stored in two places joined by the slot: the encoded record in the image's ring,
    // from which the registered loads are calculated, and the displayed row in the result list.
    // Leaving out either one would make the table disagree with its source.
    void AddCycle(std::size_t slot, const char* caption, std::array<std::uint8_t, 4> loads,
                  const char* state = "") {
        EncodeRingRecord(Cycle(1, loads), RingSlot(*f.image, Ring::Cycles, slot));
        OperationalRow row;
        row.caption = caption;
        // Distinct marker texts show which cell ends up in which column.
        row.cells = {"l1", "l2", "l3", "l4", "77", "M1", "M2", "M3", "M4", state};
        row.slot = slot;
        f.results.lvLast.push_back(row);
    }

    ReportLines Section(int rowLimit) {
        ReportLines lines;
        WriteProtocol1Operational(lines, f.Context(), "4", rowLimit);
        return lines;
    }

    std::vector<std::vector<std::string>> CycleRows(const ReportLines& lines) {
        return TableRows(lines, IndexOf(lines, kRuledTable));
    }

    static std::string Cell(const std::string& text) {
        return "<TD width=\"5%\" align=\"center\">&nbsp;" + text + "</TD>";
    }

    ContextFixture f;
};

// The rows keep the order of the list although their slots are 2399 and 5. With a capacity of
// 12.5, loads of 80 and 40 give 10,0 and 5,0, so a row that read the other one's record would be
// noticed.
TEST_F(Protocol1Cycles, RegisteredLoadsFromEachRowsOwnRecord) {
    ModeRecord& m1 = f.results.modes[0];
    m1.channelAlone = {1, 0, 0, 0};
    m1.channelCapacities = {12.5f, 0, 0, 0};
    AddCycle(2399, "00002 / 05.03.2017 14:07", {80, 0, 0, 0}, "<ok>");
    AddCycle(5, "00001 / 05.03.2017 14:00", {40, 0, 0, 0});
    const auto rows = CycleRows(Section(100)); // a limit beyond the list
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], std::string(kTd2) + "1</TD>");
    EXPECT_EQ(rows[0][1], std::string(kTd17) + "00002 / 05.03.2017 14:07</TD>");
    EXPECT_EQ(rows[0][2], Cell("10,0т"));
    EXPECT_EQ(rows[0][3], Cell(""));
    // The second winch has no usable channel, so the no-value text appears, still followed by the
    // unit.
    EXPECT_EQ(rows[0][4], Cell("0.0т"));
    EXPECT_EQ(rows[0][10], Cell("77"));
    // The state text is escaped on output, so its angle brackets can't be read as a tag.
    EXPECT_EQ(rows[0].back(), Cell("&lt;ok&gt;"));
    EXPECT_EQ(rows[1][2], Cell("5,0т"));
}

TEST_F(Protocol1Cycles, MechanismColumnsFollowTheSwitch) {
    AddCycle(0, "a", {0, 0, 0, 0});
    for (const bool mechanisms : {false, true}) {
        SCOPED_TRACE(mechanisms);
        f.results.mechanismMonitoring = mechanisms;
        const ReportLines lines = Section(10);
        const auto rows = CycleRows(lines);
        ASSERT_EQ(rows.size(), 1u);
        // The switch adds four cells to a row, one per mechanism, which takes 13 to 17.
        EXPECT_EQ(rows[0].size(), mechanisms ? 17u : 13u);
        EXPECT_EQ(Has(lines, Cell("M1")), mechanisms);
        EXPECT_EQ(Has(lines, "<TH width=\"6%\" align=\"center\" rowspan=\"2\">Мех. 4</TH>"),
                  mechanisms);
        // Second header row: the first "actual" caption is the short one.
        const std::size_t second = IndexOf(lines, "<TR>", IndexOf(lines, kRuledTable) + 2);
        // The search began two lines past the table opening to get beyond the first header row.
        // This guard keeps the fixed offsets below within the lines.
        ASSERT_LT(second + 4, lines.size());
        EXPECT_EQ(lines[second + 2], "<TH width=\"5%\" align=\"center\">Фак.</TH>");
        EXPECT_EQ(lines[second + 4], "<TH width=\"5%\" align=\"center\">Факт.</TH>");
        // This count is the same with and without the mechanism columns, whose headers have
        // another width.
        EXPECT_EQ(CountStartingWith(lines, "<TH width=\"5%\""), 10u);
    }
}

// The middle row has an empty caption and is left out, but it still uses up its number: with a
// limit of 3 the printed numbers are 1 and 3, not 1 and 2. Limits of 0 and -1 print no rows.
TEST_F(Protocol1Cycles, RowsWithoutTimeKeepPositionsAndTheLimitApplies) {
    AddCycle(10, "a", {1, 0, 0, 0});
    AddCycle(9, "", {2, 0, 0, 0});
    AddCycle(8, "c", {3, 0, 0, 0});
    for (const int limit : {0, -1, 1, 3}) {
        SCOPED_TRACE(limit);
        const auto rows = CycleRows(Section(limit));
        std::vector<std::string> numbers;
        for (const auto& row : rows)
            numbers.push_back(row.at(0));
        std::vector<std::string> expected;
        if (limit >= 1)
            expected.push_back(std::string(kTd2) + "1</TD>");
        if (limit >= 3)
            expected.push_back(std::string(kTd2) + "3</TD>");
        EXPECT_EQ(numbers, expected);
    }
}

TEST(Protocol1, DocumentOutline) {
    ContextFixture f;
    f.results.eMoto = "12,5";
    f.results.eDateCheck = "05.03.2017  14:07";
    const ReportLines lines = [&] {
        ReportLines out;
        WriteProtocol1(out, f.Context(), "ПРОТОКОЛ №1", 5);
        return out;
    }();
    EXPECT_EQ(lines[3], "<TITLE>ПРОТОКОЛ №1</TITLE>");
    // The page title keeps the number while the heading drops it. Index 9 is the first line after
    // the nine-line document head.
    EXPECT_EQ(lines[9], "<H1 align=\"center\">ПРОТОКОЛ<BR>");
    EXPECT_EQ(lines[11], " монтажа, ремонта, наладки и в процессе эксплуатации</H1>");
    EXPECT_TRUE(Has(lines, "3.1. Общая наработка крана в моточасах . . . . . . . . . . . . . . . . "
                           ". <B>12,5 ч</B><BR>"));
    EXPECT_TRUE(Has(lines, "3.7. Дата и время считывания информации (РП) . . . . . . . . . . . "
                           "<B>05.03.2017  14:07</B><BR>"));
    // Positions are collected in the expected order, so a sorted list whose last entry lies within
    // the document shows that the sections follow one another as listed.
    std::vector<std::size_t> headings;
    for (const char* h :
         {"1. Идентификационная информация крана",
          "2. Идентификационная информация регистратора параметров",
          "3. Информация долговременного хранения", "4. Оперативная информация",
          "5. Условия проведения проверки", "6. Сведения о специалисте по обработке информации РП"})
        headings.push_back(IndexOf(lines, std::string(kH2Open) + h + kH2Close));
    EXPECT_TRUE(std::is_sorted(headings.begin(), headings.end()));
    EXPECT_LT(headings.back(), lines.size());
    EXPECT_TRUE(Has(lines, "4.2. Сведения о срабатываниях ограничителя грузоподъемности:<BR>"));
    EXPECT_GT(IndexOf(lines, "Заключение:" + std::string(68, '_') + "<BR>"), headings.back());
    EXPECT_EQ(lines[lines.size() - 2], "</BODY>");
    EXPECT_EQ(lines.back(), "</HTML>");
}

} // namespace
} // namespace kovl
