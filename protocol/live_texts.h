#pragma once
// The live texts that the load tuning and service mode windows show from the status record.

#include <string>
#include <string_view>

#include "protocol/status_record.h"

namespace kovl {

// "E-" + error number while an error bit is set; else the mode (1-based), "  Д", the sensor
// (1..4), ":" and its ADC code as an unsigned number: "1  Д2:16384".
std::string ServiceLiveText(const StatusRecord& record, int sensor);

// "Нагрузка в КОВЛ, т": indicator 1 or 2 (hundredths) in the shortest form.
std::string TuningIndicatorText(const StatusRecord& record, int indicator,
                                std::string_view decimalSeparator);

// "Режим №" of load tuning: the status mode + 1.
std::string TuningModeText(const StatusRecord& record);

} // namespace kovl
