// Page boundaries of a laid-out strip: never through a line or a table row, in the middle of
// the gap between two rows, and still moving on when one span is taller than a page.

#include <gtest/gtest.h>

#include <vector>

#include "reports/page_cuts.h"

using kovl::KeepTogether;
using kovl::PageCuts;

namespace {

struct Case {
    const char* name;
    double height;
    double pageHeight;
    std::vector<KeepTogether> spans;
    std::vector<double> cuts;
};

class PageCutsTest : public ::testing::TestWithParam<Case> {};

TEST_P(PageCutsTest, CutsWhereExpected) {
    const Case& c = GetParam();
    EXPECT_EQ(PageCuts(c.height, c.pageHeight, c.spans), c.cuts);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, PageCutsTest,
    ::testing::Values(
        Case{"fits_one_page", 80, 100, {{0, 10}, {10, 20}}, {0, 80}},
        Case{"empty_strip_is_one_page", 0, 100, {}, {0, 0}},
        // Lines that touch: the cut goes on the boundary before the line that does not fit;
        // the last page's cut sits in the middle of the gap after its last line, within reach.
        Case{"touching_lines",
             250,
             100,
             {{0, 30}, {30, 60}, {60, 90}, {90, 120}, {120, 200}},
             {0, 90, 120, 220, 250}},
        // Rows 0-40 and 44-96 with a gap of 4 around 96..100: the row over the limit moves on,
        // the cut lies in the middle of the gap before it.
        Case{"row_moves_to_next_page", 150, 100, {{0, 40}, {44, 96}, {100, 140}}, {0, 98, 150}},
        // Overlapping spans (a row and its lines) count as one.
        Case{"row_holds_its_lines",
             150,
             100,
             {{0, 50}, {55, 130}, {55, 70}, {70, 90}},
             {0, 52.5, 150}},
        // A gap that runs past the page's end: cut at the page's end.
        Case{"gap_past_the_end", 220, 100, {{0, 20}, {180, 200}}, {0, 100, 200, 220}},
        // A span taller than a page is cut where each page ends.
        Case{"span_taller_than_a_page", 260, 100, {{0, 260}}, {0, 100, 200, 260}},
        Case{"tall_span_after_a_line", 260, 100, {{0, 10}, {10, 260}}, {0, 10, 110, 210, 260}},
        // Spans given out of order and empty spans change nothing.
        Case{"unordered_and_empty_spans",
             150,
             100,
             {{100, 140}, {5, 5}, {0, 40}, {44, 96}},
             {0, 98, 150}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Every page of a long table of rows with gaps: no cut inside a row, no page over its height,
// pages in order and covering the whole strip.
TEST(PageCuts, LongTableNeverCutsARow) {
    std::vector<KeepTogether> rows;
    double y = 0;
    for (int row = 0; row < 500; ++row) {
        const double height = 11 + (row % 7) * 3; // some rows wrap to more lines
        rows.push_back({y + 1, y + 1 + height});
        y += height + 2;
    }
    const std::vector<double> cuts = PageCuts(y, 250, rows);
    ASSERT_GE(cuts.size(), 3u);
    EXPECT_EQ(cuts.front(), 0);
    EXPECT_EQ(cuts.back(), y);
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        EXPECT_GT(cuts[i], cuts[i - 1]);
        EXPECT_LE(cuts[i] - cuts[i - 1], 250);
        for (const KeepTogether& row : rows)
            EXPECT_FALSE(row.top < cuts[i] && cuts[i] < row.bottom) << "cut " << cuts[i];
    }
}

} // namespace
