/*
 * Turns the window's lists into spreadsheet tables by copying their cell texts. A WindowTable
 * value, which can be looked up by name, selects the captions in one switch and the source rows in
 * another. The two switches are independent, so a table's captions and row cells have to be kept
 * equal in number and order across both.
 */
#include "reports/window_tables.h"

#include "analysis/decode_pipeline.h"
#include "analysis/operational_lists.h"

namespace kovl {
namespace {

using Captions = std::vector<std::string>;

// The stem brings its own trailing blank. "Кран" with "Лебёдка " gives five captions, "Кран" to
// "Лебёдка 4"; an empty first text adds no caption, which leaves four.
Captions Units(std::string_view first, std::string_view stem) {
    Captions units;
    if (!first.empty())
        units.emplace_back(first);
    for (int unit = 1; unit <= 4; ++unit)
        units.push_back(std::string(stem) + std::to_string(unit));
    return units;
}

Captions Joined(Captions head, const Captions& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// N is deduced from the column array, so the result has N + 1 captions and follows a change in the
// array's length.
template <std::size_t N>
Captions Listed(std::string_view first, const std::array<std::string_view, N>& rest) {
    Captions captions{std::string(first)};
    for (const std::string_view caption : rest)
        captions.emplace_back(caption);
    return captions;
}

void AddOperationalRows(CsvTable& csv, const std::vector<OperationalRow>& rows) {
    for (const OperationalRow& row : rows) {
        std::vector<std::string> cells{row.caption};
        cells.insert(cells.end(), row.cells.begin(), row.cells.end());
        csv.rows.push_back(std::move(cells));
    }
}

// The caption and band stand under "№" and "Нагрузка, %". The values must then match the Units
// captions: five for the load spectrum (seven cells in all), four for the two time spectra (six
// cells).
void AddStatisticsRows(CsvTable& csv, const StatisticsView& view) {
    for (const StatisticsRow& row : view.rows) {
        std::vector<std::string> cells{row.caption, row.band};
        cells.insert(cells.end(), row.values.begin(), row.values.end());
        csv.rows.push_back(std::move(cells));
    }
}

void AddCaptionedRows(CsvTable& csv, const std::vector<CaptionedRow>& rows) {
    for (const CaptionedRow& row : rows) {
        std::vector<std::string> cells{row.caption};
        cells.insert(cells.end(), row.values.begin(), row.values.end());
        csv.rows.push_back(std::move(cells));
    }
}

} // namespace

// The match is exact and case-sensitive: "cycles" gives Cycles, "Cycles" gives nullopt.
std::optional<WindowTable> WindowTableNamed(std::string_view name) {
    for (const WindowTableInfo& info : kWindowTables) {
        if (info.name == name)
            return info.table;
    }
    return std::nullopt;
}

std::vector<std::string> WindowTableCaptions(WindowTable table) {
    const Captions statistics{"№", "Нагрузка, %"};
    switch (table) {
    case WindowTable::Cycles:
    case WindowTable::Trips:
        return Listed("Дата и время", kOperationalColumns);
    case WindowTable::Period:
        // The state caption comes last because BuildWindowTable appends row.state after the other
        // cells.
        return Joined(Listed("Дата и время", kPeriodColumns), {"Состояние"});
    case WindowTable::LoadSpectrum:
        return Joined(statistics, Units("Кран", "Лебёдка "));
    case WindowTable::TimeSpectrum:
        return Joined(statistics, Units({}, "Механизм "));
    case WindowTable::WinchTimeSpectrum:
        return Joined(statistics, Units({}, "Лебёдка "));
    case WindowTable::Classification:
    case WindowTable::WinchMechanismClassification:
        return Listed("Параметр", kWinchColumnCaptions);
    case WindowTable::MechanismClassification:
        return Listed("Параметр", kMechanismColumnCaptions);
    }
    // Reached only by a value that is none of the enumerators, as each case returns.
    return {};
}

CsvTable BuildWindowTable(WindowTable table, const Results& results, const PeriodView& period) {
    // Captions are set before any rows, so an empty list still gives a table with its header.
    CsvTable csv{WindowTableCaptions(table), {}};
    switch (table) {
    case WindowTable::Cycles:
        AddOperationalRows(csv, results.lvLast);
        break;
    case WindowTable::Trips:
        AddOperationalRows(csv, results.lvStop);
        break;
    case WindowTable::Period:
        for (const PeriodRow& row : period.lvLasts) {
            std::vector<std::string> cells{row.caption};
            cells.insert(cells.end(), row.cells.begin(), row.cells.end());
            // The state is a field of its own in PeriodRow, not one of its cells, so it is added
            // separately.
            cells.push_back(row.state);
            csv.rows.push_back(std::move(cells));
        }
        break;
    case WindowTable::LoadSpectrum:
        AddStatisticsRows(csv, results.lvLoad);
        break;
    case WindowTable::TimeSpectrum:
        AddStatisticsRows(csv, results.lvTimes);
        break;
    case WindowTable::WinchTimeSpectrum:
        AddStatisticsRows(csv, results.lvLebs);
        break;
    case WindowTable::Classification:
        AddCaptionedRows(csv, results.lvCommon);
        break;
    case WindowTable::MechanismClassification:
        AddCaptionedRows(csv, results.lvCom2);
        break;
    case WindowTable::WinchMechanismClassification:
        AddCaptionedRows(csv, results.lvCommon3);
        break;
    }
    return csv;
}

} // namespace kovl
