#include "reports/page_cuts.h"

#include <algorithm>

namespace kovl {
namespace {

// The spans merged where they overlap (touching spans stay apart: the line between them is
// a place to cut), sorted from the top.
std::vector<KeepTogether> Merged(std::vector<KeepTogether> spans) {
    std::erase_if(spans, [](const KeepTogether& span) { return !(span.top < span.bottom); });
    std::sort(spans.begin(), spans.end(),
              [](const KeepTogether& a, const KeepTogether& b) { return a.top < b.top; });
    std::vector<KeepTogether> merged;
    for (const KeepTogether& span : spans) {
        if (!merged.empty() && span.top < merged.back().bottom)
            merged.back().bottom = std::max(merged.back().bottom, span.bottom);
        else
            merged.push_back(span);
    }
    return merged;
}

} // namespace

std::vector<double> PageCuts(double height, double pageHeight, std::vector<KeepTogether> spans) {
    std::vector<double> cuts{0};
    if (!(pageHeight > 0) || !(height > 0)) {
        cuts.push_back(std::max(height, 0.0));
        return cuts;
    }
    const std::vector<KeepTogether> merged = Merged(std::move(spans));
    std::size_t next = 0; // the first merged span that ends below the current page's top
    double top = 0;
    while (height - top > pageHeight) {
        const double limit = top + pageHeight;
        while (next < merged.size() && merged[next].bottom <= top)
            ++next;
        // The spans that start on this page; the last of them decides where the page ends.
        std::size_t last = next;
        while (last < merged.size() && merged[last].top < limit)
            ++last;
        double cut = limit;
        if (last > next) {
            const KeepTogether& final = merged[last - 1];
            if (final.bottom <= limit) {
                // It fits: the gap after it runs to the next span (or the strip's end).
                const double gapEnd = last < merged.size() ? merged[last].top : height;
                cut = std::min((final.bottom + gapEnd) / 2, limit);
            } else if (final.top > top) {
                // It does not fit: it begins the next page, cut in the gap before it.
                const double gapStart = last - 1 > next ? merged[last - 2].bottom : top;
                cut = std::max(gapStart, top) + (final.top - std::max(gapStart, top)) / 2;
                if (!(cut > top))
                    cut = final.top;
            }
            // Otherwise the span began at the page's top and is taller than the page.
        }
        if (!(cut > top))
            cut = limit;
        cuts.push_back(cut);
        top = cut;
    }
    cuts.push_back(height);
    return cuts;
}

} // namespace kovl
