/*
 * Checks protocols No 3 and No 4, which reuse the sections of protocol No 2 in another frame. Both
 * are written from one filled fixture, so that the optional items appear too. Protocol No 3 keeps
 * the section numbers and is compared with protocol No 2 line for line, while protocol No 4 puts
 * an accident section first and is checked for the numbers shifted by one. Neither may contain the
 * conclusion that ends protocol No 2.
 */
#include <gtest/gtest.h>

#include "reports/protocol2.h"
#include "reports/protocol3.h"
#include "reports/protocol4.h"
#include "reports/report_fragments.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;
using testing_reports::Has;
using testing_reports::IndexOf;

// The blanks to be filled in by hand have fixed lengths. For the conclusion and the signature,
// label and blank together make 79 characters: 11 + 68 and 8 + 71, the same as a full blank line.
std::string Underscores(std::size_t n) {
    return std::string(n, '_');
}

// Data that reaches every shared section, with both monitoring switches set.
ContextFixture FilledFixture() {
    ContextFixture f;
    Results& r = f.results;
    r.eMarka = "КС-45717";
    r.eRegNum = "1234";
    r.eKp = "0,25";
    // With both switches on, the items on mechanism hours and mechanism parameters are printed and
    // the winch table is taken from lvCommon3.
    r.mechanismMonitoring = true;
    r.winchMonitoring = true;
    r.lvLoad.rows = {{"1", "от 1% до 20%", {"1", "2", "3", "4", "5"}}};
    r.lvTimes.rows = {{"1", "от 1% до 20%", {"1", "2", "3", "4"}}};
    r.lvCommon3 = {{"Параметр", {"a", "b", "c", "d"}}};
    r.lvCom2 = {{"Параметр", {"e", "f", "g", "h"}}};
    OperationalRow row;
    row.caption = "01.03.24 10:00 [5]";
    row.cells = {"1%", "2%", "3%", "4%", "5%", "6%", "7%", "8%", "9%", "Реж1"};
    // Two cycles but one trip, so a row limit of 1 really cuts the list of cycles.
    r.lvLast = {row, row};
    r.lvStop = {row};
    r.modes[0].flagsA.inUse = true;
    r.modes[0].channelAlone[0] = 1;
    f.results.lvCalibr[0] = {"Режим №1", "Датчик №1", "1", "2", "", ""};
    return f;
}

// Uses EXPECT and not ASSERT, so every offending line is reported in one run. The two signatory
// texts are searched anywhere in a line, the conclusion only at its start.
void ExpectNoConclusion(const ReportLines& lines) {
    for (const std::string_view line : lines) {
        EXPECT_FALSE(line.starts_with("Заключение:")) << line;
        EXPECT_EQ(line.find("Инженерно-технический работник"), std::string::npos) << line;
        EXPECT_EQ(line.find("Работник от организации"), std::string::npos) << line;
    }
}

// The title of this protocol takes three lines, 9 to 11, and section 1 must follow at once.
TEST(Protocol3, HeadingAndClosingLines) {
    const ContextFixture f = FilledFixture();
    ReportLines lines;
    WriteProtocol3(lines, f.Context(), "T", 5);
    EXPECT_EQ(lines[9], "<H1 align=\"center\">ПРОТОКОЛ<BR>");
    EXPECT_EQ(lines[10], "обработки информации регистратора параметров (РП) при составлении "
                         "заключения экспертизы");
    EXPECT_EQ(lines[11], "промышленной безопасности крана</H1>");
    EXPECT_EQ(lines[12], SectionHeading("1", "Идентификационная информация крана"));
    // Taking exactly the last four lines proves that nothing comes after the signature of the
    // expert organization except the end of the page.
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"<P align=\"left\">", "<BR>От экспертной организации</P>",
                                        "</BODY>", "</HTML>"}));
    ExpectNoConclusion(lines);
}

TEST(Protocol3, SectionsMatchProtocol2LineForLine) {
    const ContextFixture f = FilledFixture();
    ReportLines second;
    ReportLines third;
    // Both documents get the same data and the same limit, so any difference between the sections
    // comes from the writers.
    WriteProtocol2(second, f.Context(), "T", 1);
    WriteProtocol3(third, f.Context(), "T", 1);
    const std::string first = SectionHeading("1", "Идентификационная информация крана");
    // The two start positions are looked up separately because the titles differ in length.
    const std::size_t from2 = IndexOf(second, first);
    const std::size_t from3 = IndexOf(third, first);
    // Section 6 ends where protocol No 2's conclusion begins.
    const std::size_t to2 = IndexOf(second, "Заключение:" + Underscores(68) + "<BR>") - 1;
    ASSERT_LT(to2, second.size());
    // Keeps the end of the range taken from the third protocol within its lines.
    ASSERT_LE(from3 + (to2 - from2), third.size());
    const ReportLines expected(second.begin() + static_cast<std::ptrdiff_t>(from2),
                               second.begin() + static_cast<std::ptrdiff_t>(to2));
    const ReportLines actual(third.begin() + static_cast<std::ptrdiff_t>(from3),
                             third.begin() + static_cast<std::ptrdiff_t>(from3 + (to2 - from2)));
    EXPECT_EQ(actual, expected);
    // Right behind the shared sections, protocol No 3 opens its own closing paragraph.
    EXPECT_EQ(third[from3 + (to2 - from2)], "<P align=\"left\">");
}

// The section takes no context: it prints only labels and blanks. The whole list is compared, so
// an added line fails too.
TEST(Protocol4, AccidentSectionLines) {
    ReportLines lines;
    WriteAccidentSection(lines);
    const std::string blank = Underscores(79) + "<BR>";
    EXPECT_EQ(lines, (ReportLines{
                         "<H2 align=\"left\"><U>1. Информация о месте и характере аварии "
                         "(несчасного случая)</H2></U>",
                         "<P align=\"left\">",
                         "1.1. Реальное время и дата события "
                         "________________________________________________<BR>",
                         blank,
                         "1.2. Место происшествия (предприятие, цех, участок) "
                         "_________________________________<BR>",
                         blank,
                         blank,
                         "1.3. Характер аварии "
                         "_____________________________________________________________<BR>",
                         blank,
                         blank,
                         "</P>",
                     }));
}

// The accident section takes number 1, so each shared section moves up by one: the mechanism
// hours, item 3.9 in protocol No 2, become 4.9 here, and the specialist moves from 6 to 7.
TEST(Protocol4, SharedSectionsAreNumberedFromTwo) {
    const ContextFixture f = FilledFixture();
    ReportLines lines;
    WriteProtocol4(lines, f.Context(), "T", 5);
    EXPECT_EQ(lines[9], "<H1 align=\"center\">ПРОТОКОЛ<BR>");
    EXPECT_EQ(
        lines[10],
        "обработки информации регистратора параметров (РП) при расследовании аварии крана</H1>");
    EXPECT_EQ(lines[11], "<H2 align=\"left\"><U>1. Информация о месте и характере аварии "
                         "(несчасного случая)</H2></U>");
    EXPECT_TRUE(
        Has(lines, "2.1. Тип и индекс крана . . . . . . . . . . . . . . . <B>КС-45717</B><BR>"));
    EXPECT_TRUE(
        Has(lines, "3.2. Заводской номер РП &nbsp;. . . . . . . . . . . . <B>1234</B><BR>"));
    EXPECT_TRUE(Has(lines, "4.9. Распределение времени работы механизмов крана в зависимости от "
                           "нагрузки, моточасы:<BR>"));
    EXPECT_TRUE(Has(lines, "5.2. Коэф. распределения нагрузок крана (Kp) . . . . . . . . . . . . "
                           "<B>0,25</B><BR>"));
    EXPECT_TRUE(Has(lines, "5.7. Параметры работы механизмов:<BR>"));
    EXPECT_TRUE(Has(lines, "6.1. Сведения о регистрируемых циклах работы крана:<BR>"));
    EXPECT_TRUE(Has(lines, "6.2. Сведения о срабатываниях ограничителя грузоподъемности:<BR>"));
    EXPECT_TRUE(
        Has(lines, SectionHeading("7", "Сведения о специалисте по обработке информации РП")));
    // The signature line of the specialist must be the last text before the closing tags.
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Подпись:" + Underscores(71) + "<BR>", "</P>",
                                              "</BODY>", "</HTML>"}));
    ExpectNoConclusion(lines);
}

} // namespace
} // namespace kovl
