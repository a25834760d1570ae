#include "config/service_mode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/load_tuning.h"

namespace kovl {

SensorsInUse ServiceSensorsInUse(const ModeRecord& mode) {
    SensorsInUse inUse{};
    // A capacity that is NaN compares false and counts as not in use.
    for (std::size_t k = 0; k < kServiceSensorCount; ++k)
        inUse[k] = mode.channelCapacities[k] > 0.0f;
    return inUse;
}

std::optional<int> ServiceSensorFrom(int current, bool advance, const SensorsInUse& inUse) {
    const int count = static_cast<int>(kServiceSensorCount);
    // An index out of range is pulled to the nearest sensor before the search. With current 3,
    // advance set and only sensor index 1 in use, the start wraps to 0 and the search returns 1.
    int sensor = std::clamp(current, 0, count - 1);
    if (advance)
        sensor = (sensor + 1) % count;
    // Once round at most: a mode without a sensor in use has nothing to choose.
    for (int step = 0; step < count; ++step) {
        const int candidate = (sensor + step) % count;
        if (inUse[static_cast<std::size_t>(candidate)])
            return candidate;
    }
    return std::nullopt;
}

Outcome<std::int16_t> ServiceNominalPoint(int zero, int nominal, double nominalLoad,
                                          double realLoad) {
    if (!(realLoad > 0.0) || !std::isfinite(nominalLoad))
        return Failure{FailureKind::InvalidInput, kServiceNoRealLoadMessage};
    const double k = nominalLoad / realLoad;
    // A real load that is tiny beside the nominal one makes the ratio infinite; with the zero
    // equal to the nominal point that gives no number at all (0 x infinity).
    if (!std::isfinite(k))
        return Failure{FailureKind::InvalidInput, kServiceLoadRatioMessage};
    const double point = std::trunc(zero + (nominal - zero) * k);
    if (point < std::numeric_limits<std::int16_t>::min() ||
        point > std::numeric_limits<std::int16_t>::max())
        return Failure{FailureKind::InvalidInput,
                       PointOutsideBlockText(static_cast<int>(std::clamp(point, -1e9, 1e9)))};
    return static_cast<std::int16_t>(point);
}

// Boxes at index 0 and 2 give 1 + 4 = 5; ServiceRelayBoxes reverses it.
std::uint8_t ServiceRelayByte(const RelayBoxes& boxes) {
    std::uint8_t byte = 0;
    for (std::size_t n = 0; n < kServiceRelayCount; ++n)
        if (boxes[n])
            byte = static_cast<std::uint8_t>(byte | (1u << n));
    return byte;
}

RelayBoxes ServiceRelayBoxes(std::uint8_t relayByte) {
    RelayBoxes boxes{};
    for (std::size_t n = 0; n < kServiceRelayCount; ++n)
        boxes[n] = ((relayByte >> n) & 1u) != 0;
    return boxes;
}

int ServiceSensorTonnes(const ModeRecord& mode, int sensor) {
    if (sensor < 0 || sensor >= static_cast<int>(kServiceSensorCount))
        return 0;
    const float capacity = mode.channelCapacities[static_cast<std::size_t>(sensor)];
    if (!std::isfinite(capacity))
        return 0;
    // The clamp keeps the conversion to int defined for huge capacities; 12.9 gives 12.
    return static_cast<int>(std::clamp(std::trunc(capacity), -1e9f, 1e9f));
}

} // namespace kovl
