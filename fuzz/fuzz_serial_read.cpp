// The serial read run of the reading device (psi-read, "Загрузить") against a device whose
// faults the input scripts (faulty_devices.h): a seed byte for the device's image, then one
// fault per request. Whatever the device does, a run that succeeds holds the device's image
// byte for byte, a run that fails leaves the caller's image as it was (so nothing is saved),
// and the run ends within its bound of time.
#include <cstddef>
#include <cstdint>

#include "fuzz/faulty_devices.h"
#include "fuzz/read_target.h"
#include "protocol/reading_device_runs.h"
#include "protocol/surplus_input.h"

namespace {

using namespace kovl;
using namespace kovl::fuzz;

// Each request waits at most its time-out, the window after the last page and one wait for
// quiet; a page is asked for at most 1 + kSurplusRepeats times.
constexpr Milliseconds kMostPerRequest =
    kReadingDeviceTimeout + kAfterLastPageWindow + kSurplusDrainLimit;
constexpr auto kMostRequests = kPageCount * (1 + kSurplusRepeats);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t seed = TakeByte(input);
    FaultScript script(input);
    FaultyReadingDevice device(script);
    FillPattern(device.image(), seed);

    ReadTarget target(seed);
    const Status run = ReadingDeviceReadRun(device.client(), target.image());
    target.CheckOutcome(run, device.image());
    KOVL_FUZZ_CHECK(device.clock().Now() <= kMostPerRequest * kMostRequests);
    return 0;
}
