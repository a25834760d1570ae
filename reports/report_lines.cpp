#include "reports/report_lines.h"

#include <algorithm>
#include <cstring>

#include "model/cp1251.h"

namespace kovl {

void ReportLines::Append(const ReportLines& other, std::size_t from) {
    for (std::size_t i = from; i < other.size(); ++i)
        push_back(other[i]);
}

void ReportLines::Put(const Escaped& piece) {
    const std::string_view text = piece.text;
    bool markup = false;
    for (const char c : text)
        markup |= c == '&' || c == '<' || c == '>' || c == '"';
    if (!markup) { // nearly always
        Put(text);
        return;
    }
    char* out = text_.get() + used_;
    for (const char c : text) {
        switch (c) {
        case '&':
            out = std::copy_n("&amp;", 5, out);
            break;
        case '<':
            out = std::copy_n("&lt;", 4, out);
            break;
        case '>':
            out = std::copy_n("&gt;", 4, out);
            break;
        case '"':
            out = std::copy_n("&quot;", 6, out);
            break;
        default:
            *out++ = c;
        }
    }
    used_ = static_cast<std::size_t>(out - text_.get());
}

void ReportLines::Grow(std::size_t extra) {
    constexpr std::size_t kFirstCapacity = 64 * 1024;
    const std::size_t capacity = std::max({kFirstCapacity, 2 * capacity_, used_ + extra});
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ != 0)
        std::memcpy(grown.get(), text_.get(), used_);
    text_ = std::move(grown);
    capacity_ = capacity;
}

std::string ReportBytes(const ReportLines& lines) {
    return Utf8ToCp1251(lines.Text());
}

} // namespace kovl
