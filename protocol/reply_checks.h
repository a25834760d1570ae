#pragma once
// The checks of a reply, as failures a caller can tell apart. A CRC mismatch carries both CRCs
// in `detail` ("3A и 5C"), so a window can show its caption, e.g.
// "Ошибка прямой связи! Перезапустите прибор КОВЛ!   " + detail.

#include <string_view>

#include "model/bytes.h"
#include "model/outcome.h"
#include "protocol/replies.h"

namespace kovl {

inline constexpr const char* kReplyCrcMessage = "Ошибка контрольной суммы ответа";
inline constexpr const char* kNoAcknowledgementMessage = "Прибор не подтвердил запись";

// Checksum when the last byte is not the CRC-8 of the others.
Status CrcCheck(const ReplyCrc& crc, std::string_view context);
Status CrcCheck(ConstBytes reply, std::string_view context);
// Protocol unless the reply starts AA BB; detail: the bytes received, in hexadecimal.
Status AcknowledgementCheck(ConstBytes reply, std::string_view context);

} // namespace kovl
