#pragma once
// Where a long laid-out document is cut into pages. The document is laid out once as one tall
// strip; a cut may fall between two text lines or between two table rows, never through a line
// or a row, so no row of a protocol's table is split across a page break.

#include <vector>

namespace kovl {

// A stretch of the strip that must stay on one page: a text line or a table row, from `top`
// to `bottom` (top < bottom). Spans may overlap (a row holds lines) and touch.
struct KeepTogether {
    double top = 0;
    double bottom = 0;
};

// The page boundaries of a strip `height` tall on pages `pageHeight` tall: the first is 0, the
// last is `height`, and page i shows [cuts[i], cuts[i + 1]). Each cut lies in a gap between
// spans, in its middle where the page has room for that (the border between two table rows
// lies there). A span taller than a page is cut where the page ends: nothing else can be done
// with it. An empty strip is one page.
std::vector<double> PageCuts(double height, double pageHeight, std::vector<KeepTogether> spans);

} // namespace kovl
