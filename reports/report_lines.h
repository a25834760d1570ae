#pragma once
// A document is built as an ordered list of lines, then written as Windows-1251 with CR LF.

#include <string>
#include <vector>

namespace kovl {

using ReportLines = std::vector<std::string>; // UTF-8 lines, one per output line

// The bytes of the document file: each line in Windows-1251 followed by CR LF, no byte-order mark.
std::string ReportBytes(const ReportLines& lines);

} // namespace kovl
