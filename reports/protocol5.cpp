/*
 * Writes the report on the crane's work over a chosen period, and holds the helpers that build it,
 * propose its row limit and store it. Interval texts come from the caller, while totals and cycles
 * come from ctx.period, which may be null; each function that reads it has a fallback, so the
 * document keeps its full layout. BuildProtocol5 sizes the buffer and then calls WriteProtocol5,
 * which prints the blocks in order between the shared head and tail.
 */
#include "reports/protocol5.h"

#include <cstddef>

#include "analysis/period_view.h"
#include "reports/document_head.h"
#include "reports/document_runner.h"
#include "reports/report_fragments.h"
#include "reports/report_kind.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

// These items carry no numbers, so the block has its own text instead of using the numbered
// identification sections of the other protocols.
void WriteIdentification(ReportLines& lines, const Results& r) {
    lines.AppendLine(kParagraphOpen);
    lines.AppendLine("     Тип и индекс крана . . . . . . . . . . . . . . . <B>", Escaped{r.eMarka},
                     "</B><BR>");
    lines.AppendLine("     Заводской номер крана &nbsp;. . . . . . . . . . . <B>",
                     Escaped{r.eNumber}, "</B><BR>");
    lines.AppendLine("     Тип и модификация РП . . . . . . . . . . . <B>", Escaped{r.eRegType},
                     "&nbsp;/&nbsp;", Escaped{r.lVersion}, "</B><BR>");
    lines.AppendLine("     Заводской номер РП &nbsp;. . . . . . . . . . . . . <B>",
                     Escaped{r.eRegNum}, "</B><BR>");
    lines.AppendLine("</P>");
}

// The field texts are printed as given, time before date, and are not compared with ctx.period;
// the caller must pass the interval that the period view was built for.
void WriteInterval(ReportLines& lines, const PeriodFieldTexts& t) {
    lines.AppendLine(kParagraphOpen);
    lines.AppendLine("     Информация о работе крана за период с <B>", Escaped{t.sTimePicker1}, " ",
                     Escaped{t.sDateEdit1}, "</B> по <B>", Escaped{t.sTimePicker2}, " ",
                     Escaped{t.sDateEdit2}, "</B><BR>");
    lines.AppendLine("</P>");
}

void WriteTotals(ReportLines& lines, const PeriodView* period) {
    // Stands in for a missing period, so all five lines are printed in either case. It is declared
    // at function level because `p` may refer to it until the end.
    const PeriodView empty;
    const PeriodView& p = period != nullptr ? *period : empty;
    lines.AppendLine(kParagraphOpen);
    lines.AppendLine("     Длительность периода . . . . . . . . . . . . . . . . . . . . . . . "
                     ". . . . . . . . . . . . <B>",
                     Escaped{p.deAllTime}, " часов</B><BR>");
    lines.AppendLine("     Наработка крана с грузом на крюке . . . . . . . . . . . . . . . . . "
                     ". . . . . . . .<B>",
                     Escaped{p.deSTime}, " часы</B><BR>");
    lines.AppendLine("     Суммарное число регистрируемых циклов работы крана . . . . . . . <B>",
                     Escaped{p.deAllCnt}, "</B><BR>");
    lines.AppendLine("     Количество срабатываний ограничителя грузоподъёмности . . . . . <B>",
                     Escaped{p.deStopCnt}, "</B><BR>");
    lines.AppendLine("     Суммарная нагрузка за период . . . . . . . . . . . . . . . . . . . "
                     ". . . . . . . . . . <B>",
                     Escaped{p.deSumNagruz}, " тонн</B><BR>");
    lines.AppendLine("</P>");
}

void WriteCycleTable(ReportLines& lines, const PeriodView* period, int rowLimit) {
    lines.AppendLine("<H2 align=\"center\"><B>Сведения о регистрируемых циклах работы "
                     "крана</B><BR>"); // left open, as the document always had it
    // Being named, the list lives through the call below, and both branches of the choice refer to
    // a list of rows.
    const std::vector<PeriodRow> none; // without a period view: the head row only
    WriteRecordTable(lines, period != nullptr ? period->lvLasts : none, rowLimit,
                     "</TR></TABLE><BR>");
}

// Takes only the specialist's fields from the shared code and puts its own unnumbered heading
// above them.
void WriteSpecialist(ReportLines& lines, const ReportContext& ctx) {
    lines.AppendLine(kH2Open, "Сведения о специалисте по обработке информации РП", kH2Close);
    lines.AppendLine(kParagraphOpen);
    WriteSpecialistFields(lines, ctx);
}

} // namespace

void WriteProtocol5(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit, const PeriodFieldTexts& interval) {
    WriteDocumentHead(lines, ctx, title);
    lines.AppendLine(kH1Open, "ПРОТОКОЛ №5<BR>");
    lines.AppendLine("Отчёт о работе крана", kH1Close);
    WriteIdentification(lines, ctx.results);
    WriteInterval(lines, interval);
    WriteTotals(lines, ctx.period);
    WriteCycleTable(lines, ctx.period, rowLimit);
    WriteSpecialist(lines, ctx);
    WriteDocumentTail(lines);
}

// The one source of this title: DocumentTitle, BuildProtocol5 and WriteProtocol5File all ask here,
// so the document head and the failure message cannot drift apart.
std::string Protocol5Title() {
    return {};
}

// Proposes the whole list: 37 cycles give "37", and no period gives "0".
std::string ProposedProtocol5RowLimit(const ReportContext& ctx) {
    return std::to_string(ctx.period != nullptr ? ctx.period->lvLasts.size() : 0);
}

ReportLines BuildProtocol5(const ReportContext& ctx, const PeriodFieldTexts& interval,
                           int rowLimit) {
    ReportLines lines;
    // Comes before the first line is written and uses the count of rows the table will visit, so a
    // low rowLimit also keeps the reservation small.
    ReserveForTableRows(
        lines, ctx.period != nullptr ? VisitedRowCount(ctx.period->lvLasts.size(), rowLimit) : 0);
    WriteProtocol5(lines, ctx, Protocol5Title(), rowLimit, interval);
    return lines;
}

// The name is fixed, so each protocol written to the same folder replaces the one before.
std::filesystem::path Protocol5FilePath(const std::filesystem::path& programFolder) {
    return programFolder / kTempReportFileName;
}

// For lines that are already built; going through WriteDocument gives the same one-step
// replacement and failure text as RunDocument.
Status WriteProtocol5File(const std::filesystem::path& programFolder, const ReportLines& lines) {
    return WriteDocument(Protocol5FilePath(programFolder), Protocol5Title(), lines);
}

} // namespace kovl
