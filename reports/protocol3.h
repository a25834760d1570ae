#pragma once
// Protocol No 3: the recorder's data processed for the expert conclusion on the crane's
// industrial safety. The sections of protocol No 2, closed by the expert organisation's line.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

void WriteProtocol3(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit);

} // namespace kovl
