#pragma once
// Small helpers for reading generated documents in tests.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl::testing_reports {

// A context over hand-built results and a zeroed image, owned together.
struct ContextFixture {
    Results results;
    std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
    ReportContext Context() const {
        return ReportContext{results, *image, SpecialistInfo{}, "KOVL", LocaleFormat{}, nullptr};
    }
};

inline std::size_t IndexOf(const ReportLines& lines, std::string_view line, std::size_t from = 0) {
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line);
    return static_cast<std::size_t>(it - lines.begin());
}

inline bool Has(const ReportLines& lines, std::string_view line) {
    return IndexOf(lines, line) < lines.size();
}

inline std::size_t CountStartingWith(const ReportLines& lines, std::string_view prefix,
                                     std::size_t from = 0, std::size_t to = SIZE_MAX) {
    std::size_t count = 0;
    for (std::size_t i = from; i < lines.size() && i < to; ++i)
        count += lines[i].starts_with(prefix) ? 1 : 0;
    return count;
}

// The data rows of the table starting at or after `from`: the cell lines after each
// "</TR><TR>" up to the next row or the table's end.
inline std::vector<std::vector<std::string>> TableRows(const ReportLines& lines, std::size_t from) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with("</TR></TABLE>"))
            break;
        if (lines[i] == "</TR><TR>")
            rows.emplace_back();
        else if (!rows.empty())
            rows.back().emplace_back(lines[i]);
    }
    return rows;
}

} // namespace kovl::testing_reports
