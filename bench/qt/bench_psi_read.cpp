// A whole read run over the serial link against psi-emu on a pseudo-terminal, which moves bytes
// at memory speed: the time per page is our own cost (header, pumped wait, copy, progress bar,
// event processing, the checks for surplus) plus the emulator's, so it bounds ours from above.
// On the real line a page is 538 bytes x 11 bits at 500000 baud, about 11.8 ms.
//
// The runs against their floor, measured in the same run: a bare blocking client on the same
// terminal that sends the same headers and reads the same answers with nothing else (no event
// loop, no checks, no read-back). The counter "ratio" is run time / floor time; set side by side
// for two versions of the runs, it gives what a change costs on a machine that is shared.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProgressBar>

#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "bench/support/floor_timing.h"
#include "model/data_file.h"
#include "protocol/qt/serial_reading_device.h"
#include "protocol/reading_device_header.h"
#include "protocol/request_frames.h"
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

using kovl::bench::SkipWith;

// The terminal, raw, for the bare client.
int OpenRaw(const std::string& port) {
    const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios settings{};
    if (::tcgetattr(fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

bool ReadAll(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        pollfd descriptor{fd, POLLIN, 0};
        if (::poll(&descriptor, 1, 500) <= 0)
            return false;
        const ssize_t n = ::read(fd, into + got, count - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    return ::write(fd, bytes, count) == static_cast<ssize_t>(count);
}

// The floor of a read run: 746 headers, 746 pages.
bool BareRead(int fd, kovl::RecorderImage& image) {
    for (std::size_t page = 0; page < kovl::kPageCount; ++page) {
        const auto header = kovl::BuildReadingDeviceHeader(kovl::kFunctionRead,
                                                           static_cast<std::uint16_t>(page), 0);
        if (!WriteAll(fd, header.data(), header.size()) ||
            !ReadAll(fd, image.page(page).data(), kovl::kPageSize))
            return false;
    }
    return true;
}

// The floor of a write-back: eight headers with their pages, eight answers.
bool BareWrite(int fd, const kovl::RecorderImage& image) {
    std::array<std::uint8_t, kovl::kReadingDeviceWriteReplySize> answer{};
    for (std::size_t page = 0; page < kovl::kWriteBackPageCount; ++page) {
        const auto header = kovl::BuildReadingDeviceHeader(kovl::kFunctionWrite,
                                                           static_cast<std::uint16_t>(page), 0);
        if (!WriteAll(fd, header.data(), header.size()) ||
            !WriteAll(fd, image.page(page).data(), kovl::kPageSize) ||
            !ReadAll(fd, answer.data(), answer.size()))
            return false;
    }
    return true;
}

// `bare` then `run`, each iteration; the manual time is the run's.
template <class Bare, class Run>
void AgainstTheFloor(benchmark::State& state, std::uint32_t seed, Bare bare, Run run) {
    const auto served = std::filesystem::temp_directory_path() /
                        ("kovl-bench-psi-floor-" + std::to_string(::getpid()) + ".bbu");
    if (!kovl::SaveDataFile(served, *kovl::NewSampleImage({seed, true}))) {
        state.SkipWithError("cannot write the served image");
        return;
    }
    kovl::test::EmulatorProcess emulator({served.string()});
    const int fd = emulator.running() ? OpenRaw(emulator.port()) : -1;
    if (fd < 0) {
        state.SkipWithError("psi-emu did not start");
        std::filesystem::remove(served);
        return;
    }
    kovl::bench::TimeAgainstFloor(
        state, "run", [&] { return bare(fd) || SkipWith(state, "the bare client failed"); },
        [&] {
            const kovl::Status done = run(emulator.port());
            return done || SkipWith(state, done.message());
        });
    ::close(fd);
    emulator.Stop();
    std::filesystem::remove(served);
}

void BM_ReadingDeviceReadRunAgainstItsFloor(benchmark::State& state) {
    auto floorImage = std::make_unique<kovl::RecorderImage>();
    auto image = std::make_unique<kovl::RecorderImage>();
    AgainstTheFloor(
        state, 22, [&](int fd) { return BareRead(fd, *floorImage); },
        [&](const std::string& port) { return kovl::ReadImageThroughReadingDevice(port, *image); });
    if (image->bytes != floorImage->bytes)
        state.SkipWithError("the two reads differ");
}
BENCHMARK(BM_ReadingDeviceReadRunAgainstItsFloor)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The eight pages of "Записать в ПСИ" / psi-write, with whatever the write-back checks.
void BM_ReadingDeviceWriteBackAgainstItsFloor(benchmark::State& state) {
    const auto pages = kovl::NewSampleImage({23, false});
    AgainstTheFloor(
        state, 23, [&](int fd) { return BareWrite(fd, *pages); },
        [&](const std::string& port) {
            return kovl::WritePagesThroughReadingDevice(port, pages->all(), 0,
                                                        kovl::kWriteBackPageCount);
        });
}
BENCHMARK(BM_ReadingDeviceWriteBackAgainstItsFloor)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

} // namespace
