#pragma once
// Page runs over the serial link of the reading device: one reading-device header per page, the
// 528 raw bytes of the page, no CRC. The run holds the link from its first page to its last.
//
// Without a CRC, a stray byte ahead of a page shifts it unnoticed; what gives it away is the
// page's own last byte left over. So a byte still waiting before the next header goes out, or
// arriving within kAfterLastPageWindow after the last page, makes the page before it suspect:
// the run waits for the line to be quiet (kSurplusQuiet, at most kSurplusDrainLimit), clears it
// and asks for that page again, at most kSurplusRepeats times; then it fails, naming the page.

#include <cstddef>

#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/link.h"
#include "protocol/run_control.h"

namespace kovl {

inline constexpr Milliseconds kReadingDeviceTimeout{500};
// A suspect page is asked for again at most this many times.
inline constexpr std::size_t kSurplusRepeats = 3;

inline constexpr const char* kWriteRangeMessage = "Страницы для записи вне образа регистратора";
inline constexpr const char* kReadingDeviceDataDifferMessage =
    "Данные в приборе считывания отличаются от записанных";

// Pages 0..745 in order. A page that does not come whole within the time-out fails the run,
// naming the page; `image` changes only after the last page came clean, so a failed run keeps
// it whole.
Status ReadingDeviceReadRun(Link& link, RecorderImage& image, const RunControl& control = {},
                            Milliseconds timeout = kReadingDeviceTimeout);

// `pageCount` pages of `image` from byte `startOffset` (a multiple of 528, within the 746 pages):
// header, the page's 528 bytes, then the device's 6-byte answer, whose content is not examined,
// before the next header. An answer that does not come fails the run, naming the page; an
// answer with bytes after it sends the page again, as above.
Status ReadingDeviceWriteRun(Link& link, ConstBytes image, std::size_t startOffset,
                             std::size_t pageCount, const RunControl& control = {},
                             Milliseconds timeout = kReadingDeviceTimeout);

// The pages of such a write read back (as a read run does) and compared whole with `image`: a
// difference fails with Verify, kReadingDeviceDataDifferMessage, the page and in the detail the
// first byte that differs. An acknowledged page is not yet a stored one.
Status ReadingDeviceVerifyRun(Link& link, ConstBytes image, std::size_t startOffset,
                              std::size_t pageCount, const RunControl& control = {},
                              Milliseconds timeout = kReadingDeviceTimeout);

} // namespace kovl
