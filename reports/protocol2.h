#pragma once
// Protocol No 2: how efficiently the crane has been used in service.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

void WriteProtocol2(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit);

} // namespace kovl
