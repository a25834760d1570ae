#include "reports/document_head.h"

#include "reports/report_fragments.h"

namespace kovl {

void WriteDocumentHead(ReportLines& lines, const ReportContext& ctx, std::string_view title) {
    lines.emplace_back("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    lines.emplace_back("<HTML>");
    lines.emplace_back("<HEAD>");
    lines.push_back("<TITLE>" + HtmlEscape(title) + "</TITLE>");
    lines.emplace_back("<META http-equiv=Content-Language content=en-us>");
    lines.emplace_back(
        "<META http-equiv=Content-Type content=\"text/html; charset=windows-1251\">");
    lines.push_back("<META name=GENERATOR content=\"" + HtmlEscape(ctx.applicationTitle) + "\">");
    lines.emplace_back("</HEAD>");
    lines.emplace_back(
        "<BODY  style=\"font-size: 12pt; margin-left: 0; margin-top: 0; margin-bottom: 0\">");
}

void WriteDocumentTail(ReportLines& lines) {
    lines.emplace_back("</BODY>");
    lines.emplace_back("</HTML>");
}

} // namespace kovl
