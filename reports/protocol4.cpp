/*
 * Assembles the accident investigation protocol: a form to be filled in by hand, followed by the
 * recorder's data from the shared section writers. Only the accident section and the heading are
 * written here; the order of the calls is the order on paper.
 */
#include "reports/protocol4.h"

#include "reports/document_head.h"
#include "reports/protocol2_sections.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {

// Fixed text alone, so it needs no context, and its number is part of the wording.
void WriteAccidentSection(ReportLines& lines) {
    // "несчасного" is the document's own spelling.
    WriteSectionOpening(lines, "1", "Информация о месте и характере аварии (несчасного случая)");
    lines.AppendLine(
        "1.1. Реальное время и дата события ________________________________________________<BR>");
    lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine("1.2. Место происшествия (предприятие, цех, участок) "
                     "_________________________________<BR>");
    lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine(
        "1.3. Характер аварии _____________________________________________________________<BR>");
    lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine("</P>");
}

void WriteProtocol4(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    lines.AppendLine(kH1Open, "ПРОТОКОЛ<BR>");
    lines.AppendLine(
        "обработки информации регистратора параметров (РП) при расследовании аварии крана",
        kH1Close);
    WriteAccidentSection(lines);
    // With the accident as section 1, each shared section stands one higher than in protocol No 2:
    // the cycle distribution printed there as 3.8 is 4.8 here.
    WriteCraneIdentification(lines, ctx, "2");
    WriteRecorderIdentification(lines, ctx, "3");
    WriteLongTermSection(lines, ctx, "4");
    WriteComputedParameters(lines, ctx, "5");
    WriteOperationalSection(lines, ctx, "6", rowLimit);
    WriteSpecialistSection(lines, ctx, "7");
    WriteDocumentTail(lines);
}

} // namespace kovl
