// The tests of the link contract; each link instantiates them (see link_contract.h).
#include "tests/protocol/link_contract.h"

#include <vector>

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kNothingSent{};

// The empty write in the middle must succeed and add nothing to the stream.
TEST_P(LinkContract, WritesReachThePeerInOrder) {
    ASSERT_TRUE(link().Write(Bytes{1, 2, 3}));
    ASSERT_TRUE(link().Write(kNothingSent));
    ASSERT_TRUE(link().Write(Bytes{4, 5}));
    EXPECT_EQ(peer().Receive(5), (Bytes{1, 2, 3, 4, 5}));
}

// The pieces hold 2, 3 and 5 bytes while the reads take 4 and 6, so a read has to join pieces and
// leave the surplus of one for the next read.
TEST_P(LinkContract, ReadsExactlyTheCountAcrossPiecesOfATransmission) {
    peer().Send(Bytes{1, 2}, Milliseconds{0});
    peer().Send(Bytes{3, 4, 5}, kContractGap);
    peer().Send(Bytes{6, 7, 8, 9, 10}, 2 * kContractGap);

    Bytes first(4), second(6);
    ASSERT_TRUE(link().ReadExactly(first, kContractPatience));
    ASSERT_TRUE(link().ReadExactly(second, kContractPatience));
    EXPECT_EQ(first, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(second, (Bytes{5, 6, 7, 8, 9, 10}));

    // Reading zero bytes succeeds although no input is left, which the timeout of the following
    // read confirms.
    Bytes empty;
    EXPECT_TRUE(link().ReadExactly(empty, kContractQuiet));
    Bytes more(1);
    EXPECT_EQ(link().ReadExactly(more, kContractQuiet).kind(), FailureKind::Timeout);
}

TEST_P(LinkContract, TimesOutWhenNothingComes) {
    const auto start = peer().Now();
    Bytes reply(4);
    const auto read = link().ReadExactly(reply, kContractQuiet);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.kind(), FailureKind::Timeout);
    EXPECT_EQ(read.failure().detail, "получено 0 из 4 байт");
    // At least, not exactly: a link on a real clock may overrun its wait.
    EXPECT_GE(peer().Now() - start, kContractQuiet);
}

TEST_P(LinkContract, AShortReadTimesOutAndConsumesWhatCame) {
    peer().Send(Bytes{1, 2, 3}, Milliseconds{0});
    // The filler shows which part of the buffer a short read wrote: three bytes are replaced and
    // the last two keep 0xEE.
    Bytes reply(5, 0xEE);
    const auto read = link().ReadExactly(reply, kContractQuiet);
    ASSERT_EQ(read.kind(), FailureKind::Timeout);
    EXPECT_EQ(read.failure().detail, "получено 3 из 5 байт");
    EXPECT_EQ(reply, (Bytes{1, 2, 3, 0xEE, 0xEE}));

    // The three bytes are gone: the next read starts with what is sent next.
    peer().Send(Bytes{9}, Milliseconds{0});
    Bytes next(1);
    ASSERT_TRUE(link().ReadExactly(next, kContractPatience));
    EXPECT_EQ(next, Bytes{9});
}

// The bytes come at 3 * 150 = 450 ms, after the first read gave up at about 150. They must not be
// lost with that read, and the second one has 2000 ms to get them.
TEST_P(LinkContract, BytesThatComeAfterATimeOutStayForTheNextRead) {
    peer().Send(Bytes{7, 8}, 3 * kContractQuiet);
    Bytes reply(2);
    ASSERT_EQ(link().ReadExactly(reply, kContractQuiet).kind(), FailureKind::Timeout);
    ASSERT_TRUE(link().ReadExactly(reply, kContractPatience));
    EXPECT_EQ(reply, (Bytes{7, 8}));
}

TEST_P(LinkContract, ClearingDropsSurplusInputAndSaysHowMuch) {
    EXPECT_EQ(link().ClearInput(), 0u);
    peer().Send(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Milliseconds{0});
    Bytes reply(4);
    ASSERT_TRUE(link().ReadExactly(reply, kContractPatience));
    link().Pause(kContractGap); // the rest of the transmission is in by now
    EXPECT_EQ(link().ClearInput(), 6u);
    EXPECT_EQ(link().ClearInput(), 0u);

    peer().Send(Bytes{0x42}, Milliseconds{0});
    Bytes next(1);
    ASSERT_TRUE(link().ReadExactly(next, kContractPatience));
    EXPECT_EQ(next, Bytes{0x42});
    EXPECT_EQ(link().ReadExactly(next, kContractQuiet).kind(), FailureKind::Timeout);
}

TEST_P(LinkContract, APauseLetsItsTimePass) {
    const auto start = peer().Now();
    link().Pause(kContractQuiet);
    EXPECT_GE(peer().Now() - start, kContractQuiet);
}

// The peer closes after 20 ms while the read could wait 2000. The read must end early and report
// Closed, not sit out its time and report a timeout.
TEST_P(LinkContract, APeerThatClosesEndsAWaitingReadWithClosed) {
    peer().Close(kContractGap);
    const auto start = peer().Now();
    Bytes reply(1);
    const auto read = link().ReadExactly(reply, kContractPatience);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.kind(), FailureKind::Closed);
    EXPECT_LT(peer().Now() - start, kContractPatience);
}

TEST_P(LinkContract, AClosedLinkRefusesReadsAndWrites) {
    link().Close();
    EXPECT_EQ(link().Write(Bytes{1}).kind(), FailureKind::Closed);
    Bytes reply(1);
    EXPECT_EQ(link().ReadExactly(reply, kContractQuiet).kind(), FailureKind::Closed);
    EXPECT_EQ(link().ClearInput(), 0u);
    link().Close();
    EXPECT_EQ(link().Write(Bytes{1}).kind(), FailureKind::Closed);
}

} // namespace
} // namespace kovl
