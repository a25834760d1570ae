#include "reports/protocol1.h"

#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

void WriteLongTermSection(ReportLines& lines, const Results& r) {
    lines.push_back(SectionHeading("3", "Информация долговременного хранения"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(LabelledValue(
        "3.1. Общая наработка крана в моточасах . . . . . . . . . . . . . . . . . <B>", r.eMoto,
        " ч</B><BR>"));
    lines.push_back(LabelledValue(
        "3.2. Суммарное время рабочих циклов . . . . . . . . . . . . . . . . . . . <B>", r.eTime,
        " ч</B><BR>"));
    lines.push_back(
        LabelledValue("3.3. Суммарное число циклов работы крана (РП) . . . . . . . . . . <B>",
                      r.eNcicl, "</B><BR>"));
    lines.emplace_back(
        "3.4. Суммарное число циклов работы крана (фактическое) . . _______________<BR>");
    lines.push_back(
        LabelledValue("3.5. Суммарная масса поднятых грузов (РП) . . . . . . . . . . . . . . <B>",
                      r.eMass, " т</B><BR>"));
    lines.emplace_back(
        "3.6. Суммарная масса поднятых грузов (фактическая) . . . . . . _______________<BR>");
    lines.push_back(
        LabelledValue("3.7. Дата и время считывания информации (РП) . . . . . . . . . . . <B>",
                      r.eDateCheck, "</B><BR>"));
    lines.emplace_back("3.8. Дата и время считывания информации (фактическое) . . . "
                       "__________________________<BR>");
    lines.push_back(LabelledValue(
        "3.9. Количество срабатываний ограничителя грузоподъемности . . <B>", r.eStop, "</B><BR>"));
    lines.emplace_back("</P>");
}

} // namespace

void WriteProtocol1(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    lines.push_back(std::string(kH1Open) + "ПРОТОКОЛ<BR>");
    lines.emplace_back("проверки регистратора параметров (РП) ограничителя грузоподъемности "
                       "после изготовления,");
    lines.push_back(std::string(" монтажа, ремонта, наладки и в процессе эксплуатации") + kH1Close);
    lines.emplace_back(
        "Организация, проводившая проверку ___________________________________________<BR>");
    lines.emplace_back(
        "Дата проведения проверки ____________________________________________________<BR>");
    lines.emplace_back(
        "Дата последней проверки _____________________________________________________<BR>");
    WriteCraneIdentification(lines, ctx, "1");
    WriteRecorderIdentification(lines, ctx, "2");
    WriteLongTermSection(lines, ctx.results);
    WriteProtocol1Operational(lines, ctx, "4", rowLimit);
    WriteCheckConditions(lines, ctx, "5");
    WriteSpecialistSection(lines, ctx, "6");
    WriteConclusionBlock(lines);
    WriteDocumentTail(lines);
}

} // namespace kovl
