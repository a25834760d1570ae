/*
 * Checks the sections that reports share by writing each one into an empty list of lines and
 * comparing the result with exact HTML. Each test fills only the results its section needs, takes
 * a context from the fixture and calls the writer directly. Tables are read back as rows of cells,
 * so a test can check which rows and columns were printed apart from their markup. Expected lines
 * use the production fragments in some places and literal HTML in others.
 */
#include <gtest/gtest.h>

#include "model/Structu.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;
using testing_reports::CountStartingWith;
using testing_reports::Has;
using testing_reports::IndexOf;
using testing_reports::TableRows;

std::string Underscores(std::size_t n) {
    return std::string(n, '_');
}

// Texts from the results must be escaped, so "<b>&" appears as "&lt;b&gt;&amp;" inside the real
// <B> tags. The row at index 1 of lvGruz is printed as item 1.6.2 for mode №2: its third field is
// the capacity and its second goes in the brackets.
TEST(CraneIdentification, PrintsImageTextsAsText) {
    ContextFixture f;
    f.results.eOwner = "<b>&";
    f.results.eYear = "2012";
    f.results.lvGruz[1] = {"1", "1 - Крюк", "12,5"};
    ReportLines lines;
    WriteCraneIdentification(lines, f.Context(), "1");
    EXPECT_EQ(lines.front(),
              "<H2 align=\"left\"><U>1. Идентификационная информация крана</H2></U>");
    EXPECT_EQ(lines[1], kParagraphOpen);
    EXPECT_TRUE(
        Has(lines, "1.5. Информация о владельце крана &nbsp;. . . . <B>&lt;b&gt;&amp;</B><BR>"));
    EXPECT_TRUE(Has(lines, "1.4. Год изготовления крана . . . . . . . . . . . <B>2012 г.</B><BR>"));
    EXPECT_TRUE(Has(lines, "&nbsp;1.6.2. Грузоподъемность в режиме №2 &nbsp;. . <B>12,5 т  (1 - "
                           "Крюк)</B><BR>"));
    EXPECT_EQ(lines.back(), "</P>");
}

// Fills all sixteen mode and sensor combinations with recognisable names, so the tests can tell
// from a caption which row was printed. Rows are grouped by mode: mode 3, sensor 4 has index 4 * 2
// + 4 - 1 = 11.
class RecorderIdentification : public ::testing::Test {
  protected:
    RecorderIdentification() {
        for (int m = 1; m <= 4; ++m) {
            for (int s = 1; s <= 4; ++s) {
                f.results.lvCalibr[static_cast<std::size_t>(4 * (m - 1) + s - 1)] = {
                    "Режим №" + std::to_string(m),
                    "Датчик №" + std::to_string(s),
                    "Qo",
                    "Qn",
                    "",
                    ""};
            }
        }
    }

    // Writes the whole section and returns the first cell of each row, markup included. Reading
    // starts at the first ruled table, and at(0) throws if a row has no cells.
    std::vector<std::string> SensorRowCaptions() {
        ReportLines lines;
        WriteRecorderIdentification(lines, f.Context(), "2");
        std::vector<std::string> captions;
        for (const auto& row : TableRows(lines, IndexOf(lines, kRuledTable)))
            captions.push_back(row.at(0));
        return captions;
    }

    ContextFixture f;
};

// A sensor gets a row when its mode is in use and either its own channel flag is set or its winch
// is a pair. Winch 1 stands for sensors 1 and 2, winch 2 for sensors 3 and 4. So mode 1 gives one
// row, mode 3 gives sensors 3 and 4, mode 4 gives sensors 1 and 2, and mode 2 gives none despite
// its flags.
TEST_F(RecorderIdentification, SensorRowsOnlyForModesInUse) {
    ModeRecord& m1 = f.results.modes[0];
    m1.flagsA.inUse = true;
    m1.channelAlone = {1, 0, 0, 0};
    ModeRecord& m2 = f.results.modes[1]; // every channel flag set, but not in use
    m2.channelAlone = {1, 1, 1, 1};
    m2.flagsA.winch1IsPair = m2.flagsA.winch2IsPair = true;
    ModeRecord& m3 = f.results.modes[2];
    m3.flagsA.inUse = true;
    m3.flagsA.winch2IsPair = true;
    ModeRecord& m4 = f.results.modes[3];
    m4.flagsA.inUse = true;
    m4.flagsA.winch1IsPair = true;
    const std::string cell = "<TD width=\"40%\" align=\"center\">&nbsp;";
    const std::vector<std::string> expected = {
        cell + "Режим №1-Датчик №1</TD>", cell + "Режим №3-Датчик №3</TD>",
        cell + "Режим №3-Датчик №4</TD>", cell + "Режим №4-Датчик №1</TD>",
        cell + "Режим №4-Датчик №2</TD>"};
    EXPECT_EQ(SensorRowCaptions(), expected);
}

// Only four of the six fields are printed: the first two are joined by a dash in one cell, and the
// next two get a cell each. "299" and "5" must not appear.
TEST_F(RecorderIdentification, SensorRowCells) {
    f.results.lvCalibr[1] = {"Режим №1", "Датчик №2", "1<2", "300", "299", "5"};
    ReportLines lines;
    WriteSensorSettingsRow(lines, f.results.lvCalibr[1]);
    const ReportLines expected = {
        "</TR><TR>", "<TD width=\"40%\" align=\"center\">&nbsp;Режим №1-Датчик №2</TD>",
        "<TD width=\"30%\" align=\"center\">&nbsp;1&lt;2</TD>",
        "<TD width=\"30%\" align=\"center\">&nbsp;300</TD>"};
    EXPECT_EQ(lines, expected);
}

TEST_F(RecorderIdentification, InstallationDateOrDashes) {
    f.results.eRegType = "РП-1";
    f.results.lVersion = "v2";
    const std::string label = "2.5. Дата установки РП на кран . . . . . . . <B>";
    ReportLines unset;
    WriteRecorderIdentification(unset, f.Context(), "2");
    EXPECT_TRUE(Has(unset, label + "-----</B><BR>"));
    EXPECT_TRUE(
        Has(unset, "2.1. Тип и модификация РП . . . . . . . . . . <B>РП-1&nbsp;/&nbsp;v2</B><BR>"));

    // The context is taken again after the day is set, so the second document is built from the
    // changed results.
    f.results.regSetupDay = DayNumberFromDate({2017, 3, 5});
    ReportLines set;
    WriteRecorderIdentification(set, f.Context(), "2");
    EXPECT_TRUE(Has(set, label + "05.03.2017</B><BR>"));
}

// Mechanism monitoring adds four columns, 8 becoming 12. They lie between the crane column, which
// stays at index 6 and holds cells[4], and the last column, which holds cells[9] in both layouts.
TEST(TripTable, MechanismColumnsFollowTheSwitch) {
    for (const bool mechanisms : {false, true}) {
        SCOPED_TRACE(mechanisms);
        ContextFixture f;
        f.results.mechanismMonitoring = mechanisms;
        OperationalRow row;
        row.caption = "00001 / 05.03.2017 14:07";
        row.cells = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Стоп"};
        f.results.lvStop = {row};
        ReportLines lines;
        WriteTripTable(lines, f.Context(), 10);
        const std::size_t columns = mechanisms ? 12 : 8;
        EXPECT_EQ(CountStartingWith(lines, "<TH "), columns);
        const auto rows = TableRows(lines, 0);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), columns);
        EXPECT_EQ(rows[0][6], std::string(kTd8) + "5</TD>"); // the crane column
        EXPECT_EQ(rows[0].back(), std::string(kTd17) + "Стоп</TD>");
        EXPECT_EQ(Has(lines, std::string(kTh7) + "Механизм 1</TH>"), mechanisms);
        EXPECT_EQ(Has(lines, std::string(kTd8) + "6</TD>"), mechanisms);
    }
}

// A row with an empty caption is not printed, yet it still uses up its number and its place within
// the limit. With limit 3 the positions 1 to 3 are looked at and "1" and "3" are printed; with
// limit 2 only "1" is left. A limit of zero or below prints no rows.
TEST(TripTable, RowsWithoutTimeKeepTheirPositions) {
    ContextFixture f;
    for (const char* caption : {"a", "", "c", "d"}) {
        OperationalRow row;
        row.caption = caption;
        f.results.lvStop.push_back(row);
    }
    struct Case {
        int limit;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {{10, {"1", "3", "4"}}, {3, {"1", "3"}}, {2, {"1"}}, {0, {}}, {-3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        ReportLines lines;
        WriteTripTable(lines, f.Context(), c.limit);
        std::vector<std::string> numbers;
        for (const auto& row : TableRows(lines, 0)) {
            // The first cell is kTd2, the number and "</TD>"; cutting off the prefix and the five
            // closing characters leaves the number.
            const std::string& cell = row.at(0);
            numbers.push_back(
                cell.substr(std::string(kTd2).size(), cell.size() - std::string(kTd2).size() - 5));
        }
        EXPECT_EQ(numbers, c.numbers);
        // The table must be closed even when it has no data rows.
        EXPECT_EQ(lines.back(), "</TR></TABLE>");
    }
}

// An empty field leaves a line of underscores to be filled in by hand, while a single blank counts
// as a value and is underlined. The certificate field takes two lines either way: its caption and
// then either a full blank line or the value. The signature line stays blank in both cases.
TEST(SpecialistSection, EmptyFieldsGetBlankLinesBlanksCountAsFilled) {
    ContextFixture f;
    ReportContext ctx = f.Context();
    ReportLines empty;
    WriteSpecialistSection(empty, ctx, "6");
    const ReportLines expectedEmpty = {
        "<H2 align=\"left\"><U>6. Сведения о специалисте по обработке информации РП</H2></U>",
        kParagraphOpen,
        "Ф.И.О. " + Underscores(72) + "<BR>",
        "Место работы " + Underscores(66) + "<BR>",
        "№ удостоверения, дата и место выдачи " + Underscores(45) + "<BR>",
        Underscores(79) + "<BR>",
        "Срок действия удостоверения " + Underscores(53) + "<BR>",
        "Подпись:" + Underscores(71) + "<BR>",
        "</P>"};
    EXPECT_EQ(empty, expectedEmpty);

    // Markup characters in these values show that each one is escaped before it is put inside <U>.
    ctx.specialist = {"Иванов <И.И.>", " ", "№ 12 & 13", "2030"};
    ReportLines filled;
    WriteSpecialistSection(filled, ctx, "6");
    const ReportLines expectedFilled = {expectedEmpty[0],
                                        kParagraphOpen,
                                        "Ф.И.О. <U>Иванов &lt;И.И.&gt;</U><BR>",
                                        "Место работы <U> </U><BR>",
                                        "№ удостоверения, дата и место выдачи<BR>",
                                        "<U>№ 12 &amp; 13</U><BR>",
                                        "Срок действия удостоверения <U>2030</U><BR>",
                                        "Подпись:" + Underscores(71) + "<BR>",
                                        "</P>"};
    EXPECT_EQ(filled, expectedFilled);
}

// The caption "Заключение:" has 11 characters, so 68 underscores bring its line to the same 79
// characters as the blank lines below it.
TEST(BlankSections, UnderscoreLines) {
    ContextFixture f;
    ReportLines conditions;
    WriteCheckConditions(conditions, f.Context(), "5");
    EXPECT_EQ(conditions.size(), 7u);
    EXPECT_EQ(conditions[5], Underscores(79) + "<BR>");

    ReportLines conclusion;
    WriteConclusionBlock(conclusion);
    ASSERT_GE(conclusion.size(), 5u);
    EXPECT_EQ(conclusion[1], "Заключение:" + Underscores(68) + "<BR>");
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(conclusion[i], Underscores(79) + "<BR>");
    EXPECT_EQ(conclusion[5], kPlainTable);
    EXPECT_EQ(conclusion.back(), "</P>");
}

} // namespace
} // namespace kovl
