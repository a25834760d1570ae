/*
 * Lays out a mostly blank form to be filled in by hand while the recorder is checked. WriteJournal
 * fixes the order of the sections between the document head and the tail; identification,
 * conditions and specialist come from shared writers that take their number as text, while the
 * plan section in the middle is local and carries its number in its own wording.
 */
#include "reports/journal.h"

#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

// The "3" is part of each line here, so moving this section means editing these texts as well as
// the numbers WriteJournal passes to its neighbours.
void WritePlanSection(ReportLines& lines, int rowLimit) {
    WriteSectionOpening(lines, "3", "План проверки регистратора параметров");
    lines.AppendLine("3.1. Дата и время проведения проверки "
                     "_____________________________________________<BR>");
    lines.AppendLine("3.2. Суммарное число циклов работы крана в период проверки "
                     "_________________________<BR>");
    lines.AppendLine("3.3. Суммарная масса поднятых грузов в период проверки "
                     "_____________________________<BR>");
    lines.AppendLine("3.4. Дата и время считывания информации  "
                     "__________________________________________<BR>");
    lines.AppendLine("3.5. Сведения о циклах работы крана, проведенных в период проверки:<BR>");
    lines.AppendLine(kRuledTable);
    lines.AppendLine("<TR>");
    lines.AppendLine(kTh2, "№</TH>");
    lines.AppendLine(kTh18, "Дата и время</TH>");
    for (int k = 1; k <= 4; ++k)
        lines.AppendLine(kTh12, "Лебедка №", k, "</TH>");
    lines.AppendLine(kTh12, "Состояние</TH>");
    // No row closes itself: the "</TR></TABLE>" after the loop ends the last one, or the head row
    // when rowLimit is 0.
    for (int i = 1; i <= rowLimit; ++i) {
        lines.AppendLine(kRowBreak);
        lines.AppendLine(kTd2, i, kCellEnd);
        lines.AppendLine(kTd18, kCellEnd);
        // Five blank cells match the four winch columns and the state column of the head.
        for (int c = 0; c < 5; ++c)
            lines.AppendLine(kTd12, kCellEnd);
    }
    lines.AppendLine("</TR></TABLE>");
    lines.AppendLine("</P>");
}

} // namespace

void WriteJournal(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                  int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    lines.AppendLine(kH1Open, "ЖУРНАЛ<BR>");
    lines.AppendLine("проверки регистратора параметров (РП) работы крана после изготовления, "
                     "монтажа,");
    lines.AppendLine("ремонта, наладки и в процессе эксплуатации при подготовке Протокола №1",
                     kH1Close);
    WriteCraneIdentification(lines, ctx, "1");
    lines.AppendLine("</P>");
    WriteRecorderIdentification(lines, ctx, "2");
    lines.AppendLine("</P>");
    WritePlanSection(lines, rowLimit);
    WriteCheckConditions(lines, ctx, "4");
    WriteSpecialistSection(lines, ctx, "5");
    WriteDocumentTail(lines);
}

} // namespace kovl
