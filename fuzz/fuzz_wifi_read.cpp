// The whole-image read over Wi-Fi (wifi-read, "Прочитать регистратор параметров") against a
// limiter whose faults the input scripts (faulty_devices.h): an options byte (the repeats of a
// page, 0..3), a seed byte for the device's image, then one fault per request, readiness
// first. The timings are the programs' own. A read that succeeds holds the device's image byte
// for byte, one that fails leaves the caller's image as it was (so nothing is saved), and the
// read ends within its bound of time.
#include <cstddef>
#include <cstdint>

#include "fuzz/faulty_devices.h"
#include "fuzz/read_target.h"
#include "protocol/image_transfer.h"
#include "protocol/surplus_input.h"

namespace {

using namespace kovl;
using namespace kovl::fuzz;

// One request: the drain before it, the time-out, the drain after it, the window after the
// last page and the wait for quiet before a repeat, with the pauses of the run.
constexpr Milliseconds kMostPerRequest = kDrainLimit + kReplyTimeout + kDrainLimit +
                                         kAfterLastPageWindow + kSurplusDrainLimit +
                                         kPauseAfterReadiness;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    PageRunOptions options;
    options.maxRepeats = TakeByte(input) % 4u;
    options.timings.settleTime = kLateReplySettle;
    const std::uint8_t seed = TakeByte(input);
    FaultScript script(input);
    FaultyWifiDevice device(script);
    FillPattern(device.image(), seed);

    ReadTarget target(seed);
    const Status read = ReadWholeImage(device.client(), target.image(), options);
    target.CheckOutcome(read, device.image());
    const auto requests = 1 + kPageCount * (options.maxRepeats + 1);
    KOVL_FUZZ_CHECK(device.clock().Now() <= kMostPerRequest * requests);
    return 0;
}
