/*
 * Builds the Failure values for timeouts, closed or busy links and cancelled operations, so their
 * wording stays in one place. Read failures carry the byte count in the detail, apart from the
 * message, and page context is appended to the message afterwards.
 */
#include "protocol/link_failures.h"

#include <string>

namespace kovl {

namespace {
std::string ReceivedText(std::size_t received, std::size_t wanted) {
    std::string text = "получено ";
    text += std::to_string(received);
    text += " из ";
    text += std::to_string(wanted);
    text += " байт";
    return text;
}
} // namespace

Failure ReadTimedOut(std::size_t received, std::size_t wanted, Milliseconds timeout) {
    std::string message = "Прибор не ответил за ";
    message += std::to_string(timeout.count());
    message += " мс";
    return Failure{FailureKind::Timeout, std::move(message), ReceivedText(received, wanted)};
}

Failure ReadClosed(std::size_t received, std::size_t wanted) {
    return Failure{FailureKind::Closed, kLinkClosedMessage, ReceivedText(received, wanted)};
}

Failure WriteClosed() {
    return Failure{FailureKind::Closed, kLinkClosedMessage};
}

Failure LinkBusy() {
    return Failure{FailureKind::Busy, kLinkBusyMessage};
}

Failure OperationCancelled() {
    return Failure{FailureKind::Cancelled, kOperationCancelledMessage};
}

// Works on its own copy of the failure and extends the message alone, so kind and detail reach the
// caller unchanged. An empty context adds no parentheses.
Failure WithContext(Failure failure, std::string_view context) {
    if (!context.empty()) {
        failure.message += " (";
        failure.message += context;
        failure.message += ")";
    }
    return failure;
}

std::string PageContext(std::size_t page) {
    std::string text = "страница ";
    text += std::to_string(page);
    return text;
}

} // namespace kovl
