#pragma once
// The window's lists and tables as spreadsheet tables: one header row with the window's column
// captions, then every row with the texts the window shows (formatted once, by the analysis).
// kovl-cli writes these; the window exports what its own lists hold, and the tests hold the two
// to the same cells.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/period_view.h"
#include "analysis/results.h"
#include "reports/csv_table.h"

namespace kovl {

enum class WindowTable {
    Cycles,                  // lvLast, "Последние циклы "
    Trips,                   // lvStop
    Period,                  // lvLasts, "Данные за период" (protocol No 5's rows)
    LoadSpectrum,            // lvLoad, "Распределение циклов"
    TimeSpectrum,            // lvTimes, "Работа механизмов "
    WinchTimeSpectrum,       // lvLebs, "Работа лебёдок"
    Classification,          // lvCommon, "Лебёдки"
    MechanismClassification, // lvCom2, "Механизмы"
    WinchMechanismClassification, // lvCommon3, "Лебёдки (M)"
};

struct WindowTableInfo {
    WindowTable table;
    std::string_view name;       // kovl-cli's --table value
    std::string_view objectName; // the window's list
};

inline constexpr std::array<WindowTableInfo, 9> kWindowTables = {{
    {WindowTable::Cycles, "cycles", "lvLast"},
    {WindowTable::Trips, "trips", "lvStop"},
    {WindowTable::Period, "period", "lvLasts"},
    {WindowTable::LoadSpectrum, "load-spectrum", "lvLoad"},
    {WindowTable::TimeSpectrum, "time-spectrum", "lvTimes"},
    {WindowTable::WinchTimeSpectrum, "winch-time-spectrum", "lvLebs"},
    {WindowTable::Classification, "classification", "lvCommon"},
    {WindowTable::MechanismClassification, "mechanism-classification", "lvCom2"},
    {WindowTable::WinchMechanismClassification, "winch-mechanism-classification", "lvCommon3"},
}};

std::optional<WindowTable> WindowTableNamed(std::string_view name);

// The window's captions of a table's columns.
std::vector<std::string> WindowTableCaptions(WindowTable table);

// The table from the results; the period table from the view (an empty table before one was
// built).
CsvTable BuildWindowTable(WindowTable table, const Results& results, const PeriodView& period);

} // namespace kovl
