#include "reports/report_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/cp1251.h"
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

// The document's bytes as the one converter makes them from the UTF-8 lines.
std::string ConvertedLine(std::string_view utf8) {
    return Utf8ToCp1251(utf8) + "\r\n";
}

TEST(ReportLinesBytes, PiecesAreConvertedAsTheyAreCopied) {
    struct Case {
        std::string_view name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"ascii", "<TD>70%</TD>"},
        {"cyrillic", "Реж1 Стоп(Л1;)"},
        {"three-byte", "Лебедка №2"},
        {"group separators", "1\u202F000 2\u2007000 3\u00A0000"},
        {"no byte of its own", "a\u4E2Db😀c"},
        {"malformed", std::string("a\xD0") + "b\xE2\x84" + "c\xFF\x80 \xC0\xAF"},
        {"cut short", "end\xD0"},
        {"long ascii", std::string(37, 'x') + "т" + std::string(9, 'y')},
        {"markup kept as it is", "<B>&amp;\"</B>"},
        {"markup inside long plain runs", "abcdefgh\"ijklmnop&qrstuvwx<yz0123456>789abcdefg"},
    };
    for (const Case& c : cases) {
        ReportLines lines;
        lines.AppendLine(c.text);
        EXPECT_EQ(lines.Bytes(), ConvertedLine(c.text)) << c.name;
        ReportLines escaped;
        escaped.AppendLine(Escaped{c.text});
        EXPECT_EQ(escaped.Bytes(), ConvertedLine(HtmlEscape(c.text))) << c.name;
    }
}

TEST(ReportLinesBytes, RandomTextsGiveTheConvertersBytes) {
    // Bytes from every class (ASCII, markup, lead and continuation bytes, invalid ones) in runs
    // long and short, so the word-sized copies, the two-byte table and the converter all meet.
    std::mt19937 random(20240601);
    const std::string alphabet =
        std::string("az09 <>&\"") + "\xD0\xD1\xC2\xE2\x84\x96\x80\xBF\xF0" + "\x9F\x98\x80\xFF\xC0";
    const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789 .,:;/%()";
    for (int round = 0; round < 4000; ++round) {
        // Every other text mostly plain, so that whole words of it go the fast way.
        std::string text(random() % 40, ' ');
        for (char& c : text) {
            const bool fromPlain = round % 2 == 1 && random() % 16 != 0;
            c = fromPlain ? plain[random() % plain.size()] : alphabet[random() % alphabet.size()];
        }
        ReportLines lines;
        lines.AppendLine(text, Escaped{text}, 42, Repeated{'_', 3});
        // Each piece is converted on its own: a broken character at the end of one never takes
        // bytes of the next.
        ASSERT_EQ(lines.Bytes(), Utf8ToCp1251(text) + Utf8ToCp1251(HtmlEscape(text)) + "42___\r\n")
            << "round " << round;
    }
}

TEST(ReportLinesBytes, LinesReadBackInUtf8AsTheFileHoldsThem) {
    ReportLines lines;
    lines.AppendLine(kTd8, Escaped{"Реж<1>"}, kCellEnd);
    lines.AppendLine("1\u202F000 ", Repeated{'_', 4}, " 😀");
    EXPECT_EQ(lines[0], "<TD width=\"8%\" align=\"center\">&nbsp;Реж&lt;1&gt;</TD>");
    const std::string first(lines[0]);
    // A character without a byte of its own reads back as the file has it.
    EXPECT_EQ(lines[1], "1\u00A0000 ____ ?");
    lines.AppendLine("Кран");
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines.back(), "Кран");
    EXPECT_EQ(lines.size(), 3U);
    ReportLines copy;
    copy = lines;
    copy.AppendLine("№");
    EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()),
              (std::vector<std::string>{first, "1\u00A0000 ____ ?", "Кран", "№"}));
    EXPECT_EQ(copy.Bytes().substr(lines.Bytes().size()), "\xB9\r\n");
}

TEST(ReportLinesBytes, AppendFromCopiesTheBytesOfTheLines) {
    const ReportLines source = {"Раз", "", "три & <четыре>"};
    ReportLines target = {"ноль"};
    target.Append(source, 1);
    EXPECT_EQ(target, (ReportLines{"ноль", "", "три & <четыре>"}));
    EXPECT_EQ(target.Bytes(), ConvertedLine("ноль") + "\r\n" + ConvertedLine("три & <четыре>"));
    target.Append(source, 3); // nothing from the end on
    EXPECT_EQ(target.size(), 3U);
}

} // namespace
} // namespace kovl
