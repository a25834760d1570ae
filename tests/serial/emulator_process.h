#pragma once
// psi-emu as a child process: started with the given options, its terminal path read from the
// first line it prints, stopped (SIGTERM, which saves its image with --save) on Stop or at the end.

#include <sys/types.h>

#include <string>
#include <vector>

namespace kovl::test {

class EmulatorProcess {
  public:
    explicit EmulatorProcess(const std::vector<std::string>& arguments);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    bool running() const { return pid_ > 0 && !port_.empty(); }
    const std::string& port() const { return port_; }
    // Asks it to stop and waits; its exit status (-1 when it did not exit normally).
    int Stop();

  private:
    pid_t pid_ = -1;
    std::string port_;
};

} // namespace kovl::test
