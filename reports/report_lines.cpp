#include "reports/report_lines.h"

#include "model/cp1251.h"

namespace kovl {

std::string ReportBytes(const ReportLines& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += Utf8ToCp1251(line);
        out += "\r\n";
    }
    return out;
}

} // namespace kovl
