// A whole read run over the serial link against psi-emu on a pseudo-terminal, which moves bytes
// at memory speed: the time per page is our own cost (header, pumped wait, copy, progress bar,
// event processing) plus the emulator's, so it bounds ours from above. On the real line a page
// is 538 bytes x 11 bits at 500000 baud, about 11.8 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProgressBar>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "model/data_file.h"
#include "protocol/qt/serial_reading_device.h"
#include "tests/serial/emulator_process.h"
#include "tools/sample/sample_generator.h"

namespace {

void BM_ReadingDeviceReadRunOverPty(benchmark::State& state) {
    const auto served = std::filesystem::temp_directory_path() /
                        ("kovl-bench-psi-" + std::to_string(::getpid()) + ".bbu");
    if (!kovl::SaveDataFile(served, *kovl::NewSampleImage({21, true}))) {
        state.SkipWithError("cannot write the served image");
        return;
    }
    kovl::test::EmulatorProcess emulator({served.string()});
    if (!emulator.running()) {
        state.SkipWithError("psi-emu did not start");
        return;
    }
    // The status bar's progress bar, as the window moves it.
    QProgressBar bar;
    bar.setRange(0, static_cast<int>(kovl::kPageCount));
    bar.show();
    kovl::RunControl control;
    control.progress = [&bar](std::size_t done, std::size_t) {
        bar.setValue(static_cast<int>(done));
    };
    auto image = std::make_unique<kovl::RecorderImage>();
    for (auto _ : state) {
        const kovl::Status run =
            kovl::ReadImageThroughReadingDevice(emulator.port(), *image, control);
        if (!run) {
            state.SkipWithError(run.message().c_str());
            break;
        }
    }
    emulator.Stop();
    std::filesystem::remove(served);
    const double pages = static_cast<double>(state.iterations()) * kovl::kPageCount;
    state.counters["per_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["wire_page_ms"] = 538.0 * 11.0 / 500000.0 * 1000.0;
}
BENCHMARK(BM_ReadingDeviceReadRunOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
