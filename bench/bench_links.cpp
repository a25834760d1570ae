// Our own cost of the page runs, with the transport taken out: an in-memory link whose far end
// answers at once, on a virtual clock (pauses and time-outs cost nothing). What remains is
// framing, copying, input clearing and the checks for surplus and the progress callback, per
// run of 746 pages. The counter "virtual_ms" is the time the run lets pass on the line by its
// own waits (the pauses, the window after the last page), the same on any machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "protocol/in_memory_link.h"
#include "protocol/reading_device_header.h"
#include "protocol/reading_device_runs.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"

namespace kovl {
namespace {

// The sum is cut to its low eight bits, so the pattern wraps within the image. The added page
// number i / kPageSize shifts it by one more from page to page.
std::unique_ptr<RecorderImage> PatternImage() {
    auto image = std::make_unique<RecorderImage>();
    for (std::size_t i = 0; i < image->bytes.size(); ++i)
        image->bytes[i] = static_cast<std::uint8_t>(i * 7 + i / kPageSize);
    return image;
}

void BM_ReadingDeviceReadRun(benchmark::State& state) {
    const auto served = PatternImage();
    auto target = std::make_unique<RecorderImage>();
    VirtualClock clock;
    auto ends = InMemoryLink::Connect(clock);
    ends.remote->SetResponder([&](ConstBytes header, InMemoryLink& self) {
        const std::size_t page = ReadU16(header, 2);
        if (header.size() == kReadingDeviceHeaderSize && page < kPageCount)
            self.SendAfter(Milliseconds{0}, served->page(page));
    });
    std::size_t pagesDone = 0;
    RunControl control;
    control.progress = [&](std::size_t done, std::size_t) { pagesDone = done; };
    const Milliseconds start = clock.Now();
    for (auto _ : state) {
        auto run = ReadingDeviceReadRun(*ends.local, *target, control);
        if (!run)
            state.SkipWithError(run.message().c_str());
        benchmark::DoNotOptimize(target->bytes.data());
    }
    state.counters["virtual_ms"] = static_cast<double>((clock.Now() - start).count()) /
                                   static_cast<double>(state.iterations());
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPageCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(pagesDone);
}
BENCHMARK(BM_ReadingDeviceReadRun)->Unit(benchmark::kMillisecond);

void BM_WholeImageReadOverTheDeviceProtocol(benchmark::State& state) {
    const auto served = PatternImage();
    auto target = std::make_unique<RecorderImage>();
    VirtualClock clock;
    auto ends = InMemoryLink::Connect(clock);
    ends.remote->SetResponder([&](ConstBytes bytes, InMemoryLink& self) {
        const auto request = ParseRequestHeader(bytes);
        if (!request)
            return;
        if (request->subCode == kReadReadiness) {
            self.SendAfter(Milliseconds{0}, Acknowledgement());
        } else if (request->page < kPageCount) {
            self.SendAfter(Milliseconds{0}, PageReply(served->page(request->page)));
        }
    });
    const Milliseconds start = clock.Now();
    for (auto _ : state) {
        auto run = ReadWholeImage(*ends.local, *target);
        if (!run)
            state.SkipWithError(run.message().c_str());
        benchmark::DoNotOptimize(target->bytes.data());
    }
    state.counters["virtual_ms"] = static_cast<double>((clock.Now() - start).count()) /
                                   static_cast<double>(state.iterations());
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPageCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeImageReadOverTheDeviceProtocol)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kovl
