#pragma once
// The sensor normalisation service mode ("Нормировка датчиков"): which sensors the current
// mode uses, the choice of the next one, the recalculated nominal point, the relay byte and the
// nominal load shown for a sensor.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/mode_record.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::size_t kServiceSensorCount = 4;
inline constexpr std::size_t kServiceRelayCount = 8;
using SensorsInUse = std::array<bool, kServiceSensorCount>;
using RelayBoxes = std::array<bool, kServiceRelayCount>;

inline constexpr const char* kServiceModeCaption = "Нормировка датчиков";
inline constexpr const char* kServiceCrcCaption = "Ошибка CRC!";
// The mode page's CRC failed while entering (with the trailing blank).
inline constexpr const char* kServiceEntryPageCrcCaption = "Ошибка CRC! ";
inline constexpr const char* kServiceModeNotInUseText = "E - 13";
inline constexpr const char* kServiceEntryFailedMessage =
    "Ошибка при входе служебный режим! Вход не выполнен, перезапустите форму.";
inline constexpr const char* kServiceExchangeFailedMessage =
    "Ошибка при обмене данными, перезапустите форму.";
inline constexpr const char* kServiceNoRealLoadMessage =
    "Значение в поле \"Реально нагружено\" отсутствует или равно нулю! Пересчёт не будет "
    "произведён.";
inline constexpr const char* kServiceLoadRatioMessage =
    "Реальная нагрузка слишком мала по сравнению с номинальной! Пересчёт не будет произведён.";
inline constexpr int kServiceFailureLimit = 10;

// A channel capacity above zero.
SensorsInUse ServiceSensorsInUse(const ModeRecord& mode);

// From `current` (0..3; `advance`: first the next one, after sensor 4 sensor 1) forward to the
// first sensor in use, itself included; nothing when no sensor is in use.
std::optional<int> ServiceSensorFrom(int current, bool advance, const SensorsInUse& inUse);

// Qном = Qо + (Qном - Qо) x (nominal load ÷ real load), truncated toward zero. Refused for a
// real load that is not above zero, for loads whose ratio is beyond any number and for a point
// the block cannot hold.
Outcome<std::int16_t> ServiceNominalPoint(int zero, int nominal, double nominalLoad,
                                          double realLoad);

// Box n is bit n - 1.
std::uint8_t ServiceRelayByte(const RelayBoxes& boxes);
RelayBoxes ServiceRelayBoxes(std::uint8_t relayByte);

// "Номинальное нагрузка на датчик, т": the channel capacity in whole tonnes, truncated.
int ServiceSensorTonnes(const ModeRecord& mode, int sensor);

} // namespace kovl
