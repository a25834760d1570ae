// Page replies per second that `kovl-cli simulate` gives on loopback to 1, 8 and 50 clients,
// each reading pages one request at a time as the Wi-Fi tool does; beside it the floor of this
// machine: a bare server thread per client that answers every read with 529 bytes.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "bench/support/simulator_process.h"
#include "model/recorder_image.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"

namespace {

kovl::bench::SimulatorProcess g_server;
// Written once by StartFloorServer before the benchmarks start; their threads then only read it,
// so it needs no lock.
int g_floorPort = 0;

// The floor: no event loop, no handler, one blocking thread per connection.
void ServeFloorConnection(int fd) {
    std::uint8_t request[1028];
    std::uint8_t reply[kovl::kPageReplySize] = {};
    // Whatever one recv returns counts as one request, without looking for its end. ReadPages
    // sends its next request only after the whole reply has arrived, so two requests never merge
    // here.
    while (::recv(fd, request, sizeof request, 0) > 0)
        if (::send(fd, reply, sizeof reply, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof reply))
            break;
    ::close(fd);
}

// The port in the address stays 0, which lets the system choose a free one; getsockname then reads
// the chosen port back for the clients.
bool StartFloorServer() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    g_floorPort = ntohs(address.sin_port);
    // The lambda copies the listener because this function returns while the detached thread is
    // still accepting.
    std::thread([listener] {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0)
                return;
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::thread(ServeFloorConnection, fd).detach();
        }
    }).detach();
    return true;
}

void ReadPages(benchmark::State& state, int port, bool checkCrc) {
    const int fd = kovl::bench::ConnectLoopback(port);
    if (fd < 0) {
        state.SkipWithError("cannot connect");
        return;
    }
    std::uint8_t reply[kovl::kPageReplySize];
    std::size_t page = static_cast<std::size_t>(state.thread_index()) * 37;
    for (auto _ : state) {
        const auto request =
            kovl::ReadWholeImagePageRequest(static_cast<std::uint16_t>(page++ % kovl::kPageCount));
        if (!kovl::bench::Exchange(fd, request, reply, sizeof reply)) {
            state.SkipWithError("the server stopped answering");
            break;
        }
    }
    // One reply checked per client: the benchmark measures whole, valid page replies.
    if (checkCrc && !kovl::ReplyCrcMatches(reply))
        state.SkipWithError("page reply with a wrong CRC");
    ::close(fd);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_SimulatorPageReplies(benchmark::State& state) {
    ReadPages(state, g_server.port, true);
}
// No CRC check here, because the floor server answers with a zero-filled buffer and not with a
// real page.
void BM_LoopbackFloor(benchmark::State& state) {
    ReadPages(state, g_floorPort, false);
}
// Rates are taken from wall-clock time, since a client spends much of its time blocked in recv,
// which CPU time would leave out.
BENCHMARK(BM_SimulatorPageReplies)
    ->Threads(1)
    ->Threads(8)
    ->Threads(50)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_LoopbackFloor)->Threads(1)->Threads(8)->Threads(50)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Set before the simulator starts, because an ignored signal stays ignored across exec and so
    // holds in the child as well.
    std::signal(SIGPIPE, SIG_IGN);
    g_server = kovl::bench::StartSimulator();
    if (g_server.pid <= 0 || !StartFloorServer()) {
        std::fprintf(stderr, "kovl-cli simulate did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // The simulator is already running at this point, so this early exit has to stop it too.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        kovl::bench::StopSimulator(g_server);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kovl::bench::StopSimulator(g_server);
    return 0;
}
