/*
 * Opens a pseudo-terminal pair with the POSIX calls and moves bytes through its master side. The
 * constructor stops at the first step that fails, which leaves heldSlave_ at -1 and ok() false.
 * Reading and writing rely on the master being non-blocking and use poll to wait, so neither hangs
 * in a read or write call. Once CloseMaster has run, both return without doing anything.
 */
#include "tests/serial/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace kovl::test {
namespace {

// Raw mode stops the line discipline from echoing, translating line ends or acting on control
// characters, any of which would alter binary pages.
void MakeRaw(int descriptor) {
    termios settings{};
    if (tcgetattr(descriptor, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(descriptor, TCSANOW, &settings);
    }
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    const char* name = ptsname(master_);
    if (name == nullptr)
        return;
    slavePath_ = name;
    heldSlave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    if (heldSlave_ < 0)
        return;
    MakeRaw(heldSlave_);
    MakeRaw(master_);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    CloseMaster();
    if (heldSlave_ >= 0)
        close(heldSlave_);
}

// Partial writes are continued from sent. A full buffer (EAGAIN) or a signal leads to a wait of at
// most 10 ms and another try; any other error drops the rest silently.
void PseudoTerminal::WriteToSlave(ConstBytes bytes) {
    std::size_t sent = 0;
    while (master_ >= 0 && sent < bytes.size()) {
        const ssize_t done = write(master_, bytes.data() + sent, bytes.size() - sent);
        if (done > 0) {
            sent += static_cast<std::size_t>(done);
        } else if (done < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd descriptor{master_, POLLOUT, 0};
            poll(&descriptor, 1, 10);
        }
    }
}

// The deadline is fixed once, so bytes that trickle in don't extend the wait. When it passes, the
// result is simply shorter than count.
std::vector<std::uint8_t> PseudoTerminal::ReadFromSlave(std::size_t count,
                                                        std::chrono::milliseconds patience) {
    std::vector<std::uint8_t> received;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (master_ >= 0 && received.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd descriptor{master_, POLLIN, 0};
        if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
            continue;
        std::uint8_t buffer[4096];
        // Never takes more than was asked for, so surplus bytes stay in the terminal for the next
        // call: with count 528 and 300 received, at most 228 are read.
        const std::size_t wanted = std::min(sizeof buffer, count - received.size());
        const ssize_t got = read(master_, buffer, wanted);
        if (got > 0)
            received.insert(received.end(), buffer, buffer + got);
    }
    return received;
}

void PseudoTerminal::CloseMaster() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

} // namespace kovl::test
