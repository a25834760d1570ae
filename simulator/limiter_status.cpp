// The status record built from the model.
#include <cmath>
#include <limits>

#include "simulator/limiter_model.h"

namespace kovl {

namespace {

// Truncated toward zero and held inside the field, so an extreme load never wraps round.
template <class Field> Field Hundredths(double value) {
    if (!std::isfinite(value))
        return 0;
    const double truncated = std::trunc(value);
    const double low = std::numeric_limits<Field>::min();
    const double high = std::numeric_limits<Field>::max();
    return static_cast<Field>(truncated < low ? low : (truncated > high ? high : truncated));
}

} // namespace

StatusRecordBytes ModelStatusRecord(const LimiterModel& model, int mode) {
    StatusRecord record;
    record.bits[kStatusOutputs] = model.relayOutputs;
    record.currentMode = static_cast<std::uint8_t>(mode);
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        record.adc[k] = static_cast<std::uint16_t>(model.sensors[k].bar.position & 0xFFFF);
        record.sensorLoad[k] = Hundredths<std::int16_t>(double{model.sensors[k].load} * 100.0);
    }
    record.indicator1 = Hundredths<std::uint16_t>(model.craneTonnesHundredths);
    record.indicator2 = Hundredths<std::uint16_t>(double{model.craneLoad} * 100.0);
    return EncodeStatusRecord(record);
}

} // namespace kovl
