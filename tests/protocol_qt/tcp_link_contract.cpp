// The link contract for the TCP link, over loopback: the peer is the socket a QTcpServer of
// the test accepted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "protocol/exchange.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/request_frames.h"
#include "tests/protocol/link_contract.h"

namespace kovl {
namespace {

// Both ends of the connection live on this thread, so waiting has to run an event loop; a sleep
// would hold up the peer's socket and timers as well.
void PumpFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The constructor connects the link and accepts the connection itself, so a test starts with both
// ends open. Delayed actions are Qt timers, which fire while the test or the link runs an event
// loop.
class TcpContractPeer final : public LinkContractPeer {
  public:
    TcpContractPeer() {
        // Port 0 lets the system pick a free port, which serverPort() then gives.
        server_.listen(QHostAddress::LocalHost, 0);
        EXPECT_TRUE(
            link_.Connect(QStringLiteral("127.0.0.1"), server_.serverPort(), Milliseconds{5000}));
        QElapsedTimer waited;
        waited.start();
        // The client can be connected before the server object has taken up the connection, which
        // needs a turn of the event loop. If nothing is pending after 5 s, nextPendingConnection()
        // gives null.
        while (!server_.hasPendingConnections() && waited.elapsed() < 5000)
            PumpFor(5);
        peer_.reset(server_.nextPendingConnection());
        EXPECT_NE(peer_, nullptr);
        // With Nagle's algorithm off, small blocks leave without waiting to be merged, which keeps
        // the delays close to those asked for.
        if (peer_)
            peer_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }

    Link& link() override { return link_; }

    void Send(ConstBytes bytes, Milliseconds delay) override {
        // A deep copy, since a delayed send runs after this call has returned and the caller's
        // bytes may be gone.
        const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
        QTcpSocket* socket = peer_.get();
        if (delay.count() == 0) {
            socket->write(data);
            socket->flush();
            return;
        }
        // The socket is the timer's context, so the lambda is dropped if the socket is destroyed
        // first.
        QTimer::singleShot(static_cast<int>(delay.count()), socket, [socket, data] {
            socket->write(data);
            socket->flush();
        });
    }

    // Gives fewer bytes than asked for if they do not arrive within 1 s; bytes beyond `count` stay
    // in the socket for the next call.
    std::vector<std::uint8_t> Receive(std::size_t count) override {
        QElapsedTimer waited;
        waited.start();
        while (peer_->bytesAvailable() < static_cast<qint64>(count) && waited.elapsed() < 1000)
            PumpFor(2);
        const QByteArray data = peer_->read(static_cast<qint64>(count));
        return std::vector<std::uint8_t>(data.begin(), data.end());
    }

    void Close(Milliseconds delay) override {
        QTcpSocket* socket = peer_.get();
        if (delay.count() == 0) {
            socket->close();
            return;
        }
        QTimer::singleShot(static_cast<int>(delay.count()), socket, [socket] { socket->close(); });
    }

    Milliseconds Now() override {
        return std::chrono::duration_cast<Milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    TcpLink& tcp() { return link_; }
    QTcpSocket& peerSocket() { return *peer_; }

  private:
    QTcpServer server_;
    TcpLink link_;
    // Declared last and so destroyed first. The socket is also a child of server_, which would
    // delete it too if the server went first.
    std::unique_ptr<QTcpSocket> peer_;
};

std::unique_ptr<LinkContractPeer> MakeTcpContractPeer() {
    return std::make_unique<TcpContractPeer>();
}

INSTANTIATE_TEST_SUITE_P(Tcp, LinkContract,
                         testing::Values(LinkContractCase{"Tcp", &MakeTcpContractPeer}),
                         LinkContractCaseName);

// Beyond the contract: what the Wi-Fi tool's windows rely on.

TEST(TcpLink, TellsOfEveryBlockSentAndEveryReadThatTookBytes) {
    TcpContractPeer peer;
    std::vector<TcpLink::Traffic> seen;
    peer.tcp().SetTrafficObserver([&](TcpLink::Traffic traffic) { seen.push_back(traffic); });
    ASSERT_TRUE(peer.tcp().Write(std::vector<std::uint8_t>{1, 2, 3}));
    // Neither this empty write nor the read that times out below may add an entry.
    ASSERT_TRUE(peer.tcp().Write(std::vector<std::uint8_t>{}));
    peer.Send(std::vector<std::uint8_t>{9, 9}, Milliseconds{0});
    std::vector<std::uint8_t> reply(2);
    ASSERT_TRUE(peer.tcp().ReadExactly(reply, kContractPatience));
    std::vector<std::uint8_t> none(1);
    EXPECT_FALSE(peer.tcp().ReadExactly(none, Milliseconds{30}));
    EXPECT_EQ(seen,
              (std::vector<TcpLink::Traffic>{TcpLink::Traffic::Sent, TcpLink::Traffic::Received}));
}

TEST(TcpLink, SignalsAPeerCloseButNotItsOwn) {
    int closes = 0;
    {
        TcpContractPeer peer;
        QObject::connect(&peer.tcp(), &TcpLink::peerClosed, [&] { ++closes; });
        peer.tcp().Close();
        // Leaves time for a late signal before the count is checked.
        PumpFor(50);
        EXPECT_EQ(closes, 0);
    }
    TcpContractPeer peer;
    QObject::connect(&peer.tcp(), &TcpLink::peerClosed, [&] { ++closes; });
    peer.Close(Milliseconds{0});
    PumpFor(100);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(peer.tcp().IsConnected());
}

TEST(TcpLink, AConnectionThatCannotBeOpenedFailsWithNoDevice) {
    QTcpServer probe;
    // Taking a port from the system and giving it back yields one where a connection should be
    // refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close(); // nobody listens there now
    TcpLink link;
    const auto connected = link.Connect(QStringLiteral("127.0.0.1"), port, Milliseconds{5000});
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.kind(), FailureKind::NoDevice);
    EXPECT_FALSE(connected.failure().detail.empty());
    EXPECT_FALSE(link.IsConnected());
}

// A timer that fires while an exchange waits for its reply finds the link held: its exchange
// sends nothing, so no byte can come between a header and its data block or reply.
TEST(TcpLink, ATimerFiringInsideAnExchangeCannotStartAnother) {
    TcpContractPeer peer;
    // Stays empty if the timer does not fire, which tells that case apart from an exchange that
    // was turned away.
    std::optional<Status> second;
    // Due at 30 ms, while the first exchange is still waiting for a reply sent at 120 ms. The
    // lambda uses locals by reference, which works because it runs inside that wait.
    QTimer::singleShot(30, [&] {
        ExchangeRequest poll;
        poll.header = StatusRequestMonitoring();
        poll.replySize = 64;
        auto answer = Exchange(peer.tcp(), poll);
        second = answer ? Success() : Status(answer.failure());
    });
    // Scheduled ahead of the exchange, which returns once the reply is in or has failed to come.
    peer.Send(std::vector<std::uint8_t>(3, 0xAA), Milliseconds{120});
    ExchangeRequest first;
    first.header = ReadinessRequest();
    first.replySize = 3;
    ASSERT_TRUE(Exchange(peer.tcp(), first));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->kind(), FailureKind::Busy);
    PumpFor(30);
    // A header from the second exchange would make this 20 bytes instead of 10.
    EXPECT_EQ(peer.peerSocket().readAll().size(), static_cast<qsizetype>(kRequestHeaderSize));
}

} // namespace
} // namespace kovl

int main(int argc, char** argv) {
    // Qt's event loops, timers and sockets need the application object, so it exists before the
    // first test runs and until the last has ended.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
