#pragma once
// Load tuning ("Настройка груза"): the winches of the loaded mode that may be tuned, the
// nominal load of a winch, the rescaling of its sensors' nominal points from a test lift, and
// storing a sensor's two points into the normalisation block.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/format.h"
#include "model/bytes.h"
#include "model/mode_record.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr std::size_t kTuningSensorCount = 4;
inline constexpr const char* kTuningCaption = "Настройка груза";
inline constexpr const char* kTuningCrcCaption = "Ошибка CRC";
inline constexpr const char* kTuningModeNotLoadedMessage = "Режим не загружен!";
inline constexpr const char* kTuningModeNotSetMessage = "Выбранный режим не задан";

struct TuningWinch {
    int number = 0;        // the number in "Лебёдка n"
    float capacity = 0.0f; // tonnes
    std::array<bool, kTuningSensorCount> sensors{};

    bool operator==(const TuningWinch&) const = default;
};

// Pair 1 and pair 2: winches 1 and 2. Pair 1 alone: winch 1, then channels 3 and 4 that work on
// their own as 2 and 3. Pair 2 alone: winch 2. No pair: every channel on its own, by number.
std::vector<TuningWinch> TuningWinches(const ModeRecord& mode);

// "Лебёдка 1 - 12,5т": the capacity as "0.#".
std::string TuningWinchText(const TuningWinch& winch, const LocaleFormat& locale);

// The sum of the channel capacities of the winch's sensors.
double TuningNominalLoad(const ModeRecord& mode, const TuningWinch& winch);

// floor(delta x nominal ÷ real + 0.5); refused without a real load.
Outcome<int> RescaledDelta(int delta, double nominalLoad, double realLoad);

// "Единиц АЦП на тонну": delta ÷ the channel capacity, "0.00"; empty for a zero capacity.
std::string AdcUnitsPerTonneText(int delta, float channelCapacity, const LocaleFormat& locale);

// The refusal of a point the normalisation block cannot hold, worded as the list's.
std::string PointOutsideBlockText(int point);

// Sensor `sensor` (0..3) of mode `mode` (1..4): zero and nominal point into page 0 and the data
// version 2, 0, 0; a point the block cannot hold (outside -32768..32767) refuses and nothing
// changes.
Status StoreSensorPoints(MutableBytes page0, int mode, int sensor, int zero, int nominal);

} // namespace kovl
