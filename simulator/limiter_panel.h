#pragma once
// The end of every model tick: the lamps of the front panel and the relay outputs.

#include "simulator/limiter_model.h"

namespace kovl {

// The position load of the crane (joint winch operation) or of the leading winch, plus 0.5;
// 0 in service mode.
double LoadBarValue(const LimiterModel& model);

void UpdateLamps(LimiterModel& model);

// Stop relays off while an error is pending and back when it has gone; then the relay byte is
// the OR of the masks of the active output functions (service mode: the service relay byte).
// Returns whether the computer beeps: a position released, the warning tone on, an error just
// gone, a channel overloaded.
bool UpdateOutputs(LimiterModel& model, int errorBefore);

} // namespace kovl
