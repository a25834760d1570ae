#pragma once
// Protocol No 1: the check of the recorder, registered values beside blanks for observed ones.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

void WriteProtocol1(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit);

// Section n: the last cycles with the registered load of each winch, then the limiter trips.
void WriteProtocol1Operational(ReportLines& lines, const ReportContext& ctx, std::string_view n,
                               int rowLimit);

} // namespace kovl
