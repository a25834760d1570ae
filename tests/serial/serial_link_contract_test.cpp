// The serial link against the link contract, over a pseudo-terminal whose master side the test
// drives.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

#include "protocol/qt/serial_link.h"
#include "tests/protocol/link_contract.h"
#include "tests/serial/pseudo_terminal.h"

namespace kovl {
namespace {

// Lets the shared contract tests drive a SerialLink: the link has the slave side open, and the
// peer sends, receives and hangs up through the master side.
class SerialContractPeer final : public LinkContractPeer {
  public:
    // If the terminal or the link can't be opened, link_ stays null and ready() is false. link()
    // dereferences it, so ready() has to be checked first.
    SerialContractPeer() {
        if (!terminal_.ok())
            return;
        auto opened = SerialLink::Open(terminal_.slavePath());
        if (opened)
            link_ = std::move(opened.value());
    }
    bool ready() const { return link_ != nullptr; }

    Link& link() override { return *link_; }
    void Send(ConstBytes bytes, Milliseconds delay) override {
        // Without a delay the bytes are in the terminal before Send returns. With one, they go out
        // only while the event loop of this thread turns.
        if (delay.count() <= 0) {
            terminal_.WriteToSlave(bytes);
            return;
        }
        // The timer fires after Send has returned, so the lambda carries its own copy of the
        // bytes.
        const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        QTimer::singleShot(delay, &context_, [this, copy] { terminal_.WriteToSlave(copy); });
    }
    std::vector<std::uint8_t> Receive(std::size_t count) override {
        return terminal_.ReadFromSlave(count, Milliseconds{1000});
    }
    void Close(Milliseconds delay) override {
        if (delay.count() <= 0)
            terminal_.CloseMaster();
        else
            QTimer::singleShot(delay, &context_, [this] { terminal_.CloseMaster(); });
    }
    // A steady clock, so that measured waits don't jump when the system time is set.
    Milliseconds Now() override {
        return std::chrono::duration_cast<Milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

  private:
    // The order of these members matters, as they are destroyed from the last to the first: the
    // link closes, then the pending timers go, and only then the terminal that their lambdas use.
    test::PseudoTerminal terminal_;
    QObject context_; // the timers die with the peer
    std::unique_ptr<SerialLink> link_;
};

// A null pointer tells the contract tests that no pseudo-terminal link could be set up here.
std::unique_ptr<LinkContractPeer> MakeSerialContractPeer() {
    auto peer = std::make_unique<SerialContractPeer>();
    if (!peer->ready())
        return nullptr;
    return peer;
}

INSTANTIATE_TEST_SUITE_P(Serial, LinkContract,
                         testing::Values(LinkContractCase{"Serial", &MakeSerialContractPeer}),
                         LinkContractCaseName);

} // namespace
} // namespace kovl
