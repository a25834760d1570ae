/*
 * Decides which failure kinds end a whole-image run and words the failure of a page given up on.
 */
#include "device/page_repeats.h"

#include <utility>

#include "protocol/link_failures.h"

namespace kovl::device {

bool EndsTheRun(FailureKind kind) {
    return kind == FailureKind::Closed || kind == FailureKind::Busy ||
           kind == FailureKind::Cancelled || kind == FailureKind::InvalidInput;
}

// The last failure keeps its kind; its message and detail are joined into the new detail.
Failure GaveUp(const char* what, std::size_t page, std::size_t requests, const Failure& last) {
    std::string message = what;
    message += ": ";
    message += PageContext(page);
    message += ", запросов: ";
    message += std::to_string(requests);
    std::string detail = last.message;
    if (!last.detail.empty()) {
        detail += ": ";
        detail += last.detail;
    }
    return Failure{last.kind, std::move(message), std::move(detail)};
}

} // namespace kovl::device
