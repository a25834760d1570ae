// Waiting for a line to fall quiet: counted from the last byte, dropping what comes, and never
// longer than its limit however the peer sends.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/in_memory_link.h"
#include "protocol/surplus_input.h"

namespace kovl {
namespace {

TEST(SurplusInput, ADrainWaitsForQuietAfterTheLastByteWithinItsLimit) {
    const struct {
        const char* name;
        std::vector<int> arrivals; // ms from the start, one byte each
        int expectedEnd;
        bool quiet;
        std::size_t dropped;
    } cases[] = {
        {"nothing comes", {}, 50, true, 0},
        {"one byte at once", {0}, 50, true, 1},
        {"bytes for a while", {0, 30, 60, 95}, 145, true, 4},
        {"a byte every 40 ms",
         {0, 40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 440, 480},
         200,
         false,
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        auto ends = InMemoryLink::Connect(clock);
        for (const int at : c.arrivals)
            ends.remote->SendAfter(Milliseconds{at}, std::vector<std::uint8_t>{0x5A});
        const DrainResult drained =
            DrainUntilQuiet(*ends.local, Milliseconds{50}, Milliseconds{200});
        EXPECT_EQ(clock.Now(), Milliseconds{c.expectedEnd});
        EXPECT_EQ(drained.quiet, c.quiet);
        EXPECT_EQ(drained.dropped, c.dropped);
    }
}

} // namespace
} // namespace kovl
