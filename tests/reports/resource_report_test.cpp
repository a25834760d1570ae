/*
 * Checks the remaining-resource document, built from a generated sample image, against the texts
 * it is made of. For each test the fixture loads the image into a session and assesses it; Build
 * then hands the session's results, image and locale, with a chosen assessment, to BuildReport.
 * The tests find their place in the finished lines by section heading and compare what follows
 * with Protocol No 1 written from the same session, or with texts computed straight from the
 * assessment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/resource.h"
#include "analysis/resource_texts.h"
#include "analysis/session.h"
#include "model/cp1251.h"
#include "reports/protocol1.h"
#include "reports/report_kind.h"
#include "reports/resource_report.h"
#include "tests/reports/report_test_lines.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

using testing_reports::IndexOf;
using testing_reports::TableRows;

// IndexOf compares whole lines, so both headings must match the document's markup character for
// character, the order of the closing tags included.
constexpr const char* kCraneHeading =
    "<H2 align=\"left\"><U>1. Идентификационная информация крана</H2></U>";
constexpr const char* kFactsHeading = "<H2 align=\"left\"><U>3. Исходные данные</H2></U>";

class ResourceReport : public testing::Test {
  protected:
    // gtest's ASSERT macros cannot stand in a constructor, so after a failed load the failure is
    // recorded and the test body still runs.
    ResourceReport() {
        const auto image = NewSampleImage({2, false});
        EXPECT_TRUE(session_.LoadBytes(image->all(), false).ok());
        assessment_ = AssessSessionResource(session_);
    }
    // A null resource leaves the assessing to the report itself; the last test relies on that.
    ReportContext Context(const ResourceAssessment* resource) const {
        ReportContext ctx{session_.results(), session_.image(), {}, "KOVL",
                          session_.locale(),  nullptr};
        ctx.resource = resource;
        return ctx;
    }
    ReportLines Build(const ResourceAssessment* resource) const {
        return BuildReport(ReportKind::Resource, Context(resource),
                           ReportTitle(ReportKind::Resource, session_.results()), 10);
    }

    Session session_;
    ResourceAssessment assessment_;
};

TEST_F(ResourceReport, IsAMenuDocumentWithoutARowLimit) {
    const ReportKindInfo& info = ReportKindDetails(ReportKind::Resource);
    EXPECT_EQ(info.menuCaption, "Оценка остаточного ресурса");
    EXPECT_EQ(info.documentName, "ОЦЕНКА ОСТАТОЧНОГО РЕСУРСА");
    EXPECT_FALSE(AsksRowLimit(ReportKind::Resource));
    EXPECT_TRUE(AsksRowLimit(ReportKind::Protocol1));
    EXPECT_EQ(ReportTitle(ReportKind::Resource, session_.results()),
              "ОЦЕНКА ОСТАТОЧНОГО РЕСУРСА от " + session_.results().eDateCheck + "  РП №" +
                  session_.results().eRegNum);
}

TEST_F(ResourceReport, OpensWithTheHeadOfProtocolNo1InWindows1251) {
    const ReportLines lines = Build(&assessment_);
    ReportLines protocol;
    WriteProtocol1(protocol, Context(nullptr), "t", 10);
    // Sections 1 and 2 (crane and recorder identification) line for line.
    const std::size_t from = IndexOf(lines, kCraneHeading);
    const std::size_t to = IndexOf(lines, kFactsHeading);
    const std::size_t protocolFrom = IndexOf(protocol, kCraneHeading);
    // IndexOf returns size() for a line it does not find, so these three checks also stop the test
    // on a missing heading before the loop indexes by it.
    ASSERT_LT(from, to);
    ASSERT_LT(to, lines.size());
    ASSERT_LT(protocolFrom + (to - from), protocol.size());
    for (std::size_t i = 0; i < to - from; ++i)
        EXPECT_EQ(lines[from + i], protocol[protocolFrom + i]) << i;
    EXPECT_EQ(lines[IndexOf(protocol, "<H2 align=\"left\"><U>3. Информация долговременного "
                                      "хранения</H2></U>") -
                    protocolFrom + from],
              kFactsHeading);

    const std::string_view bytes = lines.Bytes();
    EXPECT_NE(bytes.find("charset=windows-1251"), std::string_view::npos);
    EXPECT_NE(bytes.find(Utf8ToCp1251("Лебёдка\u00A01")), std::string_view::npos);
    EXPECT_EQ(bytes.find("Лебёдка"), std::string_view::npos); // no UTF-8 left
    EXPECT_NE(bytes.find("\r\n"), std::string_view::npos);
}

TEST_F(ResourceReport, ListsTheNineElementsAndTheAssumption) {
    const ReportLines lines = Build(&assessment_);
    const ResourceFactTexts facts = ResourceFacts(assessment_, session_.locale());
    EXPECT_LT(IndexOf(lines, "3.2. Дата установки РП на кран . . . . . . . . . . . . . . . . <B>" +
                                 facts.installed + "</B><BR>"),
              lines.size());
    const auto rows = TableRows(lines, IndexOf(lines, kFactsHeading));
    ASSERT_EQ(rows.size(), kResourceElementCount);
    for (std::size_t e = 0; e < kResourceElementCount; ++e) {
        auto texts = ResourceRowTexts(assessment_.elements[e], session_.locale());
        ASSERT_EQ(rows[e].size(), texts.size());
        std::string name(kResourceElementNames[e]);
        if (const std::size_t blank = name.find(' '); blank != std::string::npos)
            name.replace(blank, 1, "\u00A0"); // kept on one line
        // The name is checked against kResourceElementNames instead of texts[0], which is why the
        // loop over the texts starts at 1.
        EXPECT_EQ(rows[e][0], "<TD align=\"center\">&nbsp;" + name + "</TD>");
        for (std::size_t c = 1; c < texts.size(); ++c)
            EXPECT_EQ(rows[e][c], "<TD align=\"center\">&nbsp;" + texts[c] + "</TD>");
    }
    EXPECT_EQ(rows[3].back(), "<TD align=\"center\">&nbsp;нет данных</TD>"); // winch 3
    bool noted = false;
    for (const std::string_view line : lines)
        noted = noted || line.find(kResourceAssumptionText) != std::string_view::npos;
    EXPECT_TRUE(noted);
}

TEST_F(ResourceReport, WithoutAnAssessmentTheImageIsAssessed) {
    EXPECT_EQ(Build(nullptr), Build(&assessment_));
    // Equality alone would also hold for a report that ignored its argument; a changed state has
    // to show up in the document.
    ResourceAssessment other = assessment_;
    other.elements[0].state = "иначе";
    EXPECT_NE(Build(&other), Build(&assessment_));
}

} // namespace
} // namespace kovl
