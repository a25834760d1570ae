/*
 * Checks the journal, a form whose cycle table is printed blank for filling in by hand. Every test
 * renders the whole document through the Journal helper and then looks at its lines, either by
 * position or by searching for a known text. The row limit alone decides how many numbered rows
 * appear.
 */
#include <gtest/gtest.h>

#include "reports/journal.h"
#include "reports/report_fragments.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;
using testing_reports::Has;
using testing_reports::IndexOf;
using testing_reports::TableRows;

ReportLines Journal(int rowLimit) {
    ContextFixture f;
    f.results.lvLast.resize(2); // the journal never prints recorded cycles
    ReportLines lines;
    WriteJournal(lines, f.Context(), "ЖУРНАЛ", rowLimit);
    return lines;
}

// The caption of section 3.5 marks where to start, so that tables of earlier sections are not
// taken for the plan.
std::vector<std::vector<std::string>> PlanRows(const ReportLines& lines) {
    return TableRows(
        lines,
        IndexOf(lines, "3.5. Сведения о циклах работы крана, проведенных в период проверки:<BR>"));
}

TEST(Journal, RowLimitZeroGivesTheHeaderOnly) {
    const ReportLines lines = Journal(0);
    EXPECT_TRUE(PlanRows(lines).empty());
    EXPECT_TRUE(Has(lines, std::string(kTh18) + "Дата и время</TH>"));
    // A negative limit behaves like zero.
    EXPECT_TRUE(PlanRows(Journal(-2)).empty());
}

TEST(Journal, NumberedEmptyRows) {
    const ReportLines lines = Journal(3);
    const auto rows = PlanRows(lines);
    ASSERT_EQ(rows.size(), 3u);
    // Seven cells are expected per row: the number counted from 1, the blank date cell and five
    // more blank ones.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> expected = {std::string(kTd2) + std::to_string(i + 1) + "</TD>",
                                             std::string(kTd18) + "</TD>"};
        expected.insert(expected.end(), 5, std::string(kTd12) + "</TD>");
        EXPECT_EQ(rows[i], expected);
    }
}

TEST(Journal, Outline) {
    const ReportLines lines = Journal(1);
    // The common document head takes up indexes 0 to 8, so the journal's own text starts at 9.
    EXPECT_EQ(lines[9], "<H1 align=\"center\">ЖУРНАЛ<BR>");
    EXPECT_EQ(lines[11],
              "ремонта, наладки и в процессе эксплуатации при подготовке Протокола №1</H1>");
    // An extra paragraph close after each identification section.
    const std::size_t recorder =
        IndexOf(lines, std::string(kH2Open) +
                           "2. Идентификационная информация регистратора параметров" + kH2Close);
    // Stops the test if the heading was not found, before its index is used to read the lines in
    // front of it.
    ASSERT_LT(recorder, lines.size());
    EXPECT_EQ(lines[recorder - 1], "</P>");
    EXPECT_EQ(lines[recorder - 2], "</P>");
    EXPECT_TRUE(Has(lines, std::string(kH2Open) + "4. Условия проведения проверки" + kH2Close));
    EXPECT_TRUE(Has(lines, std::string(kH2Open) +
                               "5. Сведения о специалисте по обработке информации РП" + kH2Close));
    // No conclusion block.
    EXPECT_FALSE(Has(lines, "Заключение:" + std::string(68, '_') + "<BR>"));
    EXPECT_EQ(lines.back(), "</HTML>");
}

} // namespace
} // namespace kovl
