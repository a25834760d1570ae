/*
 * Pins down the parts that report documents share: the opening and closing lines, the escaping of
 * text, the section headings, and the conversion of lines into file bytes. The expected values are
 * written out in full, so a changed attribute or blank shows up as a failure.
 */
#include <gtest/gtest.h>

#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "tests/reports/report_test_lines.h"

namespace kovl {
namespace {

using testing_reports::ContextFixture;

TEST(DocumentHead, NineLinesThenTheTail) {
    ContextFixture f;
    ReportContext ctx = f.Context();
    ctx.applicationTitle = "kovl \"x\"";
    ReportLines lines;
    WriteDocumentHead(lines, ctx, "ПРОТОКОЛ №1 от <A&B>");
    WriteDocumentTail(lines);
    const ReportLines expected = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
        "<HTML>",
        "<HEAD>",
        "<TITLE>ПРОТОКОЛ №1 от &lt;A&amp;B&gt;</TITLE>",
        "<META http-equiv=Content-Language content=en-us>",
        "<META http-equiv=Content-Type content=\"text/html; charset=windows-1251\">",
        "<META name=GENERATOR content=\"kovl &quot;x&quot;\">",
        "</HEAD>",
        "<BODY  style=\"font-size: 12pt; margin-left: 0; margin-top: 0; margin-bottom: 0\">",
        "</BODY>",
        "</HTML>",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ReportFragments, EscapingAndHeadings) {
    // An apostrophe stays as it is, while a double quote is escaped.
    EXPECT_EQ(HtmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    EXPECT_EQ(HtmlEscape("Кран №5"), "Кран №5");
    // The closing tags of a heading stand in this order.
    EXPECT_EQ(SectionHeading("2", "Условия проведения проверки"),
              "<H2 align=\"left\"><U>2. Условия проведения проверки</H2></U>");
}

TEST(ReportBytes, Windows1251WithCrLfAndNoByteOrderMark) {
    // The number sign becomes the single byte B9, and the empty line still yields its own CR LF.
    const std::string bytes = ReportBytes({"№1 Кран", "", "a"});
    // The literal is split after B9 because a hex escape takes in following hex digits, so the 1
    // would otherwise join it.
    const std::string expected = "\xB9"
                                 "1 \xCA\xF0\xE0\xED\r\n\r\na\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ReportBytes({}), "");
}

} // namespace
} // namespace kovl
