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

#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t g_server = -1;
int g_port = 0;

bool StartServer() {
    int output[2];
    if (::pipe(output) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string cli = KOVL_CLI_PATH, image = KOVL_SAMPLE_PATH;
    std::string command = "simulate", imageFlag = "--image", portFlag = "--port", port = "0";
    char* argv[] = {cli.data(),      command.data(), imageFlag.data(), image.data(),
                    portFlag.data(), port.data(),    nullptr};
    const int spawned = posix_spawn(&g_server, cli.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0)
        return false;
    std::string line;
    char c = 0;
    while (::read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(output[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
        return false;
    g_port = std::stoi(line.substr(colon + 1));
    return g_port > 0;
}

void StopServer() {
    if (g_server <= 0)
        return;
    ::kill(g_server, SIGTERM);
    int status = 0;
    ::waitpid(g_server, &status, 0);
}

int Connect() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(g_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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
    const int fd = Connect();
    kovl::TcpLink link;
    if (fd < 0 || !link.Connect(QStringLiteral("127.0.0.1"), static_cast<quint16>(g_port),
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
    if (!StartServer()) {
        std::fprintf(stderr, "kovl-cli simulate did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopServer();
    return 0;
}
