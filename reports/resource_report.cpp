/*
 * Writes the resource assessment document by appending to the lines it is given, so the order of
 * the calls is the order on the page. WriteResourceReport chooses the assessment, then runs the
 * section writers: shared ones print sections 1, 2 and 5, the two local ones print 3 and 4. The
 * local writers get their figures as texts made for the context's locale and escape them while
 * appending.
 */
#include "reports/resource_report.h"

#include <optional>

#include "analysis/resource.h"
#include "analysis/resource_texts.h"
#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

void WriteFacts(ReportLines& lines, const ResourceAssessment& a, const LocaleFormat& locale) {
    const ResourceFactTexts facts = ResourceFacts(a, locale);
    WriteSectionOpening(lines, "3", "Исходные данные");
    lines.AppendLine("3.1. Дата и время считывания информации (РП) . . . . . . . <B>",
                     Escaped{facts.dateOfReading}, "</B><BR>");
    lines.AppendLine("3.2. Дата установки РП на кран . . . . . . . . . . . . . . . . <B>",
                     Escaped{facts.installed}, "</B><BR>");
    lines.AppendLine("3.3. Дата ввода крана в эксплуатацию . . . . . . . . . . . . <B>",
                     Escaped{facts.commissioned}, "</B><BR>");
    // The unit is fixed here and follows whatever text ResourceFacts gives, so that text must come
    // without one.
    lines.AppendLine("3.4. Период регистрации . . . . . . . . . . . . . . . . . . . . <B>",
                     Escaped{facts.recordedYears}, " лет</B><BR>");
    lines.AppendLine("3.5. Период работы до установки РП . . . . . . . . . . . . . <B>",
                     Escaped{facts.unrecordedYears}, " лет</B><BR>");
    lines.AppendLine("3.6. Нормативный срок службы крана (по данным РП) . . . <B>",
                     Escaped{facts.serviceLife}, " лет</B><BR>");
    // Closes the paragraph that WriteSectionOpening opened.
    lines.AppendLine("</P>");
}

void WriteElements(ReportLines& lines, const ResourceAssessment& a, const LocaleFormat& locale) {
    WriteSectionOpening(lines, "4", "Использование расчётного ресурса");
    lines.AppendLine(kRuledTable);
    lines.AppendLine("<TR>");
    // Captions are appended unescaped: a markup character in one would reach the page as markup.
    for (const std::string_view caption : kResourceColumnCaptions)
        lines.AppendLine("<TH align=\"center\">", caption, "</TH>");
    for (const ResourceElement& element : a.elements) {
        // The caption row is still open at the first pass, so the break goes before an element's
        // cells; the last row is closed together with the table.
        lines.AppendLine(kRowBreak);
        // A copy, since the name cell is changed below. The replacement holds no ordinary blank,
        // so each pass leaves one fewer and the search from the front ends. It has to be the
        // character itself: the & of an entity would be escaped when the cell is appended.
        auto texts = ResourceRowTexts(element, locale);
        // "Механизм 1" on one line: the name's blank does not break.
        for (std::size_t at = texts[0].find(' '); at != std::string::npos; at = texts[0].find(' '))
            texts[0].replace(at, 1, "\u00A0");
        for (const std::string& text : texts)
            lines.AppendLine("<TD align=\"center\">&nbsp;", Escaped{text}, kCellEnd);
    }
    lines.AppendLine("</TR></TABLE>");
    lines.AppendLine("<BR>Примечание. ", kResourceAssumptionText, " ", kResourceComparisonText,
                     "<BR>");
    lines.AppendLine("</P>");
}

} // namespace

void WriteResourceReport(ReportLines& lines, const ReportContext& ctx, std::string_view title) {
    // Declared outside the branch because the reference below may point into it until the last
    // section is written. It is filled exactly when the context brings no assessment.
    std::optional<ResourceAssessment> own;
    if (!ctx.resource)
        own = AssessImageResource(ctx.image);
    const ResourceAssessment& assessment = ctx.resource ? *ctx.resource : *own;

    WriteDocumentHead(lines, ctx, title);
    lines.AppendLine(kH1Open, "ОЦЕНКА<BR>");
    lines.AppendLine("остаточного расчётного ресурса крана и его механизмов", kH1Close);
    lines.AppendLine(
        "Организация, проводившая оценку _____________________________________________<BR>");
    lines.AppendLine(
        "Дата проведения оценки ______________________________________________________<BR>");
    WriteCraneIdentification(lines, ctx, "1");
    WriteRecorderIdentification(lines, ctx, "2");
    // Numbers 3 and 4, and 3.1 to 3.6, are fixed inside these two writers; inserting a section
    // before them means changing the numbers there too.
    WriteFacts(lines, assessment, ctx.locale);
    WriteElements(lines, assessment, ctx.locale);
    WriteSpecialistSection(lines, ctx, "5");
    WriteConclusionBlock(lines);
    WriteDocumentTail(lines);
}

} // namespace kovl
