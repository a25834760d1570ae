// A whole-image read from `kovl-cli simulate` on loopback, as KOVL_WIFI and kovl-cli wifi-read
// make it (TcpLink with its pumped waits, the exchange with its input clearing, the page run),
// against the protocol's own floor measured in the same run: a bare blocking client that sends
// the same requests and keeps the same pauses (readiness, 50 ms, then 746 times a request, the
// 529-byte reply and 2 ms), with nothing else. The counter "ratio" is read time / floor time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <unistd.h>

#include "bench/support/floor_read.h"
#include "bench/support/floor_timing.h"
#include "bench/support/simulator_process.h"
#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "protocol/qt/tcp_link.h"

namespace {

using kovl::bench::SkipWith;

kovl::bench::SimulatorProcess g_server;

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
    kovl::bench::TimeAgainstFloor(
        state, "read",
        [&] {
            return kovl::bench::BareRead(fd, *floorImage) || SkipWith(state, "bare read failed");
        },
        [&] {
            const kovl::Status read = kovl::ReadWholeImage(link, *image);
            return read || SkipWith(state, read.message());
        });
    ::close(fd);
    if (image->bytes != floorImage->bytes)
        state.SkipWithError("the two reads differ");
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
    return kovl::bench::RunBenchmarksAgainstSimulator(argc, argv, g_server);
}
