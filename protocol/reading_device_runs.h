#pragma once
// Page runs over the serial link of the reading device: one reading-device header per page, the
// 528 raw bytes of the page, no CRC. The run holds the link from its first page to its last.

#include <cstddef>

#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/link.h"
#include "protocol/run_control.h"

namespace kovl {

inline constexpr Milliseconds kReadingDeviceTimeout{500};

inline constexpr const char* kWriteRangeMessage = "Страницы для записи вне образа регистратора";

// Pages 0..745 in order. A page that does not come whole within the time-out fails the run,
// naming the page; `image` changes only after the last page came, so a failed run keeps it whole.
Status ReadingDeviceReadRun(Link& link, RecorderImage& image, const RunControl& control = {},
                            Milliseconds timeout = kReadingDeviceTimeout);

// `pageCount` pages of `image` from byte `startOffset` (a multiple of 528, within the 746 pages):
// header, the page's 528 bytes, then the device's 6-byte answer, whose content is not examined,
// before the next header. An answer that does not come fails the run, naming the page.
Status ReadingDeviceWriteRun(Link& link, ConstBytes image, std::size_t startOffset,
                             std::size_t pageCount, const RunControl& control = {},
                             Milliseconds timeout = kReadingDeviceTimeout);

} // namespace kovl
