#include "reports/protocol2_sections.h"

#include <string>
#include <vector>

#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

constexpr const char* kTotalCell = "<TD width=\"15%\" colspan=\"2\" align=\"center\">&nbsp;";
constexpr const char* kParameterHead = "<TH width=\"20%\" align=\"center\">";
constexpr const char* kParameterCell = "<TD width=\"20%\" align=\"left\">&nbsp;";
constexpr const char* kUnitHead = "<TH width=\"15%\" align=\"center\">";
constexpr const char* kUnitCell = "<TD width=\"15%\" align=\"center\">&nbsp;";

std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out += a;
    out += b;
    out += c;
    return out;
}

// A cell of a text that comes from the window; a hand-made row may hold fewer values.
std::string TextCell(std::string_view open, const std::vector<std::string>& values, std::size_t i) {
    return Joined(open, i < values.size() ? HtmlEscape(values[i]) : std::string(), "</TD>");
}

std::string TextCell(std::string_view open, std::string_view text) {
    return Joined(open, HtmlEscape(text), "</TD>");
}

std::string NumberCell(std::size_t position) {
    return Joined(kTd2, std::to_string(position), "</TD>");
}

void WriteParameterTable(ReportLines& lines, const std::vector<CaptionedRow>& rows,
                         std::string_view unitCaption) {
    lines.emplace_back(kRuledTable);
    lines.emplace_back("<TR>");
    lines.push_back(Joined(kTh2, "№</TH>"));
    lines.push_back(Joined(kParameterHead, "Параметр</TH>"));
    for (int k = 1; k <= 4; ++k)
        lines.push_back(Joined(kUnitHead, unitCaption, std::to_string(k) + "</TH>"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lines.emplace_back("</TR><TR>");
        lines.push_back(NumberCell(i + 1));
        lines.push_back(TextCell(kParameterCell, rows[i].caption));
        for (const std::string& value : rows[i].values)
            lines.push_back(Joined(kUnitCell, "<B>", HtmlEscape(value) + "</B></TD>"));
    }
    lines.emplace_back("</TR></TABLE>");
    lines.emplace_back("</P>");
}

void WriteCycleTable(ReportLines& lines, const ReportContext& ctx, int rowLimit) {
    const Results& r = ctx.results;
    const bool mechanisms = r.mechanismMonitoring;
    WriteRecordTableHead(lines, mechanisms);
    const std::size_t count = VisitedRowCount(r.lvLast.size(), rowLimit);
    for (std::size_t i = 0; i < count; ++i) {
        const OperationalRow& row = r.lvLast[i];
        if (row.caption.empty())
            continue;
        lines.emplace_back("</TR><TR>");
        lines.AppendLine(kTd2, i + 1, "</TD>");
        lines.AppendLine(kTd17, Escaped{row.caption}, "</TD>");
        for (std::size_t c = 0; c < 5; ++c) // winches 1..4, crane
            lines.AppendLine(kTd8, Escaped{row.cells[c]}, "</TD>");
        if (mechanisms) {
            for (std::size_t c = 5; c < 9; ++c)
                lines.AppendLine(kTd8, Escaped{row.cells[c]}, "</TD>");
        }
        lines.AppendLine(kTd17, Escaped{row.cells[9]}, "</TD>");
    }
    lines.emplace_back("</TR></TABLE><BR>");
}

} // namespace

void WriteCycleDistribution(ReportLines& lines, const ReportContext& ctx) {
    const Results& r = ctx.results;
    lines.emplace_back(kRuledTable);
    lines.emplace_back("<TR>");
    lines.push_back(Joined(kTh2, "№</TH>"));
    for (const char* caption : {"Диапазон</TH>", "Кран</TH>", "Лебедка №1</TH>", "Лебедка №2</TH>",
                                "Лебедка №3</TH>", "Лебедка №4</TH>"})
        lines.push_back(Joined(kTh8, caption));
    for (std::size_t i = 0; i < r.lvLoad.rows.size(); ++i) {
        const StatisticsRow& row = r.lvLoad.rows[i];
        lines.emplace_back("</TR><TR>");
        lines.push_back(NumberCell(i + 1));
        lines.push_back(TextCell(kTd8, row.band));
        for (std::size_t unit = 0; unit < 5; ++unit) // crane, winches 1..4
            lines.push_back(TextCell(kTd8, row.values, unit));
    }
    lines.emplace_back("</TR><TR>");
    lines.push_back(Joined(kTotalCell, "Всего</TD>"));
    lines.push_back(TextCell(kTd8, r.eNcicl));
    for (const std::uint32_t total : r.winchCycleTotals)
        lines.push_back(Joined(kTd8, std::to_string(total), "</TD>"));
    lines.emplace_back("</TR></TABLE>");
}

void WriteMechanismHoursDistribution(ReportLines& lines, const ReportContext& ctx) {
    const Results& r = ctx.results;
    lines.emplace_back(kRuledTable);
    lines.emplace_back("<TR>");
    lines.push_back(Joined(kTh2, "№</TH>"));
    for (const char* caption : {"Диапазон</TH>", "Механизм 1</TH>", "Механизм 2</TH>",
                                "Механизм 3</TH>", "Механизм 4</TH>"})
        lines.push_back(Joined(kTh8, caption));
    for (std::size_t i = 0; i < r.lvTimes.rows.size(); ++i) {
        const StatisticsRow& row = r.lvTimes.rows[i];
        lines.emplace_back("</TR><TR>");
        lines.push_back(NumberCell(i + 1));
        lines.push_back(TextCell(kTd8, row.band));
        for (std::size_t unit = 0; unit < 4; ++unit)
            lines.push_back(TextCell(kTd8, row.values, unit));
    }
    lines.emplace_back("</TR><TR>");
    lines.push_back(Joined(kTotalCell, "Всего</TD>"));
    for (const double hours : r.mechanismHourTotals)
        lines.push_back(Joined(kTd8, FormatFixed(hours, 2, ctx.locale), "</TD>"));
    lines.emplace_back("</TR></TABLE>");
}

void WriteLongTermSection(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    lines.push_back(SectionHeading(n, "Информация долговременного хранения"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(
        NumberedValue(n, ".1. Дата начала отчетного периода &nbsp;. . . . . . . . . . . . . <B>",
                      r.eStartDateCheck));
    lines.push_back(
        NumberedValue(n, ".2. Дата и время считывания информации из РП . . <B>", r.eDateCheck));
    lines.push_back(
        NumberedValue(n,
                      ".3. Общая наработка крана в моточасах &nbsp;. . . . . . . . . . . . "
                      ". . . . . . . . . . <B>",
                      r.eMoto, " ч</B><BR>"));
    lines.push_back(
        NumberedValue(n,
                      ".4. Суммарное время рабочих циклов &nbsp;. . . . . . . . . . . . . . "
                      ". . . . . . . . . . <B>",
                      r.eTime, " ч</B><BR>"));
    lines.push_back(NumberedValue(
        n, ".5. Суммарное число регистрируемых циклов работы крана . . . . . <B>", r.eNcicl));
    lines.push_back(
        NumberedValue(n,
                      ".6. Суммарная масса поднятых грузов &nbsp;. . . . . . . . . . . . . "
                      ". . . . . . . . . . <B>",
                      r.eMass, " т</B><BR>"));
    lines.push_back(NumberedValue(
        n, ".7. Количество срабатываний ограничителя грузоподъемности . . <B>", r.eStop));
    lines.push_back(Joined(
        n, ".8. Распределение регистрируемых циклов работы крана в зависимости от нагрузки:<BR>"));
    WriteCycleDistribution(lines, ctx);
    lines.emplace_back("</P>");
    if (r.mechanismMonitoring) {
        lines.push_back(Joined(n, ".9. Распределение времени работы механизмов крана в "
                                  "зависимости от нагрузки, моточасы:<BR>"));
        WriteMechanismHoursDistribution(lines, ctx);
        lines.emplace_back("</P>");
    }
}

void WriteComputedParameters(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    lines.push_back(SectionHeading(n, "Рассчитанные параметры (по ИСО 4301/1)"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(NumberedValue(
        n, ".1. Текущий показатель наработки крана (хар.число) &nbsp;. . . . . <B>", r.eKranHar));
    lines.push_back(NumberedValue(
        n, ".2. Коэф. распределения нагрузок крана (Kp) . . . . . . . . . . . . <B>", r.eKp));
    lines.push_back(NumberedValue(
        n, ".3. Режим нагружения крана (Q) . . . . . . . . . . . . . . . . . . . . . . . <B>",
        r.eQi));
    lines.push_back(NumberedValue(
        n, ".4. Класс использования крана (U) . . . . . . . . . . . . . . . . . . . . . <B>",
        r.eUi));
    lines.push_back(NumberedValue(
        n, ".5. Группа режима крана (A) . . . . . . . . . . . . . . . . . . . . . . . . . . <B>",
        r.eAi));
    lines.push_back(Joined(n, ".6. Параметры работы лебедок:<BR>"));
    WriteParameterTable(lines, r.winchMonitoring ? r.lvCommon3 : r.lvCommon, "Лебедка №");
    if (r.mechanismMonitoring) {
        lines.push_back(Joined(n, ".7. Параметры работы механизмов:<BR>"));
        WriteParameterTable(lines, r.lvCom2, "Механизм ");
    }
}

void WriteOperationalSection(ReportLines& lines, const ReportContext& ctx, std::string_view n,
                             int rowLimit) {
    lines.push_back(SectionHeading(n, "Оперативная информация"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(Joined(n, ".1. Сведения о регистрируемых циклах работы крана:<BR>"));
    WriteCycleTable(lines, ctx, rowLimit);
    lines.push_back(Joined(n, ".2. Сведения о срабатываниях ограничителя грузоподъемности:<BR>"));
    WriteTripTable(lines, ctx, rowLimit);
    lines.emplace_back("</P>");
}

} // namespace kovl
