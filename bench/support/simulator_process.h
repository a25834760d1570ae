#pragma once
// `kovl-cli simulate` on a free loopback port for the benchmarks, and a plain TCP client of it.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "protocol/request_frames.h"

namespace kovl::bench {

struct SimulatorProcess {
    pid_t pid = -1;
    int port = 0;
};

// Starts the simulator on the bundled sample with --port 0 and reads the port from its
// "listening on" line; pid -1 when it did not start.
SimulatorProcess StartSimulator();
void StopSimulator(const SimulatorProcess& simulator);

// Starts the simulator into `server`, runs the program's benchmarks against it and stops it;
// the exit status of main(), 1 when the simulator did not start.
int RunBenchmarksAgainstSimulator(int argc, char** argv, SimulatorProcess& server);

// A blocking loopback connection without Nagle's delay; -1 on failure.
int ConnectLoopback(int port);

// Sends `header` on the connection and reads exactly `size` bytes of reply into `reply`; false
// when the connection ends first.
bool Exchange(int fd, const RequestHeader& header, std::uint8_t* reply, std::size_t size);

} // namespace kovl::bench
