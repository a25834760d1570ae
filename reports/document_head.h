#pragma once
// The lines every document begins and ends with.

#include <string_view>

#include "reports/report_context.h"
#include "reports/report_lines.h"

namespace kovl {

// The nine head lines up to and including BODY; the title and the application title are
// escaped (the title carries texts read from the image).
void WriteDocumentHead(ReportLines& lines, const ReportContext& ctx, std::string_view title);

// "</BODY>", "</HTML>".
void WriteDocumentTail(ReportLines& lines);

} // namespace kovl
