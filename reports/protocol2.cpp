/*
 * Assembles the efficiency protocol from section writers alone, adding only its heading. The calls
 * run in print order, and each number passed must follow from the one before, because the writers
 * print it unchecked.
 */
#include "reports/protocol2.h"

#include "reports/document_head.h"
#include "reports/protocol2_sections.h"
#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {

void WriteProtocol2(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit) {
    WriteDocumentHead(lines, ctx, title);
    lines.AppendLine(kH1Open, "ПРОТОКОЛ<BR>");
    lines.AppendLine("проверки эффективности использования крана в процессе эксплуатации",
                     kH1Close);
    WriteCraneIdentification(lines, ctx, "1");
    WriteRecorderIdentification(lines, ctx, "2");
    WriteLongTermSection(lines, ctx, "3");
    WriteComputedParameters(lines, ctx, "4");
    // Only the record lists depend on rowLimit; the totals and computed parameters are printed
    // whole.
    WriteOperationalSection(lines, ctx, "5", rowLimit);
    WriteSpecialistSection(lines, ctx, "6");
    WriteConclusionBlock(lines);
    WriteDocumentTail(lines);
}

} // namespace kovl
