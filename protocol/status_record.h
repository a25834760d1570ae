#pragma once
// The device's live state as the status reply carries it: eight bit bytes (bit n = item n+1),
// the current mode and the measured values. 16-bit values are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::size_t kStatusRecordSize = 63;
using StatusRecordBytes = std::array<std::uint8_t, kStatusRecordSize>;

// Offsets of the bit bytes, in the order of the record.
inline constexpr std::size_t kStatusInputs = 0;
inline constexpr std::size_t kStatusSignalBlockInputs = 1; // inputs of the БВС
inline constexpr std::size_t kStatusOutputs = 2;
inline constexpr std::size_t kStatusSounds1 = 3; // sound signals 1..8
inline constexpr std::size_t kStatusSounds2 = 4; // sound signals 9..16
inline constexpr std::size_t kStatusAdditional = 5;
inline constexpr std::size_t kStatusErrors1 = 6;
inline constexpr std::size_t kStatusErrors2 = 7;
inline constexpr std::size_t kStatusBitByteCount = 8;

inline constexpr std::size_t kStatusSensorCount = 4;

struct StatusRecord {
    // Bit bytes, indexed by the offsets above; read a bit with GetBit.
    std::array<std::uint8_t, kStatusBitByteCount> bits{};
    std::uint8_t currentMode = 0; // 0-based: mode 1 = 0
    std::array<std::uint16_t, kStatusSensorCount> adc{};
    std::uint16_t indicator1 = 0;                                  // hundredths
    std::uint16_t indicator2 = 0;                                  // hundredths
    std::array<std::int16_t, kStatusSensorCount> currentModules{}; // hundredths
    std::uint8_t errorNumber = 0;
    std::array<std::int16_t, kStatusSensorCount> sensorLoad{}; // hundredths of a percent

    std::uint8_t inputs() const { return bits[kStatusInputs]; }
    std::uint8_t signalBlockInputs() const { return bits[kStatusSignalBlockInputs]; }
    std::uint8_t outputs() const { return bits[kStatusOutputs]; }
    std::uint8_t sounds1() const { return bits[kStatusSounds1]; }
    std::uint8_t sounds2() const { return bits[kStatusSounds2]; }
    std::uint8_t additional() const { return bits[kStatusAdditional]; }
    std::uint8_t errors1() const { return bits[kStatusErrors1]; }
    std::uint8_t errors2() const { return bits[kStatusErrors2]; }
};

// Takes the first 63 bytes, so a whole 64-byte reply may be passed; fails on fewer.
Outcome<StatusRecord> DecodeStatusRecord(ConstBytes bytes);
// Bytes 38..62 are zero.
StatusRecordBytes EncodeStatusRecord(const StatusRecord& record);

// The error number replaces indicator 1 whenever any error bit is set.
bool ShowsErrorNumber(const StatusRecord& record);
// "E-" followed by the error number.
std::string ErrorNumberText(const StatusRecord& record);

inline constexpr const char* kShortStatusRecordMessage = "Неполная запись состояния прибора";

// Default item texts of the bit bytes, bit 0 first; "-" marks an unused bit.
using StatusItemTexts = std::array<std::string_view, 8>;
inline constexpr StatusItemTexts kInputItems = {"Вход 1", "Вход 2", "Вход 3", "Вход 4",
                                                "Вход 5", "Вход 6", "Вход 7", "Вход 8"};
inline constexpr StatusItemTexts kOutputItems = {"Выход 1", "Выход 2", "Выход 3", "Выход 4",
                                                 "Выход 5", "Выход 6", "Выход 7", "Выход 8"};
inline constexpr StatusItemTexts kSounds1Items = {"Сингал 1", "Сингал 2", "Сингал 3", "Сингал 4",
                                                  "Сингал 5", "Сингал 6", "Сингал 7", "Сингал 8"};
inline constexpr StatusItemTexts kSounds2Items = {"Сингал 9",  "Сингал 10", "Сингал 11",
                                                  "Сингал 12", "Сингал 13", "Сингал 14",
                                                  "Сингал 15", "Сингал 16"};
inline constexpr StatusItemTexts kAdditionalItems = {"Блокировка",   "Анемометр", "Останов",
                                                     "Рабочий цикл", "Разгруз",   "Медл. скорость",
                                                     "Сигнал",       "-"};
inline constexpr StatusItemTexts kErrors1Items = {
    "Нет нормировок",    "Нет режима",           "Ошибка связи", "Ошибка БВС ",
    "Выход за диапазон", "Переключение в цикле", "Перекос",      "Ошибка нормировщика"};
inline constexpr StatusItemTexts kErrors2Items = {"Нет даты", "Батарейка", "-", "-",
                                                  "-",        "-",         "-", "-"};

// The default texts of the bit byte at `offset` (0..7); the inputs of the БВС share those of
// the inputs.
const StatusItemTexts& StatusItems(std::size_t offset);

} // namespace kovl
