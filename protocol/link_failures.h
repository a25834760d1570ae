#pragma once
// The failures of a link, worded once so that every adapter and every exchange reports the
// same texts. Context (the page, the block) goes in parentheses after the message.

#include <cstddef>
#include <string>
#include <string_view>

#include "model/outcome.h"
#include "protocol/link.h"

namespace kovl {

inline constexpr const char* kLinkClosedMessage = "Связь с прибором прервана";
inline constexpr const char* kLinkBusyMessage = "Связь занята другим обменом";
inline constexpr const char* kOperationCancelledMessage = "Операция отменена";

// Detail "получено 312 из 528 байт".
Failure ReadTimedOut(std::size_t received, std::size_t wanted, Milliseconds timeout);
Failure ReadClosed(std::size_t received, std::size_t wanted);
Failure WriteClosed();
Failure LinkBusy();
Failure OperationCancelled();

// "Прибор не ответил за 1000 мс" + " (страница 17)".
Failure WithContext(Failure failure, std::string_view context);
// "страница 17"
std::string PageContext(std::size_t page);

} // namespace kovl
