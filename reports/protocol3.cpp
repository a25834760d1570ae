/*
 * Assembles the expert examination protocol from the same numbered sections as protocol No 2. Only
 * the heading and the ending are its own, so a change in a shared section shows in both documents.
 */
#include "reports/protocol3.h"

#include "reports/document_head.h"
#include "reports/protocol2_sections.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {

void WriteProtocol3(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    lines.AppendLine(kH1Open, "ПРОТОКОЛ<BR>");
    lines.AppendLine("обработки информации регистратора параметров (РП) при составлении "
                     "заключения экспертизы");
    lines.AppendLine("промышленной безопасности крана", kH1Close);
    WriteCraneIdentification(lines, ctx, "1");
    WriteRecorderIdentification(lines, ctx, "2");
    WriteLongTermSection(lines, ctx, "3");
    WriteComputedParameters(lines, ctx, "4");
    WriteOperationalSection(lines, ctx, "5", rowLimit);
    WriteSpecialistSection(lines, ctx, "6");
    // Stands where protocol No 2 calls WriteConclusionBlock: one unnumbered paragraph, opened and
    // closed here, just before the document tail.
    lines.AppendLine(kParagraphOpen);
    lines.AppendLine("<BR>От экспертной организации</P>");
    WriteDocumentTail(lines);
}

} // namespace kovl
