#pragma once
// The display board's colour and alert: each sensor's load in whole percent (truncated toward
// zero) gives a level, the worst of the four colours indicator 1, and a countdown shared by
// every opening of the board paces the alert sound.

#include <cstdint>

#include "protocol/status_record.h"

namespace kovl {

enum class LoadLevel { Green, Yellow, Red };

// Below 90 %: green; 90 % up to below 110 %: yellow; 110 % and more: red.
LoadLevel SensorLoadLevel(std::int16_t hundredthsOfPercent);
LoadLevel WorstLoadLevel(const StatusRecord& record);

// The countdown as reloaded after an alert: a red board sounds every second tick, a yellow one
// every tenth, a green one never.
class AlertCountdown {
  public:
    // One board tick: whether the alert sounds now. A muted board counts on in silence.
    bool Tick(LoadLevel level, bool muted);
    int value() const { return value_; }

  private:
    int value_ = 0;
};

} // namespace kovl
