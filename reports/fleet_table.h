#pragma once
// The fleet summary's files: a spreadsheet table (numbers as the window shows them: one decimal,
// a decimal comma; an unknown is an empty cell), one JSON array (numbers at full precision,
// unknowns as null) and a UTF-8 page in the documents' look.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/fleet.h"
#include "analysis/format.h"

namespace kovl {

// The columns in order, as the table's header shows them.
inline constexpr std::array<std::string_view, 16> kFleetColumnCaptions = {
    "Файл",
    "Тип крана",
    "Зав. № крана",
    "Владелец",
    "Зав. № РП",
    "Дата считывания",
    "Циклов",
    "Срабатываний ограничителя",
    "Суммарный груз, т",
    "Группа крана",
    "Использовано ресурса крана, %",
    "Осталось лет (кран)",
    "Наиболее изношенный элемент",
    "Использовано, %",
    "Состояние",
    "Ошибка"};
// The keys of the JSON rows, in the same order.
inline constexpr std::array<std::string_view, 16> kFleetJsonKeys = {
    "file",   "craneType",        "craneSerial", "owner",      "recorderSerial",   "dateOfReading",
    "cycles", "limiterTrips",     "totalLoad",   "craneGroup", "craneUsedPercent", "craneYearsLeft",
    "worst",  "worstUsedPercent", "state",       "error"};

inline constexpr const char* kFleetTitle = "Сводка по парку кранов";

// The texts of one row's cells as the table shows them; a refused file shows only its name and
// its message.
std::array<std::string, 16> FleetCellTexts(const FleetRow& row, const LocaleFormat& locale);

std::string FleetCsv(const std::vector<FleetRow>& rows, const LocaleFormat& locale = {});
nlohmann::ordered_json FleetJson(const std::vector<FleetRow>& rows);
std::string FleetHtml(const std::vector<FleetRow>& rows, const LocaleFormat& locale = {});

} // namespace kovl
