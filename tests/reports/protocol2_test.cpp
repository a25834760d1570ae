/*
 * Checks the HTML lines of protocol No 2, first section by section and then as a whole document.
 * The shared fixture fills one set of results with values that can be told apart; a test changes
 * what it needs and then runs a writer, which appends its lines to a ReportLines. Changes have to
 * come before the writer runs, because the context is taken from the fixture at that moment. The
 * tests then compare lines by position, search for a line, or cut a table into rows of cells and
 * compare those.
 */
#include <gtest/gtest.h>

#include "reports/protocol2.h"
#include "reports/protocol2_sections.h"
#include "reports/report_fragments.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;
using testing_reports::CountStartingWith;
using testing_reports::Has;
using testing_reports::IndexOf;
using testing_reports::TableRows;

// The ten cells follow the column order of the operational tables: five that are printed in either
// setting, four for the mechanisms (6% to 9%) and the state last. The rising percentages show
// which cells a table left out.
OperationalRow ListRow(std::string caption, std::string state) {
    OperationalRow row;
    row.caption = std::move(caption);
    row.cells = {"1%", "2%", "3%", "4%", "5%", "6%", "7%", "8%", "9%", std::move(state)};
    return row;
}

// The text goes in unescaped, so a test that expects special characters has to pass the entities
// itself. An empty text gives the form in which a missing value is expected.
std::string Td8(std::string_view text) {
    return std::string(kTd8) + std::string(text) + "</TD>";
}

// Gtest builds a new fixture for each test, so changes to f.results do not reach the next one. The
// single text fields all differ, so a value printed on another item's line fails the comparison.
class Protocol2Sections : public ::testing::Test {
  protected:
    Protocol2Sections() {
        Results& r = f.results;
        r.eStartDateCheck = "01.02.2023";
        r.eDateCheck = "15.03.2024 10:20";
        r.eMoto = "1234,5";
        r.eTime = "321,0";
        r.eNcicl = "777";
        r.eMass = "4 500,5";
        r.eStop = "12";
        r.eKranHar = "0,05";
        r.eKp = "0,123";
        r.eQi = "Q1";
        r.eUi = "U3";
        r.eAi = "A2";
        // A row holds its number, the load band and one value per column: the crane first, then
        // the four winches.
        r.lvLoad.rows = {{"1", "от 1% до 20%", {"10", "4", "3", "2", "1"}},
                         {"2", "от 21% до 40%", {"20", "8", "6", "4", "2"}}};
        // Four values here, one per mechanism; this table has no crane column.
        r.lvTimes.rows = {{"1", "от 1% до 20%", {"1,000", "2,000", "3,000", "4,000"}}};
        // The totals are separate input and not the sums of the rows: the rows give 4 + 8 = 12 for
        // the first winch, the total says 11. A writer that added up the rows would therefore
        // fail.
        r.winchCycleTotals = {11, 22, 33, 44};
        // Plain numbers, which the writer has to print with two decimals: 1.5 becomes 1,50 and 0
        // becomes 0,00.
        r.mechanismHourTotals = {1.5, 2.25, 0, 100};
        // The captions of lvCommon and lvCommon3 differ, so a test can tell which of the two lists
        // was printed.
        r.lvCommon = {{"Обычная", {"a", "b", "c", "d"}}};
        r.lvCommon3 = {{"Как механизм", {"e", "f", "g", "h"}}};
        r.lvCom2 = {{"Механизм", {"i", "j", "k", "l"}}};
    }

    // Runs a writer under number 3, so the expected items start with 3 whatever place the section
    // has in the document. WriteOperationalSection also needs a row limit and does not fit this
    // signature.
    ReportLines Write(void (*writer)(ReportLines&, const ReportContext&, std::string_view)) {
        ReportLines lines;
        writer(lines, f.Context(), "3");
        return lines;
    }

    ContextFixture f;
};

// Compares the section only up to the table tag of item 3.8. The contents of the table are left to
// the distribution tests.
TEST_F(Protocol2Sections, LongTermItemsCarryTheWindowTexts) {
    const ReportLines lines = Write(WriteLongTermSection);
    const std::vector<std::string> expected = {
        "<H2 align=\"left\"><U>3. Информация долговременного хранения</H2></U>",
        "<P align=\"left\">",
        "3.1. Дата начала отчетного периода &nbsp;. . . . . . . . . . . . . <B>01.02.2023</B><BR>",
        "3.2. Дата и время считывания информации из РП . . <B>15.03.2024 10:20</B><BR>",
        "3.3. Общая наработка крана в моточасах &nbsp;. . . . . . . . . . . . . . . . . . . . . . "
        "<B>1234,5 ч</B><BR>",
        "3.4. Суммарное время рабочих циклов &nbsp;. . . . . . . . . . . . . . . . . . . . . . . . "
        "<B>321,0 ч</B><BR>",
        "3.5. Суммарное число регистрируемых циклов работы крана . . . . . <B>777</B><BR>",
        "3.6. Суммарная масса поднятых грузов &nbsp;. . . . . . . . . . . . . . . . . . . . . . . "
        "<B>4 500,5 т</B><BR>",
        "3.7. Количество срабатываний ограничителя грузоподъемности . . <B>12</B><BR>",
        "3.8. Распределение регистрируемых циклов работы крана в зависимости от нагрузки:<BR>",
        kRuledTable,
    };
    // Ends the test when lines are missing, since the loop below indexes lines without a check.
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(Protocol2Sections, CycleDistributionRowsAndTotals) {
    ReportLines lines;
    WriteCycleDistribution(lines, f.Context());
    const auto rows = TableRows(lines, 0);
    ASSERT_EQ(rows.size(), 3U); // two bands and "Всего"
    // The second band as seven cells: number, band and five values.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"<TD width=\"2%\" align=\"center\">2</TD>",
                                                 Td8("от 21% до 40%"), Td8("20"), Td8("8"),
                                                 Td8("6"), Td8("4"), Td8("2")}));
    // The crane's total is the recorder's counter, the winches' the classification counts.
    EXPECT_EQ(rows[2], (std::vector<std::string>{
                           "<TD width=\"15%\" colspan=\"2\" align=\"center\">&nbsp;Всего</TD>",
                           Td8("777"), Td8("11"), Td8("22"), Td8("33"), Td8("44")}));
}

// The totals have their own fields and do not depend on the band rows, so the total row is printed
// even when there are no bands.
TEST_F(Protocol2Sections, EmptyDistributionsKeepHeaderAndTotalRows) {
    f.results.lvLoad.rows.clear();
    f.results.lvTimes.rows.clear();
    ReportLines cycles;
    WriteCycleDistribution(cycles, f.Context());
    ASSERT_EQ(TableRows(cycles, 0).size(), 1U);
    // The header is checked by position because TableRows does not return it.
    EXPECT_EQ(cycles[3], "<TH width=\"8%\" align=\"center\">Диапазон</TH>");
    EXPECT_EQ(cycles.back(), "</TR></TABLE>");

    ReportLines hours;
    WriteMechanismHoursDistribution(hours, f.Context());
    const auto rows = TableRows(hours, 0);
    ASSERT_EQ(rows.size(), 1U);
    // "0.00" with the regional decimal separator.
    EXPECT_EQ(rows[0], (std::vector<std::string>{
                           "<TD width=\"15%\" colspan=\"2\" align=\"center\">&nbsp;Всего</TD>",
                           Td8("1,50"), Td8("2,25"), Td8("0,00"), Td8("100,00")}));
}

// A statistics row may hold fewer values than the table has columns. Here one of five is given,
// and the row must still have 2 + 5 = 7 cells, or the columns would no longer line up with the
// header.
TEST_F(Protocol2Sections, ShortStatisticsRowsPrintEmptyCells) {
    f.results.lvLoad.rows = {{"1", "1%", {"5"}}};
    ReportLines lines;
    WriteCycleDistribution(lines, f.Context());
    const auto rows = TableRows(lines, 0);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].size(), 7U);
    EXPECT_EQ(rows[0][2], Td8("5"));
    EXPECT_EQ(rows[0][3], Td8(""));
}

// The switch chooses between two lists: off prints lvCommon, on prints lvCommon3. Both captions
// are checked each time, so printing the two tables together would fail as well.
TEST_F(Protocol2Sections, WinchTableFollowsTheWinchMonitoringSwitch) {
    for (const bool winches : {false, true}) {
        f.results.winchMonitoring = winches;
        const ReportLines lines = Write(WriteComputedParameters);
        const std::string shown = winches ? "Как механизм" : "Обычная";
        const std::string hidden = winches ? "Обычная" : "Как механизм";
        EXPECT_TRUE(Has(lines, "<TD width=\"20%\" align=\"left\">&nbsp;" + shown + "</TD>"));
        EXPECT_FALSE(Has(lines, "<TD width=\"20%\" align=\"left\">&nbsp;" + hidden + "</TD>"));
        // The winch headings do not depend on the switch.
        EXPECT_TRUE(Has(lines, "<TH width=\"15%\" align=\"center\">Лебедка №1</TH>"));
    }
}

TEST_F(Protocol2Sections, ComputedParameterLines) {
    const ReportLines lines = Write(WriteComputedParameters);
    EXPECT_EQ(lines[0], "<H2 align=\"left\"><U>3. Рассчитанные параметры (по ИСО 4301/1)</H2></U>");
    EXPECT_EQ(lines[2], "3.1. Текущий показатель наработки крана (хар.число) &nbsp;. . . . . "
                        "<B>0,05</B><BR>");
    EXPECT_EQ(
        lines[3],
        "3.2. Коэф. распределения нагрузок крана (Kp) . . . . . . . . . . . . <B>0,123</B><BR>");
    EXPECT_EQ(lines[6], "3.5. Группа режима крана (A) . . . . . . . . . . . . . . . . . . . . . . "
                        ". . . . <B>A2</B><BR>");
    EXPECT_EQ(lines[7], "3.6. Параметры работы лебедок:<BR>");
    // The first ruled table of this section is the winch table. Winch monitoring is left at its
    // default, so the single row comes from lvCommon and its first value is a.
    const auto rows = TableRows(lines, IndexOf(lines, kRuledTable));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0][2], "<TD width=\"15%\" align=\"center\">&nbsp;<B>a</B></TD>");
}

// Everything the mechanism monitoring switch adds, across the three sections.
struct MechanismCase {
    // The only input of a case; the other fields say what must follow from it.
    bool monitoring;
    bool hasHoursItem;
    bool hasMechanismParameters;
    std::size_t operationalColumns; // per table
};

// WithParamInterface adds the parameter to the existing fixture, so the cases work on the data set
// up by the base class.
class MechanismMonitoring : public Protocol2Sections,
                            public ::testing::WithParamInterface<MechanismCase> {};

TEST_P(MechanismMonitoring, DecidesItemsAndColumns) {
    const MechanismCase c = GetParam();
    // Set once before any section is written, because the same switch has to steer all three.
    f.results.mechanismMonitoring = c.monitoring;
    f.results.lvLast = {ListRow("01.03.24 10:00 [1]", "Реж1")};
    f.results.lvStop = {ListRow("01.03.24 09:00 [2]", "Реж1 Стоп(Л1;)")};

    const ReportLines longTerm = Write(WriteLongTermSection);
    EXPECT_EQ(Has(longTerm, "3.9. Распределение времени работы механизмов крана в зависимости от "
                            "нагрузки, моточасы:<BR>"),
              c.hasHoursItem);
    // The table of item 3.8 is there in either case, and item 3.9 brings the second one.
    EXPECT_EQ(CountStartingWith(longTerm, kRuledTable), c.hasHoursItem ? 2U : 1U);
    // The paragraph must be closed whether the section ends with item 3.8 or with item 3.9.
    EXPECT_EQ(longTerm.back(), "</P>");

    const ReportLines computed = Write(WriteComputedParameters);
    EXPECT_EQ(Has(computed, "3.7. Параметры работы механизмов:<BR>"), c.hasMechanismParameters);
    EXPECT_EQ(Has(computed, "<TH width=\"15%\" align=\"center\">Механизм 1</TH>"),
              c.hasMechanismParameters);

    ReportLines operational;
    WriteOperationalSection(operational, f.Context(), "5", 10);
    const std::size_t cycles = IndexOf(operational, kRuledTable);
    // Starts one line past the first table, as the search would otherwise find the same line
    // again.
    const std::size_t trips = IndexOf(operational, kRuledTable, cycles + 1);
    ASSERT_LT(trips, operational.size());
    for (const std::size_t table : {cycles, trips}) {
        const auto rows = TableRows(operational, table);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].size(), c.operationalColumns);
        // Two lines stand between the start of the table and its first header cell, so the window
        // ends at table + 2 + columns: table + 10 for 8 columns, table + 14 for 12.
        EXPECT_EQ(CountStartingWith(operational, "<TH ", table, table + 2 + c.operationalColumns),
                  c.operationalColumns);
    }
    EXPECT_EQ(Has(operational, "<TH width=\"7%\" align=\"center\">Механизм 4</TH>"), c.monitoring);
}

// Without monitoring a row has number, time, five values and state, which makes 8 cells.
// Monitoring adds four mechanism cells, which makes 12.
INSTANTIATE_TEST_SUITE_P(Switch, MechanismMonitoring,
                         ::testing::Values(MechanismCase{false, false, false, 8},
                                           MechanismCase{true, true, true, 12}));

class OperationalSection : public Protocol2Sections {
  protected:
    // Hides the Write of the base class, whose function pointer has no room for a row limit. In
    // these tests Write(10) means section 5 with at most ten rows per table.
    ReportLines Write(int rowLimit) {
        ReportLines lines;
        WriteOperationalSection(lines, f.Context(), "5", rowLimit);
        return lines;
    }
    // The number cells of the table that starts at or after `from`.
    static std::vector<std::string> Numbers(const ReportLines& lines, std::size_t from) {
        std::vector<std::string> numbers;
        // Using at(0) makes a row without cells throw, which fails the test instead of reading
        // past the end.
        for (const auto& row : TableRows(lines, IndexOf(lines, kRuledTable, from)))
            numbers.push_back(row.at(0));
        return numbers;
    }
};

TEST_F(OperationalSection, LayoutOfTheTwoTables) {
    f.results.lvLast = {ListRow("c1", "Реж1")};
    f.results.lvStop = {ListRow("s1", "Реж2")};
    const ReportLines lines = Write(10);
    EXPECT_EQ(lines[0], "<H2 align=\"left\"><U>5. Оперативная информация</H2></U>");
    EXPECT_EQ(lines[1], "<P align=\"left\">");
    EXPECT_EQ(lines[2], "5.1. Сведения о регистрируемых циклах работы крана:<BR>");
    const std::size_t second =
        IndexOf(lines, "5.2. Сведения о срабатываниях ограничителя грузоподъемности:<BR>");
    ASSERT_LT(second, lines.size());
    // The first table ends with a line break because item 5.2 follows in the same paragraph; the
    // second has none before the paragraph closes.
    EXPECT_EQ(lines[second - 1], "</TR></TABLE><BR>");
    EXPECT_EQ(lines[second + 1], kRuledTable);
    EXPECT_EQ(lines[lines.size() - 2], "</TR></TABLE>");
    EXPECT_EQ(lines.back(), "</P>");
    const auto cycle = TableRows(lines, IndexOf(lines, kRuledTable));
    ASSERT_EQ(cycle.size(), 1U);
    // The cells 6% to 9% are absent because mechanism monitoring is off here, so the state follows
    // directly after 5%.
    EXPECT_EQ(cycle[0],
              (std::vector<std::string>{"<TD width=\"2%\" align=\"center\">1</TD>",
                                        "<TD width=\"17%\" align=\"center\">&nbsp;c1</TD>",
                                        Td8("1%"), Td8("2%"), Td8("3%"), Td8("4%"), Td8("5%"),
                                        "<TD width=\"17%\" align=\"center\">&nbsp;Реж1</TD>"}));
}

// The limit applies to each table by itself. With five rows in each list, zero and negative limits
// give tables without rows, 2 keeps the first two, and 99 prints all five without running past the
// end.
TEST_F(OperationalSection, RowLimitCutsBothTables) {
    for (int i = 1; i <= 5; ++i) {
        f.results.lvLast.push_back(ListRow("c" + std::to_string(i), "Реж1"));
        f.results.lvStop.push_back(ListRow("s" + std::to_string(i), "Реж1"));
    }
    const struct {
        int limit;
        std::vector<std::string> numbers;
    } cases[] = {
        {-3, {}},
        {0, {}},
        {2,
         {"<TD width=\"2%\" align=\"center\">1</TD>", "<TD width=\"2%\" align=\"center\">2</TD>"}},
        {99,
         {"<TD width=\"2%\" align=\"center\">1</TD>", "<TD width=\"2%\" align=\"center\">2</TD>",
          "<TD width=\"2%\" align=\"center\">3</TD>", "<TD width=\"2%\" align=\"center\">4</TD>",
          "<TD width=\"2%\" align=\"center\">5</TD>"}},
    };
    for (const auto& c : cases) {
        const ReportLines lines = Write(c.limit);
        // Numbers takes the first table from the given line on, so starting at the heading of item
        // 5.2 selects the second table.
        const std::size_t trips = IndexOf(lines, "5.2. Сведения о срабатываниях ограничителя "
                                                 "грузоподъемности:<BR>");
        EXPECT_EQ(Numbers(lines, 0), c.numbers) << "limit " << c.limit;
        EXPECT_EQ(Numbers(lines, trips), c.numbers) << "limit " << c.limit;
    }
}

// An empty caption marks a row without time. It is not printed, but the number column shows the
// position in the list, so the rows around it keep 1 and 3.
TEST_F(OperationalSection, RowWithoutTimeIsSkippedAndNumbersKept) {
    f.results.lvLast = {ListRow("c1", "Реж1"), ListRow("", ""), ListRow("c3", "Реж1")};
    const ReportLines lines = Write(3);
    EXPECT_EQ(Numbers(lines, 0),
              (std::vector<std::string>{"<TD width=\"2%\" align=\"center\">1</TD>",
                                        "<TD width=\"2%\" align=\"center\">3</TD>"}));
    // The skipped row still counts against the limit.
    EXPECT_EQ(Numbers(Write(2), 0),
              (std::vector<std::string>{"<TD width=\"2%\" align=\"center\">1</TD>"}));
}

// Puts markup characters into fields of all three sections and expects them as entities, since a
// browser would read them raw as part of the page structure.
TEST_F(Protocol2Sections, TextsFromTheImageArePrintedAsText) {
    Results& r = f.results;
    r.eMoto = "<&>";
    r.eNcicl = "<&>";
    r.lvLoad.rows = {{"1", "<&>", {"<&>", "", "", "", ""}}};
    r.lvCommon = {{"<&>", {"<&>", "", "", ""}}};
    // Switched on so that the table of mechanism hours, and with it the text in lvTimes, is
    // printed at all.
    r.mechanismMonitoring = true;
    r.lvTimes.rows = {{"1", "<&>", {"<&>", "", "", ""}}};
    r.lvLast = {ListRow("<&>", "<&>")};
    ReportLines lines;
    WriteLongTermSection(lines, f.Context(), "3");
    WriteComputedParameters(lines, f.Context(), "4");
    WriteOperationalSection(lines, f.Context(), "5", 10);
    EXPECT_TRUE(Has(lines, "3.3. Общая наработка крана в моточасах &nbsp;. . . . . . . . . . . . "
                           ". . . . . . . . . . <B>&lt;&amp;&gt; ч</B><BR>"));
    EXPECT_TRUE(Has(lines, "<TD width=\"20%\" align=\"left\">&nbsp;&lt;&amp;&gt;</TD>"));
    EXPECT_TRUE(Has(lines, "<TD width=\"15%\" align=\"center\">&nbsp;<B>&lt;&amp;&gt;</B></TD>"));
    EXPECT_TRUE(Has(lines, "<TD width=\"17%\" align=\"center\">&nbsp;&lt;&amp;&gt;</TD>"));
    // Five cells have this width and text: band and first value in the load table, the crane total
    // from eNcicl, and band and first value in the hours table. Caption and state of the
    // operational row use another width.
    EXPECT_GE(CountStartingWith(lines, Td8("&lt;&amp;&gt;")), 5U);
    // Catches a raw copy on any line, including places that have no expectation of their own
    // above.
    for (const std::string_view line : lines)
        EXPECT_EQ(line.find("<&>"), std::string::npos) << line;
}

// Runs on a fixture without added data, since only the frame and the order of the sections matter
// here.
TEST(Protocol2, DocumentOutline) {
    ContextFixture f;
    ReportLines lines;
    WriteProtocol2(lines, f.Context(), "ПРОТОКОЛ №2 от 15.03.2024  РП №7", 10);
    EXPECT_EQ(lines[3], "<TITLE>ПРОТОКОЛ №2 от 15.03.2024  РП №7</TITLE>");
    EXPECT_EQ(lines[9], "<H1 align=\"center\">ПРОТОКОЛ<BR>");
    EXPECT_EQ(lines[10], "проверки эффективности использования крана в процессе эксплуатации</H1>");
    std::vector<std::string> headings;
    // Comparing the full list of section headings also catches a missing, repeated, extra or
    // reordered section.
    for (const std::string_view line : lines) {
        if (line.starts_with(kH2Open))
            headings.emplace_back(line);
    }
    EXPECT_EQ(headings,
              (std::vector<std::string>{
                  SectionHeading("1", "Идентификационная информация крана"),
                  SectionHeading("2", "Идентификационная информация регистратора параметров"),
                  SectionHeading("3", "Информация долговременного хранения"),
                  SectionHeading("4", "Рассчитанные параметры (по ИСО 4301/1)"),
                  SectionHeading("5", "Оперативная информация"),
                  SectionHeading("6", "Сведения о специалисте по обработке информации РП")}));
    EXPECT_TRUE(Has(lines, "Заключение:" + std::string(68, '_') + "<BR>"));
    EXPECT_EQ(lines[lines.size() - 2], "</BODY>");
    EXPECT_EQ(lines.back(), "</HTML>");
}

} // namespace
} // namespace kovl
