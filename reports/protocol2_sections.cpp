/*
 * Writes the long-term, computed and operational sections that several protocols reuse under
 * different numbers. The load distributions and the parameter tables go through one routine,
 * WriteNumberedTable, which is steered by a constant description of the markup and fed with rows
 * that only refer to the results. The public writers choose the data and the closing totals, and
 * print the captions around the tables. Mechanism parts appear only when the results say that
 * mechanisms are monitored.
 */
#include "reports/protocol2_sections.h"

#include <span>
#include <string>
#include <vector>

#include "reports/report_fragments.h"
#include "reports/shared_sections.h"

namespace kovl {
namespace {

// The numbered tables: the load distributions (cycles, mechanism hours) and the work
// parameters of the winches and mechanisms. A row per band or parameter, numbered from 1: its
// label, then its values; a "Всего" row closes a distribution.
struct NumberedTable {
    std::string_view labelHead{};    // opens the head of the label column
    std::string_view labelCaption{}; // with its "</TH>"
    // Used for the crane column as well as for the four units.
    std::string_view valueHead{};    // opens the head of a value column
    // Adds a head cell only; the rows must then bring the crane's value first, and valueColumns
    // must count it.
    bool craneColumn = false;        // "Кран" before the four units
    std::string_view unitCaption{};  // followed by 1..4
    std::string_view labelCell{};    // opens a label cell
    std::string_view valueCell{};    // opens a value cell
    // An opening tag placed here must be closed in valueClose, as kParameters does with its bold
    // text.
    std::string_view valueOpen{};    // before each value
    std::string_view valueClose{};   // after it, with the "</TD>"
    // Values a row has, those a hand-made row lacks printed empty; 0: all the row holds.
    std::size_t valueColumns = 0;
};

// Five values: the crane, then winches 1 to 4, to match the head that craneColumn widens.
constexpr NumberedTable kCycleDistribution{.labelHead = kTh8,
                                           .labelCaption = "Диапазон</TH>",
                                           .valueHead = kTh8,
                                           .craneColumn = true,
                                           .unitCaption = "Лебедка №",
                                           .labelCell = kTd8,
                                           .valueCell = kTd8,
                                           .valueClose = kCellEnd,
                                           .valueColumns = 5};

// No crane column, so four values under four mechanism heads.
constexpr NumberedTable kHoursDistribution{.labelHead = kTh8,
                                           .labelCaption = "Диапазон</TH>",
                                           .valueHead = kTh8,
                                           .unitCaption = "Механизм ",
                                           .labelCell = kTd8,
                                           .valueCell = kTd8,
                                           .valueClose = kCellEnd,
                                           .valueColumns = 4};

// A template for two tables: unitCaption stays unset until WriteParameterTable fills it in. With
// valueColumns at 0 a row prints just the values it holds, so it needs four to fill the columns of
// the head.
constexpr NumberedTable kParameters{.labelHead = "<TH width=\"20%\" align=\"center\">",
                                    .labelCaption = "Параметр</TH>",
                                    .valueHead = "<TH width=\"15%\" align=\"center\">",
                                    .labelCell = "<TD width=\"20%\" align=\"left\">&nbsp;",
                                    .valueCell = "<TD width=\"15%\" align=\"center\">&nbsp;",
                                    .valueOpen = "<B>",
                                    .valueClose = "</B></TD>"};

// Spans the number and label columns, so that the first total lands under the first value column.
constexpr const char* kTotalCell = "<TD width=\"15%\" colspan=\"2\" align=\"center\">&nbsp;";

// Owns nothing: label and values refer to strings in the results, which must outlive the row.
struct NumberedRow {
    std::string_view label{};
    std::span<const std::string> values;
};

// Head, numbered rows, then the closing row if there are totals. The head always has four unit
// columns, and nothing checks that rows or totals fit it, so the table description and the data
// must agree.
void WriteNumberedTable(ReportLines& lines, const NumberedTable& table,
                        std::span<const NumberedRow> rows, std::span<const std::string> totals) {
    lines.AppendLine(kRuledTable);
    lines.AppendLine("<TR>");
    lines.AppendLine(kTh2, "№</TH>");
    lines.AppendLine(table.labelHead, table.labelCaption);
    if (table.craneColumn)
        lines.AppendLine(table.valueHead, "Кран</TH>");
    for (int k = 1; k <= 4; ++k)
        lines.AppendLine(table.valueHead, table.unitCaption, k, "</TH>");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NumberedRow& row = rows[i];
        lines.AppendLine(kRowBreak);
        lines.AppendLine(kTd2, i + 1, kCellEnd);
        lines.AppendLine(table.labelCell, Escaped{row.label}, kCellEnd);
        // With valueColumns at 5, a row of three values prints them and two empty cells, and a
        // sixth value would be left out; at 0 the row's own size decides.
        const std::size_t columns =
            table.valueColumns != 0 ? table.valueColumns : row.values.size();
        for (std::size_t c = 0; c < columns; ++c) {
            // The size test comes before the access, so a short row yields an empty view instead
            // of reading past its end.
            const std::string_view value =
                c < row.values.size() ? std::string_view(row.values[c]) : std::string_view();
            lines.AppendLine(table.valueCell, table.valueOpen, Escaped{value}, table.valueClose);
        }
    }
    // Unlike the rows, totals are neither padded nor cut: each one given becomes a cell.
    if (!totals.empty()) {
        lines.AppendLine(kRowBreak);
        lines.AppendLine(kTotalCell, "Всего</TD>");
        for (const std::string& total : totals)
            lines.AppendLine(table.valueCell, table.valueOpen, Escaped{total}, table.valueClose);
    }
    lines.AppendLine("</TR></TABLE>");
}

// Turns a statistics view into printable rows without copying text, so the view has to stay alive
// and unchanged while the rows are in use.
std::vector<NumberedRow> BandRows(const StatisticsView& view) {
    std::vector<NumberedRow> rows;
    rows.reserve(view.rows.size());
    // The reference matters: with a copy in the loop variable, each span would point into a row
    // that is gone by the next pass.
    for (const StatisticsRow& row : view.rows)
        rows.push_back({row.band, row.values});
    return rows;
}

// Prints one parameter table and closes the paragraph itself, so callers add no "</P>" after it,
// whereas after the two distribution tables they do.
void WriteParameterTable(ReportLines& lines, const std::vector<CaptionedRow>& parameters,
                         std::string_view unitCaption) {
    std::vector<NumberedRow> rows;
    rows.reserve(parameters.size());
    for (const CaptionedRow& row : parameters)
        rows.push_back({row.caption, row.values});
    // The shared description is constant, so the unit caption goes into a copy.
    NumberedTable table = kParameters;
    table.unitCaption = unitCaption;
    WriteNumberedTable(lines, table, rows, {});
    lines.AppendLine("</P>");
}

} // namespace

void WriteCycleDistribution(ReportLines& lines, const ReportContext& ctx) {
    const Results& r = ctx.results;
    // The crane's total is the recorder's own counter, the winches' the classification counts.
    std::vector<std::string> totals = {r.eNcicl};
    for (const std::uint32_t total : r.winchCycleTotals)
        totals.push_back(std::to_string(total));
    WriteNumberedTable(lines, kCycleDistribution, BandRows(r.lvLoad), totals);
}

void WriteMechanismHoursDistribution(ReportLines& lines, const ReportContext& ctx) {
    const Results& r = ctx.results;
    std::vector<std::string> totals;
    // Totals arrive as numbers and are formatted here with two decimals under the report's locale;
    // the band values in lvTimes are already text.
    for (const double hours : r.mechanismHourTotals)
        totals.push_back(FormatFixed(hours, 2, ctx.locale));
    WriteNumberedTable(lines, kHoursDistribution, BandRows(r.lvTimes), totals);
}

// `n` is printed right before ".1", so it must come without a dot: "3" gives "3.1.", and protocol
// No 4 gets "4.1." by passing "4".
void WriteLongTermSection(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    WriteSectionOpening(lines, n, "Информация долговременного хранения");
    lines.AppendLine(n, ".1. Дата начала отчетного периода &nbsp;. . . . . . . . . . . . . <B>",
                     Escaped{r.eStartDateCheck}, "</B><BR>");
    lines.AppendLine(n, ".2. Дата и время считывания информации из РП . . <B>",
                     Escaped{r.eDateCheck}, "</B><BR>");
    lines.AppendLine(n,
                     ".3. Общая наработка крана в моточасах &nbsp;. . . . . . . . . . . . "
                     ". . . . . . . . . . <B>",
                     Escaped{r.eMoto}, " ч</B><BR>");
    lines.AppendLine(n,
                     ".4. Суммарное время рабочих циклов &nbsp;. . . . . . . . . . . . . . "
                     ". . . . . . . . . . <B>",
                     Escaped{r.eTime}, " ч</B><BR>");
    lines.AppendLine(n, ".5. Суммарное число регистрируемых циклов работы крана . . . . . <B>",
                     Escaped{r.eNcicl}, "</B><BR>");
    lines.AppendLine(n,
                     ".6. Суммарная масса поднятых грузов &nbsp;. . . . . . . . . . . . . "
                     ". . . . . . . . . . <B>",
                     Escaped{r.eMass}, " т</B><BR>");
    lines.AppendLine(n, ".7. Количество срабатываний ограничителя грузоподъемности . . <B>",
                     Escaped{r.eStop}, "</B><BR>");
    lines.AppendLine(
        n, ".8. Распределение регистрируемых циклов работы крана в зависимости от нагрузки:<BR>");
    // The table writer leaves the paragraph open, hence the "</P>" after it.
    WriteCycleDistribution(lines, ctx);
    lines.AppendLine("</P>");
    // The mechanism item is the last one, so leaving it out makes no gap in the numbering.
    if (r.mechanismMonitoring) {
        lines.AppendLine(n, ".9. Распределение времени работы механизмов крана в "
                            "зависимости от нагрузки, моточасы:<BR>");
        WriteMechanismHoursDistribution(lines, ctx);
        lines.AppendLine("</P>");
    }
}

// The values are printed as the results hold them; nothing is calculated here. There is no "</P>"
// at the end because WriteParameterTable has written it after each table.
void WriteComputedParameters(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    WriteSectionOpening(lines, n, "Рассчитанные параметры (по ИСО 4301/1)");
    lines.AppendLine(n, ".1. Текущий показатель наработки крана (хар.число) &nbsp;. . . . . <B>",
                     Escaped{r.eKranHar}, "</B><BR>");
    lines.AppendLine(n, ".2. Коэф. распределения нагрузок крана (Kp) . . . . . . . . . . . . <B>",
                     Escaped{r.eKp}, "</B><BR>");
    lines.AppendLine(
        n, ".3. Режим нагружения крана (Q) . . . . . . . . . . . . . . . . . . . . . . . <B>",
        Escaped{r.eQi}, "</B><BR>");
    lines.AppendLine(
        n, ".4. Класс использования крана (U) . . . . . . . . . . . . . . . . . . . . . <B>",
        Escaped{r.eUi}, "</B><BR>");
    lines.AppendLine(
        n, ".5. Группа режима крана (A) . . . . . . . . . . . . . . . . . . . . . . . . . . <B>",
        Escaped{r.eAi}, "</B><BR>");
    lines.AppendLine(n, ".6. Параметры работы лебедок:<BR>");
    // Exactly one of the two winch tables is printed, under the same item number, so the text
    // around it does not depend on the monitoring.
    WriteParameterTable(lines, r.winchMonitoring ? r.lvCommon3 : r.lvCommon, "Лебедка №");
    if (r.mechanismMonitoring) {
        lines.AppendLine(n, ".7. Параметры работы механизмов:<BR>");
        WriteParameterTable(lines, r.lvCom2, "Механизм ");
    }
}

// Both lists get the same rowLimit, each applied to its own length. The closing markup of the
// cycle table is passed in as an argument, so the line break after it is decided here.
void WriteOperationalSection(ReportLines& lines, const ReportContext& ctx, std::string_view n,
                             int rowLimit) {
    const Results& r = ctx.results;
    WriteSectionOpening(lines, n, "Оперативная информация");
    lines.AppendLine(n, ".1. Сведения о регистрируемых циклах работы крана:<BR>");
    WriteRecordTable(lines, r.lvLast, r.mechanismMonitoring, rowLimit, "</TR></TABLE><BR>");
    lines.AppendLine(n, ".2. Сведения о срабатываниях ограничителя грузоподъемности:<BR>");
    WriteTripTable(lines, ctx, rowLimit);
    lines.AppendLine("</P>");
}

} // namespace kovl
