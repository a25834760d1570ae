/*
 * Checks the choices made before and while a report is built: the row limit read from typed text,
 * the window title, the proposed file name and the generator that each kind selects. The text
 * functions are compared with exact strings, while the generated documents are recognised by their
 * title, a heading found in them and their last line.
 */
#include <gtest/gtest.h>

#include "reports/report_kind.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;
using testing_reports::Has;

// The whole text must be one integer, with blanks around it allowed; anything else, overflow
// included, gives 10. Zero and negative numbers are valid and come back unchanged.
TEST(ParseRowLimit, IntegersOrTen) {
    struct Case {
        const char* text;
        int limit;
    };
    const Case cases[] = {
        {"25", 25},          {"0", 0},    {"-3", -3},  {" 7 ", 7}, {"+5", 5},
        {"abc", 10},         {"", 10},    {" ", 10},   {"5x", 10}, {"1.5", 10},
        {"99999999999", 10}, {"+-3", 10}, {"--3", 10}, {"-", 10},  {"0x10", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRowLimit(c.text), c.limit);
    }
}

TEST(ReportTitle, NameDateAndRecorderNumber) {
    Results r;
    r.eDateCheck = "05.03.2017  14:07";
    r.eRegNum = "1234";
    EXPECT_EQ(ReportTitle(ReportKind::Protocol1, r), "ПРОТОКОЛ №1 от 05.03.2017  14:07  РП №1234");
    EXPECT_EQ(ReportTitle(ReportKind::Journal, r), "ЖУРНАЛ от 05.03.2017  14:07  РП №1234");
    EXPECT_EQ(ReportTitle(ReportKind::Protocol4, r), "ПРОТОКОЛ №4 от 05.03.2017  14:07  РП №1234");

    r.lvLast.resize(3);
    EXPECT_EQ(ProposedRowLimit(r), "3");
}

// Dots, slashes, the other reserved characters and a tab each become one underscore, but a colon
// is dropped: "14:07" gives "1407" and "C:\temp" gives "C_temp". "../x/y" gives "___x_y", so no
// path step survives.
TEST(ProposedReportFileName, StaysInsideTheChosenFolder) {
    struct Case {
        const char* title;
        const char* name;
    };
    const Case cases[] = {
        {"ПРОТОКОЛ №1 от 05.03.2017  14:07  РП №1234", "ПРОТОКОЛ №1 от 05_03_2017  1407  РП №1234"},
        {"ЖУРНАЛ от   РП №", "ЖУРНАЛ от   РП №"}, // neither "." nor ":": unchanged
        {"РП №../x/y", "РП №___x_y"},
        {"..", "__"},
        {"a\\b<c>d|e?f*g\"h\ti", "a_b_c_d_e_f_g_h_i"},
        {"C:\\temp", "C_temp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ProposedReportFileName(c.title), c.name);
    }
}

TEST(BuildReport, KindPicksTheGenerator) {
    ContextFixture f;
    const ReportContext ctx = f.Context();
    struct Case {
        ReportKind kind;
        const char* heading;
    };
    const Case cases[] = {
        {ReportKind::Protocol1, " монтажа, ремонта, наладки и в процессе эксплуатации</H1>"},
        {ReportKind::Protocol2,
         "проверки эффективности использования крана в процессе эксплуатации</H1>"},
        {ReportKind::Protocol3, "промышленной безопасности крана</H1>"},
        {ReportKind::Protocol4,
         "обработки информации регистратора параметров (РП) при расследовании аварии крана</H1>"},
        {ReportKind::Journal, "<H1 align=\"center\">ЖУРНАЛ<BR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const ReportLines lines = BuildReport(c.kind, ctx, "T", 3);
        EXPECT_TRUE(Has(lines, "<TITLE>T</TITLE>"));
        EXPECT_TRUE(Has(lines, c.heading));
        EXPECT_EQ(lines.back(), "</HTML>");
    }
    // Looking a kind up must lead back to its own table entry.
    for (const ReportKindInfo& info : kReportKinds)
        EXPECT_EQ(ReportKindDetails(info.kind).documentName, info.documentName);
}

} // namespace
} // namespace kovl
