#pragma once
// Protocol No 4: the recorder's data processed for the investigation of a crane accident. The
// accident comes first, then the sections of protocol No 2 numbered from 2; no conclusion.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

void WriteProtocol4(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit);

// Section 1: blank lines for the time, place and nature of the accident.
void WriteAccidentSection(ReportLines& lines);

} // namespace kovl
