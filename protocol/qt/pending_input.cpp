/*
 * Asks the system through FIONREAD how many received bytes wait unread on a descriptor, consuming
 * none of them.
 */
#include "protocol/qt/pending_input.h"

#include <sys/ioctl.h>

namespace kovl {

std::size_t PendingInputInSystem(qintptr descriptor) {
    if (descriptor < 0)
        return 0;
    int count = 0;
    if (::ioctl(static_cast<int>(descriptor), FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<std::size_t>(count);
}

} // namespace kovl
