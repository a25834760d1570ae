#pragma once
// The mode record: the first 91 bytes of page n for mode n (1..4). Bytes 91..527 of the page
// are not interpreted and are never written by the encoder.
//
// The flag bytes at 51..53 are kept as named bools, one per owned bit. The encoder writes each
// owned bit into the page's existing byte and never touches the unowned bits (A bit 3, B bit 6,
// C bit 4), so they keep whatever the page held, whatever record is encoded over it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/bytes.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr int kModeCount = 4;
inline constexpr std::size_t kModeRecordSize = 91;

struct ModeFlagsA {              // offset 51
    bool skewControl = false;    // bit 0 "Контроль перекоса"
    bool prelimStop = false;     // bit 1 "Предварительный останов"
    bool autoCorrection = false; // bit 2 "Автокоррекция нормировки"
    bool slackSound = false;     // bit 4 "Звуковая сигнализация слабины"
    bool winch1IsPair = false;   // bit 5: winch 1 is channels 1+2
    bool winch2IsPair = false;   // bit 6: winch 2 is channels 3+4
    bool inUse = false;          // bit 7: applied with a channel capacity above zero

    bool operator==(const ModeFlagsA&) const = default;
};

struct ModeFlagsB {                 // offset 52
    bool jointWinches = false;      // bit 0 "Совместная работа лебёдок"
    bool currentModules = false;    // bit 1 "Токовые модули (4-20)"
    bool currentPerChannel = false; // bit 2 "каналам"
    bool currentPerCrane = false;   // bit 3 "крану"; bits 2 and 3 clear = "лебёдкам"
    bool holdMaxLoad = false; // bit 4 "Фиксация макс. нагрузки на индикаторе"
    bool noAlarmAtPowerOn = false; // bit 5 "Откл. сигнализацию нагрузки при включении"
    bool inputBlock = false; // bit 7 "Блок входных сигналов"

    bool operator==(const ModeFlagsB&) const = default;
};

struct ModeFlagsC {               // offset 53
    bool extraIndicators = false; // bit 0 "Дополнительные индикаторы"
    bool indicatorsShowChannels = false; // bit 1: "каналам", clear = "лебёдкам"
    bool inputBlockExternal = false;     // bit 2: "внешний", clear = "внутри"
    bool spreaderSingleWinch = false;    // bit 3 "Спредер с одной лебёдкой"
    bool modeSwitch = false;             // bit 5, labelled differently by the two programs
    bool invertSlackRelay = false; // bit 6 "Инверсия работы реле слабины"
    bool invertSpeedRelay = false; // bit 7 "Инверсия работы реле скорости"

    bool operator==(const ModeFlagsC&) const = default;
};

struct ModeRecord {
    std::int8_t equipmentType = 0;               // 0, index into kEquipmentLabels, -1 = none
    std::int8_t relayControl = 0;                // 1, index into kRelayControlLabels
    float craneCapacity = 0.0f;                  // 2, tonnes
    std::array<float, 4> channelCapacities{};    // 6
    std::array<float, 2> pairCapacities{};       // 22, channels 1+2 and 3+4
    std::int8_t prelimStop = 0;                  // 30, %
    std::int8_t stopMeanLoad = 0;                // 31
    std::int8_t stopPeakLoad = 0;                // 32
    std::int8_t liftEnable = 0;                  // 33
    std::array<std::int8_t, 4> speedReduction{}; // 34, winches 1..4
    std::array<std::int8_t, 4> slackStop{};      // 38, winches 1..4
    std::int8_t centreShift = 0;                 // 42
    std::int8_t skewStop = 0;                    // 43
    std::int8_t cycleStart = 0;                  // 44
    std::int8_t cycleEnd = 0;                    // 45
    std::int8_t zeroDriftDown = 0;               // 46
    std::int8_t zeroDriftUp = 0;                 // 47
    std::int8_t loweringLoad = 0;                // 48
    std::int8_t extraThreshold = 0;              // 49
    std::int8_t soundThreshold = 0;              // 50
    ModeFlagsA flagsA;                           // 51
    ModeFlagsB flagsB;                           // 52
    ModeFlagsC flagsC;                           // 53
    std::array<std::uint8_t, 4> channelAlone{};  // 54, non-zero = the channel is a winch itself
    std::array<float, 4> deviceWeights{};        // 58, tonnes, winches 1..4
    std::int8_t weighingMode = 0;                // 74, index into kWeighingModeLabels
    std::array<float, 4> deviceWeightShares{};   // 75, % of the crane capacity

    bool operator==(const ModeRecord&) const = default;
};

// The label's leading number equals the stored value.
inline constexpr std::array<std::string_view, 9> kEquipmentLabels = {
    "0 - Специальный",
    "1 - Крюк",
    "2 - Грейфер одноканатный, захват, магнит",
    "3 - Грейфер двухканатный",
    "4 - Траверса",
    "5 - Траверса сменная",
    "6 - Спредер",
    "7 - Вилы крана-штабелёра",
    "8 - Штанга штыревого крана",
};
inline constexpr std::array<std::string_view, 2> kRelayControlLabels = {"Своим реле", "Всеми реле"};
inline constexpr std::array<std::string_view, 2> kWeighingModeLabels = {"Миди", "Нетто"};

// The label of a stored equipment type; empty for -1 and for values beyond the list.
std::string_view EquipmentLabel(int equipmentType);

// Reads bytes 0..90 (bytes outside a short span read as zero).
ModeRecord DecodeModeRecord(ConstBytes page);

// Writes bytes 0..90; bytes 91..527 and the unowned flag bits keep their values.
void EncodeModeRecord(const ModeRecord& record, MutableBytes page);

bool ModeInUse(const ModeRecord& record);

constexpr bool IsValidMode(int mode) {
    return mode >= 1 && mode <= kModeCount;
}

// Mode n lives on page n. A number outside 1..4 is clamped so that it can never address the
// normalisation or options page.
constexpr std::size_t ModePage(int mode) {
    const int clamped = mode < 1 ? 1 : (mode > kModeCount ? kModeCount : mode);
    return kFirstModePage + static_cast<std::size_t>(clamped - 1);
}

} // namespace kovl
