#pragma once
// Input that came when none was asked for. A reply followed by more bytes may be shifted: a
// stray byte ahead of it takes its first place and pushes its own last byte over. So a byte
// still waiting before the next request, or arriving just after the last reply of a run, makes
// the reply it followed suspect: the run lets the line fall quiet, clears it and asks for that
// page again. Waiting for quiet is bounded, whatever the peer sends.

#include <cstddef>
#include <string_view>

#include "model/outcome.h"
#include "protocol/link.h"

namespace kovl {

// The quiet a run waits for before it asks for a suspect page again, and the most it waits.
inline constexpr Milliseconds kSurplusQuiet{50};
inline constexpr Milliseconds kSurplusDrainLimit{2000};
// How long after the last page of a run a byte still makes that page suspect.
inline constexpr Milliseconds kAfterLastPageWindow{20};

inline constexpr const char* kSurplusInputMessage = "Прибор прислал лишние байты";

struct DrainResult {
    std::size_t dropped = 0;
    bool quiet = false; // the line was quiet for the whole `quiet` before the limit
};

// Drops input until nothing has come for `quiet`, or until `limit` has passed in all, however
// the peer sends. The time is the link's own (its reads' time-outs; virtual for the in-memory
// link).
DrainResult DrainUntilQuiet(Link& link, Milliseconds quiet, Milliseconds limit);

// Protocol, kSurplusInputMessage; detail "лишних байт: N".
Failure SurplusInput(std::size_t dropped);

// After a reply: lets `window` pass, then fails (SurplusInput, `context` appended) when
// anything has come meanwhile or was still waiting; clears it either way.
Status NothingFollows(Link& link, Milliseconds window, std::string_view context);

} // namespace kovl
