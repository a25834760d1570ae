#pragma once
// A pseudo-terminal pair for the serial tests: the test holds the master side and the link
// under test opens the slave by its path. Both sides are raw, and the test keeps a slave
// descriptor of its own so the master never sees a hang-up while the link is closed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/bytes.h"

namespace kovl::test {

class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && heldSlave_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }

    void WriteToSlave(ConstBytes bytes);
    // What the slave side wrote: at most `count` bytes, waiting up to `patience` for them.
    std::vector<std::uint8_t> ReadFromSlave(std::size_t count, std::chrono::milliseconds patience);
    // Closing the master hangs up every descriptor of the slave.
    void CloseMaster();
    bool masterOpen() const { return master_ >= 0; }

  private:
    int master_ = -1;
    int heldSlave_ = -1;
    std::string slavePath_;
};

} // namespace kovl::test
