#pragma once
// The journal: the inspector's sheet for protocol No 1, a blank numbered table of cycles.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

void WriteJournal(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                  int rowLimit);

} // namespace kovl
