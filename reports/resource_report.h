#pragma once
// "Оценка остаточного ресурса": the passport head of protocol No 1, the facts the assessment
// stands on, the table of the nine elements and the note on the assumed unrecorded use.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

// Prints ctx.resource, or, without one, the assessment of ctx.image as it stands.
void WriteResourceReport(ReportLines& lines, const ReportContext& ctx, std::string_view title);

} // namespace kovl
