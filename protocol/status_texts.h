#pragma once
// The status record as the monitoring window, its text log, the display board and
// `kovl-cli wifi-status` show it: one set of texts, formatted here once. The decimal separator
// is the caller's (the system's in the windows, "," in the CLI).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/replies.h"
#include "protocol/status_record.h"

namespace kovl {

inline constexpr const char* kMonitoringGoodCaption = "Прямая связь";

// The eight check lists of the monitoring window, in its order: caption, the status byte whose
// bits they show (bit 0 first) and the file in "data" that keeps their renamed items.
struct StatusListGroup {
    std::string_view caption;
    std::size_t statusByte;
    std::string_view labelFile;
};
inline constexpr std::array<StatusListGroup, 8> kStatusListGroups = {{
    {"Выходы", kStatusOutputs, "Box6"},
    {"Входы", kStatusInputs, "Box5"},
    {"Входы БВС", kStatusSignalBlockInputs, "Box3"},
    {"Звуки 1", kStatusSounds1, "Box7"},
    {"Звуки 2", kStatusSounds2, "Box2"},
    {"Ошибки 1", kStatusErrors1, "Box8"},
    {"Ошибки 2", kStatusErrors2, "Box1"},
    {"Дополнительно", kStatusAdditional, "Box4"},
}};

// One row of the "Параметр" / "Значение" tables.
struct StatusValueRow {
    std::string_view name;
    std::string value;
};

// The row captions, in the order of the tables.
inline constexpr std::array<std::string_view, 8> kLeftValueNames = {
    "Датчик 1 АЦП=",      "Датчик 2 АЦП =",     "Датчик 3 АЦП =",     "Датчик 4 АЦП =",
    "Нагрузка на Д1,% =", "Нагрузка на Д2,% =", "Нагрузка на Д3,% =", "Нагрузка на Д4,% ="};
inline constexpr std::array<std::string_view, 7> kRightValueNames = {
    "Токовый модуль 1=", "Токовый модуль 2=", "Токовый модуль 3=", "Токовый модуль 4=", "Режим=",
    "Индикатор 1=",      "Индикатор 2="};

// Hundredths in the shortest form: 1050 -> "10,5", 1000 -> "10", -5 -> "-0,05".
std::string HundredthsText(std::int32_t hundredths, std::string_view decimalSeparator);

// ADC readings 1-4 (whole numbers), then the sensor loads 1-4.
std::vector<StatusValueRow> LeftValueRows(const StatusRecord& record,
                                          std::string_view decimalSeparator);
// Current modules 1-4, the mode (1-based), indicator 1 ("E-" + number while an error bit is
// set), indicator 2.
std::vector<StatusValueRow> RightValueRows(const StatusRecord& record,
                                           std::string_view decimalSeparator);

// "Прямая связь", or "Ошибка CRC " + computed + " и " + received.
std::string MonitoringCaption(const ReplyCrc& crc);

// A line of the text log: the time, then TAB and each text of the left table, in its order.
std::string TextLogLine(std::string_view time, const StatusRecord& record,
                        std::string_view decimalSeparator);

// The display board's indicators, one decimal ("0.0", rounded half away from zero);
// indicator 1 shows "E-" + number while an error bit is set.
std::string BoardIndicator1Text(const StatusRecord& record, std::string_view decimalSeparator);
std::string BoardIndicator2Text(const StatusRecord& record, std::string_view decimalSeparator);

} // namespace kovl
