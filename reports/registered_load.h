#pragma once
// The load a cycle record registered for one winch, in tonnes, as protocol No 1 prints it.

#include <array>
#include <string>

#include "analysis/format.h"
#include "model/mode_record.h"
#include "model/ring_records.h"

namespace kovl {

// Printed when no capacity applies or the winch had no load; always with a point.
inline constexpr const char* kNoRegisteredLoad = "0.0";

// `winch` is 1..4 in the numbering of the cycle records: when channels 1 and 2 form one winch,
// the record's second winch is the third channel, and so on. The pair of channels 1 and 2 is
// taken as formed when any of the four modes says so, not only the cycle's own mode.
std::string RegisteredLoadText(const RingRecord& record, const std::array<ModeRecord, 4>& modes,
                               int winch, const LocaleFormat& locale);

} // namespace kovl
