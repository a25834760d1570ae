#pragma once
// A reader of the spreadsheet files the programs write, as a spreadsheet reads them: a UTF-8
// byte-order mark, fields separated by ";", rows ended by CR LF, a quoted field holding ";",
// quotes (doubled) or line breaks. It is written apart from the writer so that a test that
// reads an export back does not share the writer's mistakes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovl::test {

using CsvRows = std::vector<std::vector<std::string>>;

// nullopt for a file that does not have the form: no mark, a bare LF or CR, an unclosed quote,
// text after a closing quote, or a last row without its CR LF.
inline std::optional<CsvRows> ReadCsv(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (!text.starts_with(kMark))
        return std::nullopt;
    text.remove_prefix(kMark.size());
    CsvRows rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < text.size() && text[i] != ';' && text[i] != '\r')
                return std::nullopt;
        }
        while (i < text.size() && text[i] != ';' && text[i] != '\r') {
            if (text[i] == '\n' || text[i] == '"')
                return std::nullopt;
            field += text[i++];
        }
        if (i >= text.size())
            return std::nullopt; // the last row has no line end
        if (text[i] == ';') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] != '\n')
            return std::nullopt;
        row.push_back(std::move(field));
        field.clear();
        rows.push_back(std::move(row));
        row.clear();
        i += 2;
    }
    return rows;
}

} // namespace kovl::test
