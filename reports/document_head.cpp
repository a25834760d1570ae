/*
 * Writes the fixed HTML frame of a document. The head leaves HTML and BODY open and the tail
 * closes them, so what the caller appends between the two calls becomes the body.
 */
#include "reports/document_head.h"

namespace kovl {

void WriteDocumentHead(ReportLines& lines, const ReportContext& ctx, std::string_view title) {
    lines.AppendLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    lines.AppendLine("<HTML>");
    lines.AppendLine("<HEAD>");
    lines.AppendLine("<TITLE>", Escaped{title}, "</TITLE>");
    lines.AppendLine("<META http-equiv=Content-Language content=en-us>");
    // Browsers decode the document by this line, so its bytes must be written in Windows-1251.
    lines.AppendLine("<META http-equiv=Content-Type content=\"text/html; charset=windows-1251\">");
    lines.AppendLine("<META name=GENERATOR content=\"", Escaped{ctx.applicationTitle}, "\">");
    lines.AppendLine("</HEAD>");
    lines.AppendLine(
        "<BODY  style=\"font-size: 12pt; margin-left: 0; margin-top: 0; margin-bottom: 0\">");
}

void WriteDocumentTail(ReportLines& lines) {
    lines.AppendLine("</BODY>");
    lines.AppendLine("</HTML>");
}

} // namespace kovl
