#include "protocol/board_signal.h"

#include <algorithm>

namespace kovl {

LoadLevel SensorLoadLevel(std::int16_t hundredthsOfPercent) {
    const int percent = hundredthsOfPercent / 100; // truncates toward zero
    if (percent < 90)
        return LoadLevel::Green;
    if (percent < 110)
        return LoadLevel::Yellow;
    return LoadLevel::Red;
}

LoadLevel WorstLoadLevel(const StatusRecord& record) {
    LoadLevel worst = LoadLevel::Green;
    for (const std::int16_t load : record.sensorLoad)
        worst = std::max(worst, SensorLoadLevel(load));
    return worst;
}

bool AlertCountdown::Tick(LoadLevel level, bool muted) {
    // The countdown starts at 0, so a board that opens green would beep once; green never does.
    const bool sounds = value_ == 0 && !muted && level != LoadLevel::Green;
    if (value_ <= 0) {
        switch (level) {
        case LoadLevel::Green:
            value_ = -1;
            break;
        case LoadLevel::Yellow:
            value_ = 10;
            break;
        case LoadLevel::Red:
            value_ = 2;
            break;
        }
    }
    --value_;
    return sounds;
}

} // namespace kovl
