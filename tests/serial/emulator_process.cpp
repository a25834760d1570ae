/*
 * Starts psi-emu with fork and execv, learns its terminal path through a pipe on its standard
 * output, and ends it with SIGTERM and waitpid. The constructor reports no error itself: callers
 * check running(), which needs both a live pid and a complete first line. Stop resets the pid, so
 * the destructor's own call after an explicit Stop does nothing.
 */
#include "tests/serial/emulator_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovl::test {

EmulatorProcess::EmulatorProcess(const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0)
        return;
    std::vector<std::string> words{KOVL_PSI_EMU_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must not change from here until execv.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
        // inherited from the test process.
        _exit(127);
    }
    // With this end still open here, read would never report end of file if the child died before
    // printing its line.
    close(output[1]);
    if (pid_ < 0) {
        close(output[0]);
        return;
    }
    // The first line is the terminal's path; it comes at once or the emulator failed.
    std::string line;
    char c = 0;
    while (line.size() < 256) {
        pollfd descriptor{output[0], POLLIN, 0};
        if (poll(&descriptor, 1, 5000) <= 0 || read(output[0], &c, 1) != 1)
            break;
        if (c == '\n') {
            port_ = line;
            break;
        }
        line.push_back(c);
    }
    close(output[0]);
}

EmulatorProcess::~EmulatorProcess() {
    Stop();
}

int EmulatorProcess::Stop() {
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace kovl::test
