#include "reports/journal.h"

#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

void WritePlanSection(ReportLines& lines, int rowLimit) {
    lines.push_back(SectionHeading("3", "План проверки регистратора параметров"));
    lines.emplace_back(kParagraphOpen);
    lines.emplace_back("3.1. Дата и время проведения проверки "
                       "_____________________________________________<BR>");
    lines.emplace_back("3.2. Суммарное число циклов работы крана в период проверки "
                       "_________________________<BR>");
    lines.emplace_back("3.3. Суммарная масса поднятых грузов в период проверки "
                       "_____________________________<BR>");
    lines.emplace_back("3.4. Дата и время считывания информации  "
                       "__________________________________________<BR>");
    lines.emplace_back("3.5. Сведения о циклах работы крана, проведенных в период проверки:<BR>");
    lines.emplace_back(kRuledTable);
    lines.emplace_back("<TR>");
    lines.push_back(std::string(kTh2) + "№</TH>");
    lines.push_back(std::string(kTh18) + "Дата и время</TH>");
    for (int k = 1; k <= 4; ++k)
        lines.push_back(std::string(kTh12) + "Лебедка №" + std::to_string(k) + "</TH>");
    lines.push_back(std::string(kTh12) + "Состояние</TH>");
    for (int i = 1; i <= rowLimit; ++i) {
        lines.emplace_back("</TR><TR>");
        lines.AppendLine(kTd2, i, "</TD>");
        lines.AppendLine(kTd18, "</TD>");
        for (int c = 0; c < 5; ++c)
            lines.AppendLine(kTd12, "</TD>");
    }
    lines.emplace_back("</TR></TABLE>");
    lines.emplace_back("</P>");
}

} // namespace

void WriteJournal(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                  int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    lines.push_back(std::string(kH1Open) + "ЖУРНАЛ<BR>");
    lines.emplace_back("проверки регистратора параметров (РП) работы крана после изготовления, "
                       "монтажа,");
    lines.push_back(
        std::string("ремонта, наладки и в процессе эксплуатации при подготовке Протокола №1") +
        kH1Close);
    WriteCraneIdentification(lines, ctx, "1");
    lines.emplace_back("</P>");
    WriteRecorderIdentification(lines, ctx, "2");
    lines.emplace_back("</P>");
    WritePlanSection(lines, rowLimit);
    WriteCheckConditions(lines, ctx, "4");
    WriteSpecialistSection(lines, ctx, "5");
    WriteDocumentTail(lines);
}

} // namespace kovl
