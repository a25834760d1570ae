// A whole-image read from `kovl-cli simulate` on loopback, as KOVL_WIFI and kovl-cli wifi-read
// make it (TcpLink with its pumped waits, the exchange with its input clearing, the page run),
// against the protocol's own floor measured in the same run: a bare blocking client that sends
// the same requests and keeps the same pauses (readiness, 50 ms, then 746 times a request, the
// 529-byte reply and 2 ms), with nothing else. The counter "ratio" is read time / floor time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/simulator_process.h"
#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

kovl::bench::SimulatorProcess g_server;

bool Exchange(int fd, const kovl::RequestHeader& header, std::uint8_t* reply, std::size_t size) {
    if (::send(fd, header.data(), header.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(header.size()))
        return false;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, reply + got, size - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Exactly `duration`: a sleep of the system overshoots by a tenth of a millisecond or more, which
// over 746 pauses would lift the floor.
void PreciseWait(kovl::Milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline) {
    }
}

// The floor: the protocol's requests and pauses, blocking calls, no event loop.
bool BareRead(int fd, kovl::RecorderImage& image) {
    std::uint8_t ack[kovl::kAcknowledgementSize];
    if (!Exchange(fd, kovl::ReadinessRequest(), ack, sizeof ack))
        return false;
    PreciseWait(kovl::kPauseAfterReadiness);
    std::uint8_t reply[kovl::kPageReplySize];
    for (std::size_t page = 0; page < kovl::kPageCount; ++page) {
        if (!Exchange(fd, kovl::ReadWholeImagePageRequest(static_cast<std::uint16_t>(page)), reply,
                      sizeof reply))
            return false;
        std::copy_n(reply, kovl::kPageSize, image.page(page).begin());
        PreciseWait(kovl::kPauseBetweenPages);
    }
    return true;
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_WholeImageReadAgainstItsFloor(benchmark::State& state) {
    const int fd = kovl::bench::ConnectLoopback(g_server.port);
    kovl::TcpLink link;
    if (fd < 0 || !link.Connect(QStringLiteral("127.0.0.1"), static_cast<quint16>(g_server.port),
                                kovl::Milliseconds{5000})) {
        state.SkipWithError("no simulator");
        return;
    }
    auto floorImage = std::make_unique<kovl::RecorderImage>();
    auto image = std::make_unique<kovl::RecorderImage>();
    double floorSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto floorStart = Clock::now();
        if (!BareRead(fd, *floorImage)) {
            state.SkipWithError("bare read failed");
            break;
        }
        const auto readStart = Clock::now();
        const kovl::Status read = kovl::ReadWholeImage(link, *image);
        const auto readEnd = Clock::now();
        if (!read) {
            state.SkipWithError(read.message().c_str());
            break;
        }
        floorSeconds += Seconds(readStart - floorStart);
        readSeconds += Seconds(readEnd - readStart);
        state.SetIterationTime(Seconds(readEnd - readStart));
    }
    ::close(fd);
    if (image->bytes != floorImage->bytes)
        state.SkipWithError("the two reads differ");
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters["read_ms"] = 1000 * readSeconds / iterations;
    state.counters["ratio"] = floorSeconds > 0 ? readSeconds / floorSeconds : 0;
}
BENCHMARK(BM_WholeImageReadAgainstItsFloor)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The plain event loop, as kovl-cli uses it.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    g_server = kovl::bench::StartSimulator();
    if (g_server.pid <= 0) {
        std::fprintf(stderr, "kovl-cli simulate did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kovl::bench::StopSimulator(g_server);
    return 0;
}
