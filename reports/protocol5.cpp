#include "reports/protocol5.h"

#include <cstddef>

#include "analysis/period_view.h"
#include "model/atomic_file.h"
#include "reports/document_head.h"
#include "reports/report_fragments.h"
#include "reports/report_kind.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

void WriteIdentification(ReportLines& lines, const Results& r) {
    lines.emplace_back(kParagraphOpen);
    lines.push_back(LabelledValue("     Тип и индекс крана . . . . . . . . . . . . . . . <B>",
                                  r.eMarka, "</B><BR>"));
    lines.push_back(LabelledValue("     Заводской номер крана &nbsp;. . . . . . . . . . . <B>",
                                  r.eNumber, "</B><BR>"));
    lines.push_back(LabelledValue("     Тип и модификация РП . . . . . . . . . . . <B>", r.eRegType,
                                  "&nbsp;/&nbsp;" + HtmlEscape(r.lVersion) + "</B><BR>"));
    lines.push_back(LabelledValue("     Заводской номер РП &nbsp;. . . . . . . . . . . . . <B>",
                                  r.eRegNum, "</B><BR>"));
    lines.emplace_back("</P>");
}

void WriteInterval(ReportLines& lines, const PeriodFieldTexts& t) {
    lines.emplace_back(kParagraphOpen);
    lines.push_back("     Информация о работе крана за период с <B>" + HtmlEscape(t.sTimePicker1) +
                    " " + HtmlEscape(t.sDateEdit1) + "</B> по <B>" + HtmlEscape(t.sTimePicker2) +
                    " " + HtmlEscape(t.sDateEdit2) + "</B><BR>");
    lines.emplace_back("</P>");
}

void WriteTotals(ReportLines& lines, const PeriodView* period) {
    const PeriodView empty;
    const PeriodView& p = period != nullptr ? *period : empty;
    lines.emplace_back(kParagraphOpen);
    lines.push_back(
        LabelledValue("     Длительность периода . . . . . . . . . . . . . . . . . . . . . . . "
                      ". . . . . . . . . . . . <B>",
                      p.deAllTime, " часов</B><BR>"));
    lines.push_back(
        LabelledValue("     Наработка крана с грузом на крюке . . . . . . . . . . . . . . . . . "
                      ". . . . . . . .<B>",
                      p.deSTime, " часы</B><BR>"));
    lines.push_back(
        LabelledValue("     Суммарное число регистрируемых циклов работы крана . . . . . . . <B>",
                      p.deAllCnt, "</B><BR>"));
    lines.push_back(
        LabelledValue("     Количество срабатываний ограничителя грузоподъёмности . . . . . <B>",
                      p.deStopCnt, "</B><BR>"));
    lines.push_back(
        LabelledValue("     Суммарная нагрузка за период . . . . . . . . . . . . . . . . . . . "
                      ". . . . . . . . . . <B>",
                      p.deSumNagruz, " тонн</B><BR>"));
    lines.emplace_back("</P>");
}

void WriteCycleTable(ReportLines& lines, const PeriodView* period, int rowLimit) {
    lines.emplace_back("<H2 align=\"center\"><B>Сведения о регистрируемых циклах работы "
                       "крана</B><BR>"); // left open, as the document always had it
    WriteRecordTableHead(lines, false);
    if (period != nullptr) {
        const std::size_t count = VisitedRowCount(period->lvLasts.size(), rowLimit);
        for (std::size_t i = 0; i < count; ++i) {
            const PeriodRow& row = period->lvLasts[i];
            if (row.caption.empty())
                continue;
            lines.emplace_back("</TR><TR>");
            lines.AppendLine(kTd2, i + 1, "</TD>");
            lines.AppendLine(kTd17, Escaped{row.caption}, "</TD>");
            for (const std::string& cell : row.cells) // winches 1..4, crane
                lines.AppendLine(kTd8, Escaped{cell}, "</TD>");
            lines.AppendLine(kTd17, Escaped{row.state}, "</TD>");
        }
    }
    lines.emplace_back("</TR></TABLE><BR>");
}

void WriteSpecialist(ReportLines& lines, const ReportContext& ctx) {
    lines.push_back(std::string(kH2Open) + "Сведения о специалисте по обработке информации РП" +
                    kH2Close);
    lines.emplace_back(kParagraphOpen);
    // The same lines as the numbered section, without its heading and paragraph opening.
    ReportLines section;
    WriteSpecialistSection(section, ctx, "");
    constexpr std::size_t kSectionOpening = 2;
    if (section.size() > kSectionOpening)
        lines.Append(section, kSectionOpening);
}

} // namespace

void WriteProtocol5(ReportLines& lines, const ReportContext& ctx, std::string_view title,
                    int rowLimit, const PeriodFieldTexts& interval) {
    WriteDocumentHead(lines, ctx, title);
    lines.push_back(std::string(kH1Open) + "ПРОТОКОЛ №5<BR>");
    lines.push_back(std::string("Отчёт о работе крана") + kH1Close);
    WriteIdentification(lines, ctx.results);
    WriteInterval(lines, interval);
    WriteTotals(lines, ctx.period);
    WriteCycleTable(lines, ctx.period, rowLimit);
    WriteSpecialist(lines, ctx);
    WriteDocumentTail(lines);
}

std::string Protocol5Title() {
    return {};
}

std::string ProposedProtocol5RowLimit(const ReportContext& ctx) {
    return std::to_string(ctx.period != nullptr ? ctx.period->lvLasts.size() : 0);
}

ReportLines BuildProtocol5(const ReportContext& ctx, const PeriodFieldTexts& interval,
                           int rowLimit) {
    ReportLines lines;
    ReserveForTableRows(
        lines, ctx.period != nullptr ? VisitedRowCount(ctx.period->lvLasts.size(), rowLimit) : 0);
    WriteProtocol5(lines, ctx, Protocol5Title(), rowLimit, interval);
    return lines;
}

std::filesystem::path Protocol5FilePath(const std::filesystem::path& programFolder) {
    return programFolder / kTempReportFileName;
}

Status WriteProtocol5File(const std::filesystem::path& programFolder, const ReportLines& lines) {
    const std::string bytes = ReportBytes(lines);
    const Status written = WriteFileAtomically(
        Protocol5FilePath(programFolder),
        ConstBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!written)
        return Failure{written.kind(),
                       "Ошибка формирования:\n " + Protocol5Title() + "\n" + written.message()};
    return Success();
}

} // namespace kovl
