/*
 * Builds the whole table as one string in memory, passing header and data cells alike through the
 * same quoting.
 */
#include "reports/csv_table.h"

namespace kovl {

namespace {

// Separators go between cells only, so an empty cell still holds its place. Row lengths are not
// compared with the header.
void AppendRow(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += ';';
        text += CsvCell(cells[i]);
    }
    text += "\r\n";
}

} // namespace

std::string CsvCell(std::string_view text) {
    // A leading blank would be dropped by some spreadsheets unless quoted.
    const bool quoted = text.find_first_of(";\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return std::string(text);
    // For example, a;"b" becomes "a;""b""".
    std::string cell = "\"";
    for (const char c : text) {
        if (c == '"')
            cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

std::string CsvText(const CsvTable& table) {
    std::string text(kUtf8ByteOrderMark);
    AppendRow(text, table.header);
    for (const auto& row : table.rows)
        AppendRow(text, row);
    return text;
}

} // namespace kovl
