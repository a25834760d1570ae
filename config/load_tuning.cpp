/*
 * Lists the winches a mode allows to be tuned, computes the figures for them and stores a sensor's
 * zero and nominal points. The sensor marks set in TuningWinches decide which channel capacities
 * TuningNominalLoad adds up, and that sum serves as the nominal load when a delta is rescaled.
 * StoreSensorPoints alone writes to the page, after its checks have passed.
 */
#include "config/load_tuning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/normalisation_block.h"
#include "model/recorder_image.h"

namespace kovl {

namespace {

TuningWinch Winch(int number, float capacity, std::initializer_list<int> sensors) {
    TuningWinch winch{number, capacity, {}};
    for (const int sensor : sensors)
        winch.sensors[static_cast<std::size_t>(sensor)] = true;
    return winch;
}

bool Alone(const ModeRecord& mode, std::size_t channel) {
    return mode.channelAlone[channel] != 0;
}

// Guards the narrowing casts to 16 bits when a point is stored.
bool FitsPoint(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

std::string PointOutsideBlockText(int point) {
    return "«" + std::to_string(point) + "» не является целым числом от -32768 до 32767";
}

std::vector<TuningWinch> TuningWinches(const ModeRecord& mode) {
    const bool pair1 = mode.flagsA.winch1IsPair;
    const bool pair2 = mode.flagsA.winch2IsPair;
    const auto& channel = mode.channelCapacities;
    const auto& pair = mode.pairCapacities;
    std::vector<TuningWinch> winches;
    if (pair1 && pair2) {
        winches.push_back(Winch(1, pair[0], {0, 1}));
        winches.push_back(Winch(2, pair[1], {2, 3}));
    } else if (pair1) {
        winches.push_back(Winch(1, pair[0], {0, 1}));
        // Numbers stay tied to channels: if channel 3 is not alone but channel 4 is, the list
        // holds winches 1 and 3 with no 2.
        if (Alone(mode, 2))
            winches.push_back(Winch(2, channel[2], {2}));
        if (Alone(mode, 3))
            winches.push_back(Winch(3, channel[3], {3}));
    } else if (pair2) {
        // Channels 1 and 2 are not offered here, even when they are marked as working alone.
        winches.push_back(Winch(2, pair[1], {2, 3}));
    } else {
        for (int k = 0; k < 4; ++k)
            if (Alone(mode, static_cast<std::size_t>(k)))
                winches.push_back(Winch(k + 1, channel[static_cast<std::size_t>(k)], {k}));
    }
    return winches;
}

std::string TuningWinchText(const TuningWinch& winch, const LocaleFormat& locale) {
    std::string text = "Лебёдка ";
    text += std::to_string(winch.number);
    text += " - ";
    text += FormatOptionalDecimal(static_cast<double>(winch.capacity), locale);
    text += "т";
    return text;
}

// Uses channel capacities even for a pair, so a 10 t pair over two 6 t channels gives 12, not the
// 10 shown in its text.
double TuningNominalLoad(const ModeRecord& mode, const TuningWinch& winch) {
    double sum = 0.0;
    for (std::size_t k = 0; k < kTuningSensorCount; ++k)
        if (winch.sensors[k])
            sum += static_cast<double>(mode.channelCapacities[k]);
    return sum;
}

// A delta of 1000 with nominal 10 and real 8 gives 1250. Halves go upward for negative values too:
// -2.5 becomes -2.
Outcome<int> RescaledDelta(int delta, double nominalLoad, double realLoad) {
    // Written as a negated comparison so that a NaN load is refused along with zero and negative
    // ones.
    if (!(realLoad > 0.0) || !std::isfinite(nominalLoad))
        return Failure{FailureKind::InvalidInput, "Нет реальной нагрузки"};
    // Beyond any point the block holds, so StoreSensorPoints refuses it.
    const double scaled = std::clamp(std::floor(delta * nominalLoad / realLoad + 0.5), -1e6, 1e6);
    // The clamp also keeps this cast defined, since a double outside the range of int must not be
    // converted.
    return static_cast<int>(scaled);
}

std::string AdcUnitsPerTonneText(int delta, float channelCapacity, const LocaleFormat& locale) {
    if (channelCapacity == 0.0f)
        return {};
    return FormatFixed(delta / static_cast<double>(channelCapacity), 2, locale);
}

Status StoreSensorPoints(MutableBytes page0, int mode, int sensor, int zero, int nominal) {
    // Modes count from 1 and sensors from 0, which is why only the mode is reduced by one when
    // indexing.
    if (page0.size() < kPageSize || mode < 1 || mode > kModeCount || sensor < 0 || sensor > 3)
        return Failure{FailureKind::InvalidInput, "Нет такого датчика или режима"};
    // Both points are tested before anything is decoded, so a bad nominal point cannot leave a new
    // zero point behind.
    for (const int point : {zero, nominal})
        if (!FitsPoint(point))
            return Failure{FailureKind::InvalidInput, PointOutsideBlockText(point)};
    // The whole block is decoded and encoded again, which carries the points of the other modes
    // and sensors through.
    NormalisationBlock block = DecodeNormalisationBlock(page0);
    block[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(sensor)] = {
        static_cast<std::int16_t>(zero), static_cast<std::int16_t>(nominal)};
    EncodeNormalisationBlock(block, page0);
    StampDataVersion(page0);
    return Success();
}

} // namespace kovl
