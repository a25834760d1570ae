#pragma once
// The contract every Link keeps, as one value-parameterised GoogleTest suite (the tests are in
// link_contract.cpp). A link joins with a factory of LinkContractPeer: the link under test,
// connected to a peer that the test drives.
//
// How a later adapter joins (the serial link over a pty, the TCP link over loopback):
//  1. Implement LinkContractPeer. link(): the adapter, connected to a peer end of your own (the
//     master side of a pty, the socket a QTcpServer accepted). Send(bytes, delay): write on the
//     peer end at once, or from a single-shot timer when delay > 0 (the link pumps events while
//     it waits, so the timer fires in the middle of a read). Receive(n): wait on the peer end,
//     a second at most, for the next n bytes the link wrote. Close(delay): close the peer end,
//     at once or from a timer. Now(): std::chrono::steady_clock.
//  2. In a test source of the adapter's own:
//       INSTANTIATE_TEST_SUITE_P(Tcp, LinkContract,
//                                testing::Values(LinkContractCase{"Tcp", &MakeTcpContractPeer}),
//                                LinkContractCaseName);
//  3. Build a GoogleTest executable from that source plus tests/protocol/link_contract.cpp,
//     with a main() that creates the QCoreApplication before RUN_ALL_TESTS().
// The times below are short for a real link and generous for a loaded machine; the in-memory
// link spends none of them.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/bytes.h"
#include "protocol/link.h"

namespace kovl {

// A read that must time out waits this long.
inline constexpr Milliseconds kContractQuiet{150};
// A read that must succeed may wait this long.
inline constexpr Milliseconds kContractPatience{2000};
// Between pieces of one transmission.
inline constexpr Milliseconds kContractGap{20};

class LinkContractPeer {
  public:
    virtual ~LinkContractPeer() = default;
    virtual Link& link() = 0;
    // To the link, `delay` from now.
    virtual void Send(ConstBytes bytes, Milliseconds delay) = 0;
    // The next `count` bytes the link wrote; fewer when they do not come.
    virtual std::vector<std::uint8_t> Receive(std::size_t count) = 0;
    // Closes the peer end `delay` from now.
    virtual void Close(Milliseconds delay) = 0;
    // The link's time.
    virtual Milliseconds Now() = 0;
};

struct LinkContractCase {
    std::string name;
    std::function<std::unique_ptr<LinkContractPeer>()> make;
};

inline std::string LinkContractCaseName(const testing::TestParamInfo<LinkContractCase>& info) {
    return info.param.name;
}
// Test listings name the link instead of dumping the case's bytes.
inline void PrintTo(const LinkContractCase& link, std::ostream* out) {
    *out << link.name;
}

class LinkContract : public testing::TestWithParam<LinkContractCase> {
  protected:
    void SetUp() override {
        peer_ = GetParam().make();
        ASSERT_NE(peer_, nullptr);
    }
    Link& link() { return peer_->link(); }
    LinkContractPeer& peer() { return *peer_; }

  private:
    std::unique_ptr<LinkContractPeer> peer_;
};

} // namespace kovl
