#include "protocol/surplus_input.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "protocol/link_failures.h"

namespace kovl {

namespace {

// The quiet is watched in steps of a fifth of it, each a read that ends when a byte comes, so
// the quiet is counted from the last byte exactly.
Milliseconds StepOf(Milliseconds quiet) {
    return std::max(Milliseconds{1}, quiet / 5);
}

} // namespace

DrainResult DrainUntilQuiet(Link& link, Milliseconds quiet, Milliseconds limit) {
    DrainResult result;
    result.dropped = link.ClearInput();
    const Milliseconds step = StepOf(quiet);
    Milliseconds quietFor{0};
    // Every wait counts whole, even one that a byte ended early: the limit holds in any case.
    Milliseconds spent{0};
    while (quietFor < quiet && spent < limit) {
        const Milliseconds wait = std::min({step, quiet - quietFor, limit - spent});
        spent += wait;
        std::uint8_t byte = 0;
        if (link.ReadExactly({&byte, 1}, wait)) {
            // The rest of what came with it goes at once, so a burst costs one wait.
            result.dropped += 1 + link.ClearInput();
            quietFor = Milliseconds{0};
        } else {
            quietFor += wait;
        }
    }
    result.quiet = quietFor >= quiet;
    return result;
}

Status NothingFollows(Link& link, Milliseconds window, std::string_view context) {
    if (window.count() > 0)
        link.Pause(window);
    if (const std::size_t surplus = link.ClearInput(); surplus > 0)
        return WithContext(SurplusInput(surplus), context);
    return Success();
}

Failure SurplusInput(std::size_t dropped) {
    std::string detail = "лишних байт: ";
    detail += std::to_string(dropped);
    return Failure{FailureKind::Protocol, kSurplusInputMessage, std::move(detail)};
}

} // namespace kovl
