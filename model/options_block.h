#pragma once
// The options block: page 5 bytes 0..118, the settings that do not depend on the mode. The
// encoder writes only those bytes, and of offset 35 only bits 0..3, so bytes 119..527 and the
// preserved bits keep whatever the page held.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/bytes.h"

namespace kovl {

inline constexpr std::size_t kOptionsBlockSize = 119;

// Field offsets in page 5. The settings editors write each of their fields in place, so that
// one editor's apply never rewrites the bytes of another's.
namespace options_offsets {
inline constexpr std::size_t kInputs = 0;
inline constexpr std::size_t kOutputs = 16;
inline constexpr std::size_t kPollInterval = 31;
inline constexpr std::size_t kRs232 = 33;
inline constexpr std::size_t kSupervision = 34;
inline constexpr std::size_t kGlobalSwitches = 35;
inline constexpr std::size_t kMechanismWeights = 36;
inline constexpr std::size_t kMechanismCapacities = 52;
inline constexpr std::size_t kMechanismBindings = 68;
inline constexpr std::size_t kPrelimStop = 72;
inline constexpr std::size_t kMechanismNames = 73;
inline constexpr std::size_t kTransmitInterval = 105;
inline constexpr std::size_t kRs232Protocol = 106;
inline constexpr std::size_t kModbusRtu = 107;
inline constexpr std::size_t kModbusRtuAddress = 108;
inline constexpr std::size_t kPrimaryFilter = 109;
inline constexpr std::size_t kSecondaryFilter = 110;
inline constexpr std::size_t kComPort = 111; // interval, protocol, address, switch and speed
inline constexpr std::size_t kLinPort = 115; // the same four bytes
} // namespace options_offsets
inline constexpr std::size_t kInputCount = 16;
inline constexpr std::size_t kOutputFunctionCount = 15;
inline constexpr std::size_t kRelayOutputCount = 8;
inline constexpr std::size_t kMechanismCount = 4;
inline constexpr std::size_t kMechanismNameWidth = 8;

// Speed bytes: bit 0 is the switch, bits 1..5 one-hot speeds in one of two orders.
enum class SpeedOrder {
    Rs232, // offset 33: 9600, 19200, 38400, 115200, 4800
    Port,  // offsets 107, 114, 118: 4800, 9600, 19200, 38400, 115200
};
inline constexpr int kSpeedCount = 5;

struct SpeedSetting {
    bool on = false;
    int speedIndex = 0; // position in the speed order, -1 none

    bool operator==(const SpeedSetting&) const = default;
};

// Bits 1..5 are tested in ascending order and the last set one wins; a byte without a speed
// bit keeps the previous selection, as the editor's list does.
SpeedSetting DecodeSpeed(std::uint8_t byte, SpeedSetting previous);
// The whole byte is rebuilt: the switch bit and at most one speed bit.
std::uint8_t EncodeSpeed(SpeedSetting setting);
// Baud rate of a speed index; 0 for -1 or an index beyond the order.
int SpeedBaud(SpeedOrder order, int index);

// Output masks: lowest set bit k selects relay output k+1 ("Out k+1"); 0 and 0xFF select
// nothing (-1). Encoding a selection outside 0..7 gives 0.
int DecodeOutput(std::uint8_t mask);
std::uint8_t EncodeOutput(int index);

// Intervals at 105, 111 and 115 are one byte in units of 100 ms. The ports' byte at 111/115
// has no documented unit; 100 ms steps are the only choice that holds the editors' whole
// range (100..5000 ms -> 1..50) in one byte, and we use it both ways. Milliseconds are
// truncated to the step and clamped to 0..255 steps.
std::uint8_t IntervalMsToByte(int milliseconds);
int IntervalByteToMs(std::uint8_t byte);

struct PortSettings {
    int intervalMs = 100;         // "Интервал*, мс"
    std::uint8_t protocol = 0;    // index into kPortProtocolLabels
    std::uint8_t address = 1;     // 1..254
    SpeedSetting speed{false, 0}; // SpeedOrder::Port

    bool operator==(const PortSettings&) const = default;
};

// Member defaults are the editors' own initial values; a default record is therefore the
// "previous" selection of a freshly opened editor when a speed byte carries no speed bit.
struct OptionsRecord {
    std::array<std::int8_t, kInputCount> inputs{};            // 0, input function codes
    std::array<std::uint8_t, kOutputFunctionCount> outputs{}; // 16, one-hot masks as stored
    std::uint16_t pollIntervalMs = 5;                         // 31
    SpeedSetting rs232{false, 0};                             // 33, SpeedOrder::Rs232
    std::array<bool, kMechanismCount> mechanismSupervised{};  // 34 bits 0..3
    std::array<bool, kMechanismCount> winchSupervised{};      // 34 bits 4..7
    bool mechanismControl = false;                            // 35 bit 0
    bool winchControl = false;                                // 35 bit 1
    bool externalInputBlock = false;                          // 35 bit 2, external БВС
    bool modbusInLin = false;                                 // 35 bit 3
    std::array<float, kMechanismCount> mechanismWeights{};    // 36, tonnes
    std::array<float, kMechanismCount> mechanismCapacities{}; // 52, tonnes
    // 68, bit 0 crane, bits 1..4 winches 1..4
    std::array<std::uint8_t, kMechanismCount> mechanismBindings{};
    std::uint8_t prelimStopSeconds = 2; // 72
    // 73, 8 bytes each
    std::array<std::string, kMechanismCount> mechanismNames = {"Мех1", "Мех2", "Мех3", "Мех4"};
    int transmitIntervalMs = 100;      // 105
    std::uint8_t rs232Protocol = 0;    // 106, index into kRs232ProtocolLabels
    SpeedSetting modbusRtu{false, 0};  // 107, SpeedOrder::Port
    std::uint8_t modbusRtuAddress = 1; // 108
    std::uint8_t primaryFilter = 16;   // 109
    std::uint8_t secondaryFilter = 64; // 110
    PortSettings comPort;              // 111..114, RS-232/RS-485
    PortSettings linPort;              // 115..118

    bool operator==(const OptionsRecord&) const = default;
};

// A negative input code is read as 0 "Не используется", so the next encode writes 0 back;
// speed bytes without a speed bit keep the selection of `previous`.
OptionsRecord DecodeOptionsBlock(ConstBytes page5, const OptionsRecord& previous = {});

// Writes bytes 0..118; offset 35 bits 4..7 and bytes 119..527 keep their values.
void EncodeOptionsBlock(const OptionsRecord& record, MutableBytes page5);

// "По умолчанию": the editor's inputs, outputs, and filters with the preliminary stop; each
// leaves every other field as it was.
OptionsRecord ApplyInputDefaults(OptionsRecord record);
OptionsRecord ApplyOutputDefaults(OptionsRecord record);
OptionsRecord ApplyFilterDefaults(OptionsRecord record);
OptionsRecord ApplyOptionsDefaults(OptionsRecord record);

inline constexpr std::array<std::string_view, 19> kInputFunctionNames = {
    "Не используется",
    "Режим 2",
    "Режим 3",
    "Вес тары",
    "Показать инфо регистратора",
    "Блокировка",
    "Анемометр",
    "Контроль подъёма груза 1",
    "Контроль подъёма груза 2",
    "Механизм 1",
    "Механизм 2",
    "Механизм 3",
    "Механизм 4",
    "Лебёдка 1",
    "Лебёдка 2",
    "Лебёдка 3",
    "Лебёдка 4",
    "Консоль 1",
    "Консоль 2",
};

// In offset order, 16..30.
inline constexpr std::array<std::string_view, kOutputFunctionCount> kOutputFunctionNames = {
    "Запрет подъёма Л1",
    "Запрет подъёма Л2",
    "Запрет подъёма Л3",
    "Запрет подъёма Л4",
    "Ограничение скорости Л1",
    "Ограничение скорости Л2",
    "Ограничение скорости Л3",
    "Ограничение скорости Л4",
    "Запрет по слабине Л1",
    "Запрет по слабине Л2",
    "Запрет по слабине Л3",
    "Запрет по слабине Л4",
    "Дополнительный пороговый сигнал",
    "Ограничение Консоль 1",
    "Ограничение Консоль 2",
};

inline constexpr std::array<std::string_view, kRelayOutputCount> kRelayOutputNames = {
    "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8"};

inline constexpr std::array<std::string_view, 2> kRs232ProtocolLabels = {"Стандартный протокол",
                                                                         "Протокол для ТЕВИР"};
inline constexpr std::array<std::string_view, 3> kPortProtocolLabels = {"Стандартный", "ТЕВИР",
                                                                        "ModBus RTU"};

// The name of an input function code; empty for codes beyond the list.
std::string_view InputFunctionName(int code);

} // namespace kovl
