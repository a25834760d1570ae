/*
 * Checks protocol No 5, the report on the crane's work within a chosen period, from the built
 * lines to the file on disk. The fixture holds the three sources of its text: the results identify
 * the crane and the recorder, the period view gives the totals and the listed cycles, and the
 * interval gives the times and dates as typed. Most tests change one of these and then call Build,
 * which passes them all to BuildProtocol5. The file tests write such lines into a temporary folder
 * and read the bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "analysis/period_view.h"
#include "model/cp1251.h"
#include "reports/protocol5.h"
#include "reports/report_fragments.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::Has;
using testing_reports::IndexOf;
using testing_reports::TableRows;

// Five cells, for four winches and the crane; the state has a field of its own. One cell has a
// decimal point among commas, which shows that the texts are printed as they are and not formatted
// again.
PeriodRow Row(std::string caption) {
    PeriodRow row;
    row.caption = std::move(caption);
    row.cells = {"1,0т", "2,0т", "0.0т", "4,0т", "12,5т"};
    row.state = "Реж1";
    return row;
}

// The first cell of a table row, with numbers that start at 1.
std::string Number(std::size_t n) {
    return "<TD width=\"2%\" align=\"center\">" + std::to_string(n) + "</TD>";
}

class Protocol5 : public ::testing::Test {
  protected:
    Protocol5() {
        results.eMarka = "КС-45717";
        results.eNumber = "321";
        results.eRegType = "РП-1";
        results.lVersion = "4.2";
        results.eRegNum = "1234";
        period.deAllTime = "33,5";
        period.deSTime = "1,2";
        period.deAllCnt = "10";
        period.deStopCnt = "2";
        period.deSumNagruz = "250,0";
        // Filled by position: time and date of the start, then time and date of the end.
        interval = {"08:00", "01.03.2024", "17:30", "02.03.2024"};
    }

    // The view is a pointer so that a test can also pass none. The recorder image is dereferenced
    // here, so it has to exist even though no test fills it.
    ReportContext Context(const PeriodView* view) const {
        return ReportContext{results, *image, specialist, "KOVL", LocaleFormat{}, view};
    }
    // BuildProtocol5 takes no title, which is why the title line is expected to be empty. Tests
    // that need a context without a period view have to call WriteProtocol5 themselves.
    ReportLines Build(int rowLimit) const {
        return BuildProtocol5(Context(&period), interval, rowLimit);
    }
    // Reads the first ruled table of the document, which is the list of cycles.
    std::vector<std::string> Numbers(const ReportLines& lines) const {
        std::vector<std::string> numbers;
        for (const auto& row : TableRows(lines, IndexOf(lines, kRuledTable)))
            numbers.push_back(row.at(0));
        return numbers;
    }

    Results results;
    std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
    SpecialistInfo specialist;
    PeriodView period;
    PeriodFieldTexts interval;
};

TEST_F(Protocol5, HeadIdentificationIntervalAndTotals) {
    const ReportLines lines = Build(10);
    EXPECT_EQ(lines[3], "<TITLE></TITLE>");
    const std::vector<std::string> expected = {
        "<H1 align=\"center\">ПРОТОКОЛ №5<BR>",
        "Отчёт о работе крана</H1>",
        "<P align=\"left\">",
        "     Тип и индекс крана . . . . . . . . . . . . . . . <B>КС-45717</B><BR>",
        "     Заводской номер крана &nbsp;. . . . . . . . . . . <B>321</B><BR>",
        "     Тип и модификация РП . . . . . . . . . . . <B>РП-1&nbsp;/&nbsp;4.2</B><BR>",
        "     Заводской номер РП &nbsp;. . . . . . . . . . . . . <B>1234</B><BR>",
        "</P>",
        "<P align=\"left\">",
        "     Информация о работе крана за период с <B>08:00 01.03.2024</B> по <B>17:30 "
        "02.03.2024</B><BR>",
        "</P>",
        "<P align=\"left\">",
        "     Длительность периода . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . "
        ". . . <B>33,5 часов</B><BR>",
        "     Наработка крана с грузом на крюке . . . . . . . . . . . . . . . . . . . . . . . . "
        ".<B>1,2 часы</B><BR>",
        "     Суммарное число регистрируемых циклов работы крана . . . . . . . <B>10</B><BR>",
        "     Количество срабатываний ограничителя грузоподъёмности . . . . . <B>2</B><BR>",
        "     Суммарная нагрузка за период . . . . . . . . . . . . . . . . . . . . . . . . . . . . "
        ". <B>250,0 тонн</B><BR>",
        "</P>",
        "<H2 align=\"center\"><B>Сведения о регистрируемых циклах работы крана</B><BR>",
        kRuledTable,
    };
    ASSERT_GE(lines.size(), 9 + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[9 + i], expected[i]) << "line " << 9 + i;
}

TEST_F(Protocol5, CycleTableHasNoMechanismColumns) {
    results.mechanismMonitoring = true; // has no say here
    period.lvLasts = {Row("01.03.24 10:00 [1]")};
    const ReportLines lines = Build(10);
    const std::size_t table = IndexOf(lines, kRuledTable);
    // The eight header cells lie from table + 2 up to but not including table + 10.
    const std::vector<std::string> header(lines.begin() + static_cast<std::ptrdiff_t>(table + 2),
                                          lines.begin() + static_cast<std::ptrdiff_t>(table + 10));
    EXPECT_EQ(header,
              (std::vector<std::string>{"<TH width=\"2%\" align=\"center\">№</TH>",
                                        "<TH width=\"17%\" align=\"center\">Дата/время</TH>",
                                        "<TH width=\"7%\" align=\"center\">Лебедка №1</TH>",
                                        "<TH width=\"7%\" align=\"center\">Лебедка №2</TH>",
                                        "<TH width=\"7%\" align=\"center\">Лебедка №3</TH>",
                                        "<TH width=\"7%\" align=\"center\">Лебедка №4</TH>",
                                        "<TH width=\"7%\" align=\"center\">Кран</TH>",
                                        "<TH width=\"17%\" align=\"center\">Состояние</TH>"}));
    const auto rows = TableRows(lines, table);
    ASSERT_EQ(rows.size(), 1U);
    // Eight cells in spite of the switch set above: number, time, five values and state.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{
                  Number(1), "<TD width=\"17%\" align=\"center\">&nbsp;01.03.24 10:00 [1]</TD>",
                  "<TD width=\"8%\" align=\"center\">&nbsp;1,0т</TD>",
                  "<TD width=\"8%\" align=\"center\">&nbsp;2,0т</TD>",
                  "<TD width=\"8%\" align=\"center\">&nbsp;0.0т</TD>",
                  "<TD width=\"8%\" align=\"center\">&nbsp;4,0т</TD>",
                  "<TD width=\"8%\" align=\"center\">&nbsp;12,5т</TD>",
                  "<TD width=\"17%\" align=\"center\">&nbsp;Реж1</TD>"}));
}

// The limit behaves as in the operational tables: zero and below print no rows, and a limit above
// the ten listed cycles prints all ten.
TEST_F(Protocol5, RowLimitAndRowsWithoutTime) {
    for (int i = 1; i <= 10; ++i)
        period.lvLasts.push_back(Row("c" + std::to_string(i)));
    EXPECT_EQ(Numbers(Build(2)), (std::vector<std::string>{Number(1), Number(2)}));
    EXPECT_TRUE(Numbers(Build(0)).empty());
    EXPECT_TRUE(Numbers(Build(-1)).empty());
    EXPECT_EQ(Numbers(Build(100)).size(), 10U);

    // The row without time is not printed but still uses up one of the three places, so the
    // numbers 1 and 3 remain and the fourth cycle is not pulled in.
    period.lvLasts[1].caption.clear();
    EXPECT_EQ(Numbers(Build(3)), (std::vector<std::string>{Number(1), Number(3)}));
}

// The totals are texts taken from the view and not counted from the rows. Only two are set here;
// the others stay at their defaults.
TEST_F(Protocol5, EmptyPeriodPrintsHeaderRowAndTotalsAsShown) {
    period = PeriodView{};
    period.deAllTime = "0,0";
    period.deAllCnt = "0";
    const ReportLines lines = Build(10);
    const std::size_t table = IndexOf(lines, kRuledTable);
    // With no cycles the table closes directly behind its eight header cells, at table + 2 + 8.
    EXPECT_EQ(lines[table + 10], "</TR></TABLE><BR>");
    EXPECT_TRUE(Has(lines, "     Суммарное число регистрируемых циклов работы крана . . . . . . . "
                           "<B>0</B><BR>"));
}

// The fixture's period does hold a cycle, but the context gets a null view. The table must stay
// empty, the totals blank, and the proposed row limit 0.
TEST_F(Protocol5, WithoutPeriodViewTheTotalsStayBlank) {
    period.lvLasts = {Row("c1")};
    ReportLines lines;
    WriteProtocol5(lines, Context(nullptr), "", 10, interval);
    EXPECT_TRUE(Numbers(lines).empty());
    EXPECT_TRUE(Has(lines, "     Суммарное число регистрируемых циклов работы крана . . . . . . . "
                           "<B></B><BR>"));
    EXPECT_EQ(lines.back(), "</HTML>");
    EXPECT_EQ(ProposedProtocol5RowLimit(Context(nullptr)), "0");
}

// In this protocol the heading of the specialist section has no number. Only the name is filled
// in, so it is printed underlined and escaped, while the empty fields become blanks for
// handwriting.
TEST_F(Protocol5, SpecialistBlockHasNoNumber) {
    specialist.eFIO_Naladchika = "Иванов <И.И.>";
    const ReportLines lines = Build(10);
    const std::size_t heading = IndexOf(
        lines, "<H2 align=\"left\"><U>Сведения о специалисте по обработке информации РП</H2></U>");
    // Ends the test when the heading is missing, before the range behind it is built.
    ASSERT_LT(heading + 9, lines.size());
    // The block runs to the end of the document, so a line added after the signature would fail as
    // well.
    const std::vector<std::string> block(lines.begin() + static_cast<std::ptrdiff_t>(heading + 1),
                                         lines.end());
    EXPECT_EQ(block, (std::vector<std::string>{
                         "<P align=\"left\">",
                         "Ф.И.О. <U>Иванов &lt;И.И.&gt;</U><BR>",
                         "Место работы " + std::string(66, '_') + "<BR>",
                         "№ удостоверения, дата и место выдачи " + std::string(45, '_') + "<BR>",
                         std::string(79, '_') + "<BR>",
                         "Срок действия удостоверения " + std::string(53, '_') + "<BR>",
                         "Подпись:" + std::string(71, '_') + "<BR>",
                         "</P>",
                         "</BODY>",
                         "</HTML>",
                     }));
}

// Covers all three sources of text: results, interval and period. The expectations name the crane
// type and the table cells; the loop at the end covers the interval and the sum of loads.
TEST_F(Protocol5, TextsFromTheImageArePrintedAsText) {
    results.eMarka = "<&>";
    interval.sDateEdit2 = "<&>";
    period.deSumNagruz = "<&>";
    PeriodRow row = Row("<&>");
    // Index 4 is the crane column, the last of the five values.
    row.cells[4] = "<&>";
    row.state = "<&>";
    period.lvLasts = {row};
    const ReportLines lines = Build(10);
    EXPECT_TRUE(Has(
        lines, "     Тип и индекс крана . . . . . . . . . . . . . . . <B>&lt;&amp;&gt;</B><BR>"));
    EXPECT_TRUE(Has(lines, "<TD width=\"8%\" align=\"center\">&nbsp;&lt;&amp;&gt;</TD>"));
    EXPECT_TRUE(Has(lines, "<TD width=\"17%\" align=\"center\">&nbsp;&lt;&amp;&gt;</TD>"));
    for (const std::string_view line : lines)
        EXPECT_EQ(line.find("<&>"), std::string::npos) << line;
}

// The row without time is counted as well, because the limit counts places in the list and not
// printed rows. A proposal of 2 would cut off the last cycle.
TEST_F(Protocol5, ProposedRowLimitIsTheNumberOfListedCycles) {
    period.lvLasts = {Row("a"), Row(""), Row("c")};
    EXPECT_EQ(ProposedProtocol5RowLimit(Context(&period)), "3");
}

// Gives each test a folder of its own, so that the fixed file name cannot make two tests meet in
// one file.
class Protocol5File : public Protocol5 {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("kovl_protocol5_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name, so the test starts with an
        // empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Gtest also calls this after a failed ASSERT, so the folder goes away in that case too.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Binary mode keeps the line ends as they are on disk; text mode would turn CR LF into LF on
    // Windows. A file that cannot be opened gives an empty string.
    std::string Read() const {
        std::ifstream in(Protocol5FilePath(folder), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path folder;
};

// An older page already lies at the path and has to be replaced completely. Comparing all bytes
// would show any rest of it.
TEST_F(Protocol5File, WholeDocumentInTheNamedCodePage) {
    { std::ofstream(Protocol5FilePath(folder)) << "old page"; }
    const ReportLines lines = Build(10);
    ASSERT_TRUE(WriteProtocol5File(folder, lines).ok());
    EXPECT_EQ(Protocol5FilePath(folder).filename(), "$temp$.html");
    const std::string bytes = Read();
    EXPECT_EQ(bytes, ReportBytes(lines));
    EXPECT_TRUE(bytes.ends_with("</HTML>\r\n"));
    EXPECT_NE(bytes.find("charset=windows-1251"), std::string::npos);
    // The literal is UTF-8 and is converted before the search, so a file written without
    // conversion would not match the code page it declares.
    EXPECT_NE(bytes.find(Utf8ToCp1251("Отчёт о работе крана</H1>\r\n")), std::string::npos);
}

// The subfolder is never created, so the file cannot be opened for writing. The writer must report
// this in its status and must not create the folder itself.
TEST_F(Protocol5File, FolderThatCannotBeWrittenGivesTheMessage) {
    const std::filesystem::path missing = folder / "absent";
    const Status written = WriteProtocol5File(missing, Build(10));
    ASSERT_FALSE(written.ok());
    // Only the fixed beginning of the message is compared; the full text is shown if that fails.
    EXPECT_TRUE(written.message().starts_with("Ошибка формирования:\n \n")) << written.message();
    EXPECT_FALSE(std::filesystem::exists(Protocol5FilePath(missing)));
}

} // namespace
} // namespace kovl
