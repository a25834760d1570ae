#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "protocol/in_memory_link.h"
#include "tests/protocol/link_contract.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

class InMemoryContractPeer final : public LinkContractPeer {
  public:
    InMemoryContractPeer() : ends_(InMemoryLink::Connect(clock_)) {}

    Link& link() override { return *ends_.local; }
    void Send(ConstBytes bytes, Milliseconds delay) override {
        ends_.remote->SendAfter(delay, bytes);
    }
    // Reads byte by byte, because a longer ReadExactly that falls short would consume bytes
    // without telling here how many are valid. The zero wait takes only what has already arrived
    // and leaves the clock where it is.
    std::vector<std::uint8_t> Receive(std::size_t count) override {
        std::vector<std::uint8_t> received;
        std::uint8_t byte = 0;
        while (received.size() < count && ends_.remote->ReadExactly({&byte, 1}, Milliseconds{0}))
            received.push_back(byte);
        return received;
    }
    void Close(Milliseconds delay) override { ends_.remote->CloseAfter(delay); }
    Milliseconds Now() override { return clock_.Now(); }

  private:
    // Must stay declared before ends_: members are initialised in this order, and Connect takes
    // the clock. Destruction runs in reverse, so the ends go first.
    VirtualClock clock_;
    InMemoryLinkPair ends_;
};

INSTANTIATE_TEST_SUITE_P(InMemory, LinkContract,
                         testing::Values(LinkContractCase{
                             "InMemory", [] { return std::make_unique<InMemoryContractPeer>(); }}),
                         LinkContractCaseName);

// What only the in-memory link promises: exact virtual time, responders, closing rules.
class InMemoryLinkTest : public testing::Test {
  protected:
    VirtualClock clock;
    InMemoryLinkPair ends = InMemoryLink::Connect(clock);
    // These references point into the objects that ends owns, so resetting a pointer there leaves
    // its reference dangling.
    InMemoryLink& local = *ends.local;
    InMemoryLink& remote = *ends.remote;
};

// The third byte arrives at 70 ms and ends the first read there. The second read starts at 70 and
// gives up at 70 + 500 = 570, and the pause adds 5.
TEST_F(InMemoryLinkTest, AReadWaitsUntilTheArrivalOrExactlyUntilItsDeadline) {
    remote.SendAfter(Milliseconds{30}, Bytes{1, 2});
    remote.SendAfter(Milliseconds{70}, Bytes{3});
    Bytes reply(3);
    ASSERT_TRUE(local.ReadExactly(reply, Milliseconds{1000}));
    EXPECT_EQ(clock.Now(), Milliseconds{70});

    ASSERT_FALSE(local.ReadExactly(reply, Milliseconds{500}));
    EXPECT_EQ(clock.Now(), Milliseconds{570});
    local.Pause(Milliseconds{5});
    EXPECT_EQ(clock.Now(), Milliseconds{575});
}

// Sent as 3, 1, 2 but read as 1, 2, 3: the earlier arrival goes first, and the two due at 10 ms
// keep the order of sending.
TEST_F(InMemoryLinkTest, ArrivalsKeepTheirOrderByTimeAndBySending) {
    remote.SendAfter(Milliseconds{20}, Bytes{3});
    remote.SendAfter(Milliseconds{10}, Bytes{1});
    remote.SendAfter(Milliseconds{10}, Bytes{2});
    Bytes reply(3);
    ASSERT_TRUE(local.ReadExactly(reply, Milliseconds{100}));
    EXPECT_EQ(reply, (Bytes{1, 2, 3}));
}

TEST_F(InMemoryLinkTest, BytesSentBeforeACloseAreReadAndLaterOnesAreLost) {
    remote.SendAfter(Milliseconds{10}, Bytes{1, 2});
    remote.SendAfter(Milliseconds{50}, Bytes{3});
    // The close at 20 ms falls between the arrivals at 10 and 50 ms. The read gets two bytes and
    // ends at 20, without waiting for its deadline of 1000 ms.
    remote.CloseAfter(Milliseconds{20});
    Bytes reply(3, 0);
    const auto read = local.ReadExactly(reply, Milliseconds{1000});
    EXPECT_EQ(read.kind(), FailureKind::Closed);
    EXPECT_EQ(read.failure().detail, "получено 2 из 3 байт");
    EXPECT_EQ(clock.Now(), Milliseconds{20});
    EXPECT_EQ(local.Write(Bytes{9}).kind(), FailureKind::Closed);
}

TEST_F(InMemoryLinkTest, ClearingKeepsWhatHasNotArrivedYet) {
    remote.SendAfter(Milliseconds{0}, Bytes{1});
    remote.SendAfter(Milliseconds{40}, Bytes{2});
    EXPECT_EQ(local.ClearInput(), 1u);
    Bytes reply(1);
    ASSERT_TRUE(local.ReadExactly(reply, Milliseconds{100}));
    EXPECT_EQ(reply, Bytes{2});
}

TEST_F(InMemoryLinkTest, AResponderAnswersEachWriteAtTheMomentOfWriting) {
    std::vector<Bytes> seen;
    // The responder runs within the local Write, at 100 ms, and its echo is due 15 ms later, hence
    // 115. The echo is reversed so that it can't be mistaken for the bytes sent.
    remote.SetResponder([&](ConstBytes received, InMemoryLink& self) {
        seen.emplace_back(received.begin(), received.end());
        const Bytes echo(received.rbegin(), received.rend());
        self.SendAfter(Milliseconds{15}, echo);
    });
    local.Pause(Milliseconds{100});
    ASSERT_TRUE(local.Write(Bytes{1, 2, 3}));
    Bytes reply(3);
    ASSERT_TRUE(local.ReadExactly(reply, Milliseconds{1000}));
    EXPECT_EQ(reply, (Bytes{3, 2, 1}));
    EXPECT_EQ(clock.Now(), Milliseconds{115});
    EXPECT_EQ(seen, std::vector<Bytes>{(Bytes{1, 2, 3})});
}

// After the reset only local may be used, as remote no longer refers to a living object. The read
// fails at once, which the clock shows by staying at 0.
TEST_F(InMemoryLinkTest, DestroyingAnEndClosesIt) {
    ends.remote.reset();
    Bytes reply(1);
    EXPECT_EQ(local.ReadExactly(reply, Milliseconds{1000}).kind(), FailureKind::Closed);
    EXPECT_EQ(clock.Now(), Milliseconds{0});
    EXPECT_EQ(local.Write(Bytes{1}).kind(), FailureKind::Closed);
}

} // namespace
} // namespace kovl
