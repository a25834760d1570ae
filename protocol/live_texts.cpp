/*
 * Formats values of a status record as short display strings. An error number takes precedence in
 * the service text; the tuning texts show their values regardless of it.
 */
#include "protocol/live_texts.h"

#include <algorithm>

#include "protocol/status_texts.h"

namespace kovl {

std::string ServiceLiveText(const StatusRecord& record, int sensor) {
    if (ShowsErrorNumber(record))
        return ErrorNumberText(record);
    // `sensor` counts from 0 and is clamped while still signed, so -1 selects entry 0 and shows as
    // Д1 instead of becoming a huge index.
    const auto index =
        static_cast<std::size_t>(std::clamp(sensor, 0, static_cast<int>(kStatusSensorCount) - 1));
    std::string text = std::to_string(record.currentMode + 1);
    text += "  Д";
    text += std::to_string(index + 1);
    text += ':';
    text += std::to_string(record.adc[index]);
    return text;
}

std::string TuningIndicatorText(const StatusRecord& record, int indicator,
                                std::string_view decimalSeparator) {
    return HundredthsText(indicator == 2 ? record.indicator2 : record.indicator1, decimalSeparator);
}

std::string TuningModeText(const StatusRecord& record) {
    return std::to_string(record.currentMode + 1);
}

} // namespace kovl
