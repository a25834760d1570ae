#include "reports/report_lines.h"

#include "model/cp1251.h"

namespace kovl {

std::string ReportBytes(const ReportLines& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& line : lines) {
        AppendUtf8AsCp1251(out, line);
        out += "\r\n";
    }
    return out;
}

} // namespace kovl
