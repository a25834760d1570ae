/*
 * Builds small HTML pieces as strings: text with its markup characters replaced by entities, and a
 * numbered section heading.
 */
#include "reports/report_fragments.h"

namespace kovl {

std::string HtmlEscape(std::string_view text) {
    if (text.find_first_of("&<>\"") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // The source is read once and the output never rescanned, so the ampersand of a new entity is
    // not escaped again: R&D becomes R&amp;D.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SectionHeading(std::string_view n, std::string_view title) {
    std::string out = kH2Open;
    out += n;
    out += ". ";
    out += title;
    out += kH2Close;
    return out;
}

} // namespace kovl
