// One settings block written and read back (wifi-block write, the parameter editor) against a
// limiter whose faults the input scripts (faulty_devices.h): a page byte (one of the block
// pages), a seed byte, then one fault for the write and one for the read-back. A write that
// is reported done left the device holding every byte sent but the device's own; a failure
// names its block. Both end within their bound of time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/faulty_devices.h"
#include "protocol/settings_blocks.h"
#include "protocol/surplus_input.h"

namespace {

using namespace kovl;
using namespace kovl::fuzz;

constexpr std::array<std::size_t, 9> kBlockPages = {0, 1, 2, 3, 4, 5, 6, 22, 23};

// Two exchanges, each with its drains and time-out, and the window after the read-back.
constexpr Milliseconds kMostTime =
    2 * (kDrainLimit + kReplyTimeout + kDrainLimit + Milliseconds{10}) + kAfterLastPageWindow;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    const std::size_t page = kBlockPages[TakeByte(input) % kBlockPages.size()];
    const std::uint8_t seed = TakeByte(input);
    FaultScript script(input);
    FaultyWifiDevice device(script);
    FillPattern(device.image(), seed);

    // What is written: the device's page with every fifth byte changed.
    PageBytes written{};
    const ConstBytes stored = device.image().page(page);
    for (std::size_t i = 0; i < kPageSize; ++i)
        written[i] = static_cast<std::uint8_t>(stored[i] ^ (i % 5 == 0 ? seed | 1 : 0));

    const Status done = WriteSettingsBlock(device.client(), page, written, "Фаззер");
    if (done) {
        const ConstBytes kept = device.image().page(page);
        for (std::size_t i = 0; i < kPageSize; ++i)
            KOVL_FUZZ_CHECK(IsDeviceOwnedByte(page, i) || kept[i] == written[i]);
    } else {
        const std::string named = BlockWriteFailedText(page);
        KOVL_FUZZ_CHECK(done.message().compare(0, named.size(), named) == 0);
    }
    KOVL_FUZZ_CHECK(device.clock().Now() <= kMostTime);
    return 0;
}
