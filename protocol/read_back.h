#pragma once
// Reading written pages back: a device that acknowledges a write but stores something else must
// not pass silently. A difference is a Verify failure naming the page and the first byte.

#include <cstddef>

#include "model/bytes.h"
#include "model/outcome.h"
#include "protocol/exchange.h"
#include "protocol/link.h"

namespace kovl {

inline constexpr const char* kWrittenDataDifferMessage =
    "Данные в приборе отличаются от записанных";

// `written` and `readBack` hold whole pages, the first of them being page `firstPage`. The
// failure says `message`, the page and in the detail the byte within it ("байт 17").
Status ComparePages(ConstBytes written, ConstBytes readBack, std::size_t firstPage,
                    const char* message = kWrittenDataDifferMessage);

// Reads one block page back (the block read) and compares it with the 528 bytes written.
Status VerifyBlockPage(Link& link, std::size_t page, ConstBytes written,
                       const ExchangeTimings& timings = {});

} // namespace kovl
