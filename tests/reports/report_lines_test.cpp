#include "reports/report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/report_fragments.h"

namespace kovl {
namespace {

TEST(ReportLines, LineFromPieces) {
    ReportLines lines;
    const std::string caption = "a<b>&\"c'";
    lines.AppendLine(kTd2, std::size_t{2400}, "</TD>");
    lines.AppendLine("<TD>", Escaped{caption}, "|", Escaped{"Кран №5"}, "</TD>");
    lines.AppendLine(-7, std::string("x"), Escaped{""});
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], std::string(kTd2) + "2400</TD>");
    EXPECT_EQ(lines[1], "<TD>" + HtmlEscape(caption) + "|Кран №5</TD>");
    EXPECT_EQ(lines[2], "-7x");
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              (std::vector<std::string>{std::string(kTd2) + "2400</TD>",
                                        "<TD>" + HtmlEscape(caption) + "|Кран №5</TD>", "-7x"}));
}

TEST(ReportLines, EmptyLinesAndGrowthKeepEveryLine) {
    ReportLines lines;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) { // well past the first buffer
        const std::string line = i % 3 == 0 ? std::string() : std::string(i % 50, 'x');
        lines.push_back(line);
        expected.push_back(line);
    }
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << i;
}

TEST(ReportLines, CopyMoveAndAppendFrom) {
    ReportLines lines = {"one", "", "three"};
    const ReportLines copy = lines;
    EXPECT_EQ(copy, lines);
    ReportLines moved = std::move(lines);
    EXPECT_EQ(moved, copy);
    lines.push_back("again"); // a moved-from document is empty and usable
    EXPECT_EQ(lines, (ReportLines{"again"}));
    ReportLines tail;
    tail.Append(copy, 1);
    EXPECT_EQ(tail, (ReportLines{"", "three"}));
    EXPECT_NE(tail, (ReportLines{"three"}));
    EXPECT_EQ(ReportBytes(copy), "one\r\n\r\nthree\r\n");
}

} // namespace
} // namespace kovl
