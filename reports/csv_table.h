#pragma once
// A table as a spreadsheet file: UTF-8 with a byte-order mark, fields separated by ";" and rows
// ended by CR LF, so a Russian spreadsheet opens it as is (its list separator is ";", its
// decimal separator the comma the cells already carry). Cells are texts formatted as the window
// shows them; a cell holding ";", a quote or a line break is quoted, its quotes doubled.

#include <string>
#include <string_view>
#include <vector>

namespace kovl {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// One cell, quoted where needed.
std::string CsvCell(std::string_view text);
// The whole file: the mark, the header row, then every row.
std::string CsvText(const CsvTable& table);

} // namespace kovl
