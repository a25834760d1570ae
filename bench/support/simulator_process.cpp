/*
 * Runs the simulator as a child process and talks to it over blocking loopback sockets. The
 * child's standard output goes into a pipe, and the first line read from it gives the port. The
 * pid and port then travel in one SimulatorProcess, which the benchmark runner fills before the
 * benchmarks that need the port begin.
 */
#include "bench/support/simulator_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

extern char** environ;

namespace kovl::bench {

SimulatorProcess StartSimulator() {
    SimulatorProcess simulator;
    int output[2];
    if (::pipe(output) != 0)
        return simulator;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    // argv takes pointers to mutable characters, so the arguments are local strings that stay
    // alive across the spawn call.
    std::string cli = KOVL_CLI_PATH, image = KOVL_SAMPLE_PATH;
    std::string command = "simulate", imageFlag = "--image", portFlag = "--port", port = "0";
    char* argv[] = {cli.data(),      command.data(), imageFlag.data(), image.data(),
                    portFlag.data(), port.data(),    nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return simulator;
    }
    simulator.pid = pid;
    std::string line;
    char c = 0;
    // End of file ends the loop too. That works because the parent has closed its own write end:
    // otherwise a child that exits silently would leave this read waiting forever.
    while (::read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(output[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos)
        simulator.port = std::stoi(line.substr(colon + 1));
    // The child may be running without having named a port, so it is stopped and reaped before the
    // pid is reset to report failure.
    if (simulator.port <= 0) {
        StopSimulator(simulator);
        simulator.pid = -1;
    }
    return simulator;
}

void StopSimulator(const SimulatorProcess& simulator) {
    // kill() with pid -1 or 0 would signal a whole set of processes, not one child.
    if (simulator.pid <= 0)
        return;
    ::kill(simulator.pid, SIGTERM);
    int status = 0;
    ::waitpid(simulator.pid, &status, 0);
}

int RunBenchmarksAgainstSimulator(int argc, char** argv, SimulatorProcess& server) {
    server = StartSimulator();
    if (server.pid <= 0) {
        std::fprintf(stderr, "kovl-cli simulate did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopSimulator(server);
    return 0;
}

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Exchange(int fd, const RequestHeader& header, std::uint8_t* reply, std::size_t size) {
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that ends
    // the program.
    if (::send(fd, header.data(), header.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(header.size()))
        return false;
    std::size_t got = 0;
    // TCP keeps no message boundaries: a 529-byte reply may come as 500 bytes and then 29.
    while (got < size) {
        const ssize_t n = ::recv(fd, reply + got, size - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace kovl::bench
