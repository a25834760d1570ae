/*
 * Writes the protocol that sets what the recorder registered beside blanks for what was actually
 * observed. WriteProtocol1 runs the section writers in print order between head and tail. The
 * long-term section is local and needs only the results, the operational one lives in its own
 * source, and the rest are shared with the other protocols.
 */
#include "reports/protocol1.h"

#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

// Local to this protocol and fixed as section 3; it differs from the WriteLongTermSection of
// protocols No 2 to 4, which takes its number as an argument and prints no blanks. Values from the
// results go through Escaped, while the markup around them is written as it is.
void WriteLongTermSection(ReportLines& lines, const Results& r) {
    WriteSectionOpening(lines, "3", "Информация долговременного хранения");
    lines.AppendLine("3.1. Общая наработка крана в моточасах . . . . . . . . . . . . . . . . . <B>",
                     Escaped{r.eMoto}, " ч</B><BR>");
    lines.AppendLine(
        "3.2. Суммарное время рабочих циклов . . . . . . . . . . . . . . . . . . . <B>",
        Escaped{r.eTime}, " ч</B><BR>");
    lines.AppendLine("3.3. Суммарное число циклов работы крана (РП) . . . . . . . . . . <B>",
                     Escaped{r.eNcicl}, "</B><BR>");
    // An underscore line follows the registered value it is compared with: 3.4 answers 3.3, 3.6
    // answers 3.5 and 3.8 answers 3.7.
    lines.AppendLine(
        "3.4. Суммарное число циклов работы крана (фактическое) . . _______________<BR>");
    lines.AppendLine("3.5. Суммарная масса поднятых грузов (РП) . . . . . . . . . . . . . . <B>",
                     Escaped{r.eMass}, " т</B><BR>");
    lines.AppendLine(
        "3.6. Суммарная масса поднятых грузов (фактическая) . . . . . . _______________<BR>");
    lines.AppendLine("3.7. Дата и время считывания информации (РП) . . . . . . . . . . . <B>",
                     Escaped{r.eDateCheck}, "</B><BR>");
    lines.AppendLine("3.8. Дата и время считывания информации (фактическое) . . . "
                     "__________________________<BR>");
    lines.AppendLine("3.9. Количество срабатываний ограничителя грузоподъемности . . <B>",
                     Escaped{r.eStop}, "</B><BR>");
    lines.AppendLine("</P>");
}

} // namespace

void WriteProtocol1(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    // The heading opened here runs over several lines until kH1Close, so a line added in between
    // becomes part of it.
    lines.AppendLine(kH1Open, "ПРОТОКОЛ<BR>");
    lines.AppendLine("проверки регистратора параметров (РП) ограничителя грузоподъемности "
                     "после изготовления,");
    lines.AppendLine(" монтажа, ремонта, наладки и в процессе эксплуатации", kH1Close);
    lines.AppendLine(
        "Организация, проводившая проверку ___________________________________________<BR>");
    lines.AppendLine(
        "Дата проведения проверки ____________________________________________________<BR>");
    lines.AppendLine(
        "Дата последней проверки _____________________________________________________<BR>");
    WriteCraneIdentification(lines, ctx, "1");
    WriteRecorderIdentification(lines, ctx, "2");
    WriteLongTermSection(lines, ctx.results);
    // The only section that grows with the data, hence the only one given rowLimit.
    WriteProtocol1Operational(lines, ctx, "4", rowLimit);
    WriteCheckConditions(lines, ctx, "5");
    WriteSpecialistSection(lines, ctx, "6");
    WriteConclusionBlock(lines);
    WriteDocumentTail(lines);
}

} // namespace kovl
