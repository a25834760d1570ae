// The simulator's TCP server against real clients on loopback, hostile ones among them.

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "simulator/qt/simulator_server.h"
#include "tests/simulator_qt/support/wire_client.h"
#include "tools/sample/sample_generator.h"

using kovl::test::Wire;
using kovl::test::WireClient;
using kovl::test::WireOf;

// Drives a SimulatorServer in the test process with real loopback sockets and checks both the
// replies and the server's own counters. Each test gets a new image and server from init, connects
// clients to port_ and compares what they receive with ExpectedPage, which reads the same image
// the server works on. Server and clients live on one thread, so the server only moves on while a
// wait runs the event loop. Several tests depend on where one read event ends, so they wait for
// receivedBytes or HasPendingWrite before sending more.
class SimulatorServerTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test, so writes, connection counts and a replaced clock never carry over to
    // the next one.
    void init() {
        image_ = kovl::NewSampleImage({7, false});
        server_ = std::make_unique<kovl::SimulatorServer>(*image_);
        // The system picks a free port, so test runs side by side do not collide.
        QVERIFY(server_->listen(QHostAddress::LocalHost, 0).ok());
        port_ = server_->serverPort();
    }

    void cleanup() {
        // The server was given a reference to the image, so it has to go first.
        server_.reset();
        image_.reset();
    }

    void servesPagesToSeveralClientsAtOnce() {
        std::vector<std::unique_ptr<WireClient>> clients;
        for (int i = 0; i < 5; ++i) {
            clients.push_back(std::make_unique<WireClient>());
            QVERIFY(clients.back()->connectTo(port_));
        }
        // A client can be connected in the kernel before the server has accepted it, hence the
        // wait for the count.
        QTRY_COMPARE(server_->clientCount(), 5);
        for (int round = 0; round < 4; ++round) {
            // Every client sends before the first one reads, so the five requests are open at the
            // same time and a reply sent to the wrong client would show up as a wrong page.
            for (std::size_t i = 0; i < clients.size(); ++i)
                clients[i]->send(Wire(kovl::ReadWholeImagePageRequest(PageOf(i, round))));
            for (std::size_t i = 0; i < clients.size(); ++i)
                QCOMPARE(clients[i]->receive(529), ExpectedPage(PageOf(i, round)));
        }
    }

    void aWriteOfOneClientIsSeenByAnother() {
        WireClient writer, reader;
        QVERIFY(writer.connectTo(port_));
        QVERIFY(reader.connectTo(port_));
        std::vector<std::uint8_t> page(kovl::kPageSize, 0x3C);
        writer.send(Wire(kovl::WritePageRequest(200)));
        QTRY_VERIFY(server_->simulator().HasPendingWrite()); // the data as an event of its own
        writer.send(WireOf(kovl::PageDataBlock(page)));
        QCOMPARE(writer.receive(3), QByteArray("\xAA\xBB\xC5", 3));
        reader.send(Wire(kovl::ReadWholeImagePageRequest(200)));
        QCOMPARE(reader.receive(529), ExpectedPage(200));
        // ExpectedPage reads the live image, so the line above would also hold if the write had
        // been lost. This one shows that the new bytes are really there.
        QCOMPARE(ExpectedPage(200).left(4), QByteArray(4, 0x3C));
    }

    void garbageGetsNoReplyAndTheConnectionKeepsWorking() {
        WireClient client;
        QVERIFY(client.connectTo(port_));
        // Without the wait the request below could join the garbage in one read event and be
        // dropped with it.
        QVERIFY(SendAndWaitTaken(client, QByteArray(3000, '\x55')));
        // A reply to the garbage would come before this one.
        client.send(Wire(kovl::ReadWholeImagePageRequest(3)));
        QCOMPARE(client.receive(529), ExpectedPage(3));
    }

    void aRequestFollowedByJunkIsAnsweredOnce() {
        WireClient client;
        QVERIFY(client.connectTo(port_));
        QByteArray event = Wire(kovl::StatusRequestService());
        event += Wire(kovl::StatusRequestService());
        event += QByteArray(300, '\x01');
        QVERIFY(SendAndWaitTaken(client, event));
        // Had the second status request been answered too, its 64 bytes would come first in the
        // page reply read below.
        QCOMPARE(client.receive(64).size(), 64);
        client.send(Wire(kovl::ReadWholeImagePageRequest(4)));
        QCOMPARE(client.receive(529), ExpectedPage(4));
    }

    void anOversizeEventIsTakenInBoundedPieces() {
        WireClient client;
        QVERIFY(client.connectTo(port_));
        QByteArray event = Wire(kovl::ReadWholeImagePageRequest(5));
        // 300 KiB in one send, which the server has to take over many reads. Only the request at
        // its very start may be answered.
        event += QByteArray(300 * 1024, '\0');
        QVERIFY(SendAndWaitTaken(client, event));
        QCOMPARE(client.receive(529), ExpectedPage(5));
        client.send(Wire(kovl::ReadWholeImagePageRequest(6)));
        QCOMPARE(client.receive(529), ExpectedPage(6));
    }

    void aFloodOfGarbageDoesNotStopOtherClients() {
        WireClient flooder, client;
        QVERIFY(flooder.connectTo(port_));
        QVERIFY(client.connectTo(port_));
        const QByteArray junk(64 * 1024, '\x7E');
        // Sent without waiting, so the junk is still coming in while the other client asks for its
        // pages.
        for (int i = 0; i < 32; ++i) // 2 MB
            flooder.send(junk);
        for (std::uint16_t page = 0; page < 20; ++page) {
            client.send(Wire(kovl::ReadWholeImagePageRequest(page)));
            QCOMPARE(client.receive(529), ExpectedPage(page));
        }
        QVERIFY(server_->isListening());
    }

    void aClientThatDoesNotReadItsRepliesIsHeldBack() {
        // A raw socket with a small receive window that never reads: the replies back up in the
        // server instead of in the kernel.
        const int flooder = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(flooder >= 0);
        const int window = 4096;
        // Set before connect, because the window scaling is agreed on when the connection is made.
        QCOMPARE(::setsockopt(flooder, SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // This blocking call returns although the server cannot run meanwhile: the kernel
        // completes the connection from the listen queue, and the server accepts it at the next
        // wait.
        QCOMPARE(::connect(flooder, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                 0);
        WireClient client;
        QVERIFY(client.connectTo(port_));
        const QByteArray request = Wire(kovl::ReadWholeImagePageRequest(1));
        // The counter covers all clients, so the test measures from this starting value.
        const qint64 received = server_->receivedBytes();
        qint64 mostQueued = 0;
        for (int i = 0; i < 1500; ++i) { // 790 KB of replies asked for, one request per event
            // MSG_DONTWAIT because a blocked send would stop the event loop the server needs, and
            // the test would hang. MSG_NOSIGNAL turns a closed connection into an error instead of
            // a SIGPIPE that ends the process.
            QCOMPARE(::send(flooder, request.constData(), static_cast<std::size_t>(request.size()),
                            MSG_DONTWAIT | MSG_NOSIGNAL),
                     static_cast<ssize_t>(request.size()));
            // Taken as an event of its own, or held back with the replies.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // While the server still reads, each request must be taken before the next is
                    // sent, or two would merge into one event and get one reply. Once the queue is
                    // full the server stops reading, and the second condition lets the loop go on.
                    return server_->receivedBytes() == received + (i + 1) * request.size() ||
                           server_->queuedReplyBytes() >=
                               kovl::SimulatorServer::kMaxQueuedReplyBytes;
                },
                5000));
            // Sampled after each request, because the queue may shrink again whenever the kernel
            // takes some bytes.
            mostQueued = std::max(mostQueued, server_->queuedReplyBytes());
        }
        QVERIFY2(mostQueued >= kovl::SimulatorServer::kMaxQueuedReplyBytes / 2,
                 QByteArray::number(mostQueued)); // the window did hold the replies back
        // The limit may be passed by one reply of 529 bytes: a request read just below it is still
        // answered in full.
        QVERIFY2(mostQueued <= kovl::SimulatorServer::kMaxQueuedReplyBytes + 529,
                 QByteArray::number(mostQueued));
        client.send(Wire(kovl::ReadWholeImagePageRequest(2)));
        QCOMPARE(client.receive(529), ExpectedPage(2));
        // Once the flooder reads, it is served again: whole replies (how many depends on how
        // its held-back requests fell into read events), every one the server sent it.
        QByteArray replies;
        char chunk[65536];
        // sentBytes counts all clients, so the one page sent to the other client is taken off
        // below.
        const qint64 toClient = 529;
        const auto drain = [&] {
            // recv gives -1 when nothing is waiting and 0 when the connection is closed; both end
            // the loop.
            for (ssize_t got; (got = ::recv(flooder, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
                replies.append(chunk, got);
        };
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Draining has to be part of the wait: each read opens the window a little, and
                // the server can send more only when the event loop runs again.
                drain();
                // Done when all requests are taken, nothing is queued and all bytes sent have
                // arrived. The 10 is the page request of the other client, which is counted here
                // as well.
                return server_->receivedBytes() == received + 1500 * request.size() + 10 &&
                       server_->queuedReplyBytes() == 0 &&
                       replies.size() == server_->sentBytes() - toClient;
            },
            10000));
        ::close(flooder);
        QVERIFY(replies.size() >= 100 * 529);
        // No reply may be cut off, even those that waited in the queue.
        QCOMPARE(replies.size() % 529, 0);
        for (qsizetype at = 0; at < replies.size(); at += 529)
            QCOMPARE(replies.mid(at, 529), ExpectedPage(1));
    }

    void connectAndDropStormsLeaveTheListenerServing() {
        for (int i = 0; i < 300; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            // Even rounds wait for the connection, odd ones drop the socket at whatever stage it
            // has reached.
            if (i % 2 == 0)
                QVERIFY(QTest::qWaitFor(
                    [&] { return socket.state() == QAbstractSocket::ConnectedState; }, 1000));
            if (i % 3 == 0)
                socket.write(Wire(kovl::WritePageRequest(10))); // a write left half done
            socket.abort();
        }
        // Both checks need the server to have noticed every disconnect, which takes some turns of
        // the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(server_->clientCount(), 0, 5000);
        QVERIFY(!server_->simulator().HasPendingWrite());
        // Taken as a copy before the next client sends, since ExpectedPage follows every change of
        // the image.
        const QByteArray before = ExpectedPage(10);
        WireClient client;
        QVERIFY(client.connectTo(port_));
        QByteArray status = Wire(kovl::StatusRequestService());
        status += QByteArray(600, '\x22'); // would be page data if a write were still pending
        client.send(status);
        QCOMPARE(client.receive(64).size(), 64);
        QCOMPARE(ExpectedPage(10), before);
    }

    void aClientThatClosesMidWriteLeavesNoPendingWrite() {
        const QByteArray before = ExpectedPage(12);
        {
            WireClient writer;
            QVERIFY(writer.connectTo(port_));
            writer.send(Wire(kovl::WritePageRequest(12)));
            // Ensures that the server has taken the request and waits for its data; an abort
            // before that would test nothing.
            QTRY_VERIFY(server_->simulator().HasPendingWrite());
            writer.socket().abort();
        }
        QTRY_VERIFY(!server_->simulator().HasPendingWrite());
        WireClient next;
        QVERIFY(next.connectTo(port_));
        // 600 bytes are more than a page of 528, so a write still pending would take them as its
        // data and change page 12.
        QVERIFY(SendAndWaitTaken(next, QByteArray(600, '\x44')));
        QCOMPARE(ExpectedPage(12), before);
        // Nothing came for the bytes before: the first reply is this one, whole.
        next.send(Wire(kovl::StatusRequestService()));
        const QByteArray status = next.receive(64);
        // A matching CRC over the 64 bytes shows that they are one reply from its first byte, not
        // the tail of another.
        QVERIFY(kovl::ReplyCrcMatches(std::vector<std::uint8_t>(status.begin(), status.end())));
    }

    void theClientIdleTheLongestMakesRoomForANewOne() {
        std::vector<std::unique_ptr<WireClient>> clients;
        for (std::size_t i = 0; i < kovl::SimulatorServer::kMaxClients; ++i) {
            clients.push_back(std::make_unique<WireClient>());
            QVERIFY(clients.back()->connectTo(port_));
        }
        // All slots must be filled before the newcomer arrives, or it would simply take a free
        // one.
        QTRY_COMPARE(server_->clientCount(), static_cast<int>(kovl::SimulatorServer::kMaxClients));
        // The first client talks, so the second is now the one idle the longest.
        clients[0]->send(Wire(kovl::StatusRequestService()));
        QCOMPARE(clients[0]->receive(64).size(), 64);
        WireClient newcomer;
        QVERIFY(newcomer.connectTo(port_));
        QVERIFY(clients[1]->closedByServer());
        // One goes for one that comes, so the count stays at the limit.
        QCOMPARE(server_->clientCount(), static_cast<int>(kovl::SimulatorServer::kMaxClients));
        newcomer.send(Wire(kovl::ReadWholeImagePageRequest(0)));
        QCOMPARE(newcomer.receive(529), ExpectedPage(0));
        clients[0]->send(Wire(kovl::ReadWholeImagePageRequest(1)));
        QCOMPARE(clients[0]->receive(529), ExpectedPage(1));
    }

    void aFloodOfSilentConnectionsNeverPushesOutAPollingClient() {
        constexpr auto kSlots = kovl::SimulatorServer::kMaxClients;
        WireClient poller;
        // Connects first, so by age of connection alone it would be the first to go; only its
        // requests keep it.
        QVERIFY(poller.connectTo(port_));
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        quint64 opened = 0;
        poller.send(Wire(kovl::StatusRequestService()));
        QCOMPARE(poller.receive(64).size(), 64);
        for (int round = 0; round < 10; ++round) {
            // More connect-and-hold sockets than there are slots, in batches the listen queue
            // holds; each is accepted by pushing out an older silent one.
            for (int batch = 0; batch < 4; ++batch) {
                for (int i = 0; i < 20; ++i) {
                    flood.push_back(std::make_unique<QTcpSocket>());
                    flood.back()->connectToHost(QHostAddress::LocalHost, port_);
                    ++opened;
                }
                // Each batch is accepted before the next one starts. The extra 1 is the poller,
                // which is not counted in opened.
                QVERIFY(QTest::qWaitFor(
                    [&] { return server_->connectionCounts().accepted == opened + 1; }, 10000));
            }
            // The poller is still served.
            poller.send(Wire(kovl::StatusRequestService()));
            QCOMPARE(poller.receive(64).size(), 64);
            // The server closed all but the newest; the test lets go of those too.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // The poller holds one slot, which leaves kSlots - 1 for the flood.
                    return std::count_if(flood.begin(), flood.end(), [](const auto& socket) {
                               return socket->state() != QAbstractSocket::UnconnectedState;
                           }) == static_cast<std::ptrdiff_t>(kSlots - 1);
                },
                10000));
            // The sockets still connected stay in the list and are the older silent ones that the
            // next round pushes out.
            flood.erase(std::remove_if(flood.begin(), flood.end(),
                                       [](const auto& socket) {
                                           return socket->state() ==
                                                  QAbstractSocket::UnconnectedState;
                                       }),
                        flood.end());
        }
        const auto counts = server_->connectionCounts();
        QCOMPARE(counts.refused, quint64{0});
        // Ten rounds of 4 * 20 make 800 connections, 801 with the poller. All but the kSlots still
        // open were evicted, and none was refused.
        QCOMPARE(counts.evicted, opened + 1 - kSlots);
        QCOMPARE(server_->clientCount(), static_cast<int>(kSlots));
        poller.send(Wire(kovl::ReadWholeImagePageRequest(9)));
        QCOMPARE(poller.receive(529), ExpectedPage(9));
    }

    void aNewConnectionIsRefusedWhileEverySlotHoldsARecentClient() {
        constexpr auto kSlots = kovl::SimulatorServer::kMaxClients;
        constexpr qint64 kRecent = kovl::SimulatorServer::kRecentRequestMs;
        qint64 nowMs = 0;
        // Replaces the server's clock by a variable, so 30 s pass by an assignment. It has to be
        // set before the first client connects, or real and made-up times would mix.
        server_->setClock([&nowMs] { return kovl::WireClock{nowMs, {}}; });
        // Sets the time first and waits for the reply, so the server has handled the request at
        // exactly that time when this returns.
        const auto ask = [this, &nowMs](WireClient& client, qint64 at) {
            nowMs = at;
            client.send(Wire(kovl::StatusRequestService()));
            return client.receive(64).size() == 64;
        };
        // All slots but one ask something, client i at i + 1 ms; the last one only talks junk.
        std::vector<std::unique_ptr<WireClient>> clients;
        // Stops one short of kSlots to leave the last slot for the talker.
        for (std::size_t i = 0; i + 1 < kSlots; ++i) {
            clients.push_back(std::make_unique<WireClient>());
            QVERIFY(clients.back()->connectTo(port_));
            QVERIFY(ask(*clients.back(), static_cast<qint64>(i) + 1));
        }
        WireClient talker;
        QVERIFY(talker.connectTo(port_));
        QVERIFY(SendAndWaitTaken(talker, QByteArray(100, '\x0B')));
        QCOMPARE(server_->clientCount(), static_cast<int>(kSlots));

        // Junk is no request: the talker makes room.
        WireClient first;
        // The talker is the newest connection of all, yet it goes, because it has never made a
        // valid request.
        QVERIFY(first.connectTo(port_));
        QVERIFY(talker.closedByServer());
        QVERIFY(ask(first, 100));
        QCOMPARE(server_->connectionCounts().evicted, quint64{1});

        // Every slot asked within 30 s: a newcomer is closed at once and nobody is pushed out,
        // up to the last millisecond of the 30 s.
        for (const qint64 at : {qint64{200}, 1 + kRecent}) {
            nowMs = at;
            QVERIFY(ClosedOnArrival(port_));
        }
        auto counts = server_->connectionCounts();
        QCOMPARE(counts.refused, quint64{2});
        QCOMPARE(counts.evicted, quint64{1});
        QCOMPARE(server_->clientCount(), static_cast<int>(kSlots));

        // Later, the first two have been quiet longer than that; the first asks again and stays,
        // the second goes.
        QVERIFY(ask(*clients[0], 3 + kRecent));
        WireClient second;
        QVERIFY(second.connectTo(port_));
        QVERIFY(clients[1]->closedByServer());
        counts = server_->connectionCounts();
        QCOMPARE(counts.evicted, quint64{2});
        QCOMPARE(counts.refused, quint64{2});
        second.send(Wire(kovl::ReadWholeImagePageRequest(11)));
        QCOMPARE(second.receive(529), ExpectedPage(11));
        clients[0]->send(Wire(kovl::ReadWholeImagePageRequest(12)));
        QCOMPARE(clients[0]->receive(529), ExpectedPage(12));
        QCOMPARE(clients[2]->socket().state(), QAbstractSocket::ConnectedState);
    }

    void aWriteSwitchesTheSimulationOnAndTheTimersTickOnTheServersThread() {
        QSignalSpy switched(server_.get(), &kovl::SimulatorServer::simulationSwitched);
        QSignalSpy prepared(server_.get(), &kovl::SimulatorServer::modelPrepared);
        QSignalSpy changed(server_.get(), &kovl::SimulatorServer::imageChanged);
        // Stays null until the first tick, so the wait for it below also checks that the timers
        // run at all.
        QThread* tickThread = nullptr;
        connect(server_.get(), &kovl::SimulatorServer::modelTicked, this,
                [&] { tickThread = QThread::currentThread(); });
        QVERIFY(!server_->simulationOn());
        WireClient client;
        QVERIFY(client.connectTo(port_));
        // Request and data go out in one send here, while the write test above makes two events of
        // them.
        QByteArray write = Wire(kovl::WritePageRequest(7));
        write += WireOf(kovl::PageDataBlock(std::vector<std::uint8_t>(kovl::kPageSize, 0)));
        client.send(write);
        QCOMPARE(client.receive(3), QByteArray("\xAA\xBB\xC5", 3));
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.first().first().toBool(), true);
        QCOMPARE(prepared.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toInt(), 7); // the page written, and only that one
        QCOMPARE(changed.first().at(1).toInt(), 1);
        QVERIFY(server_->simulationOn());
        QTRY_VERIFY_WITH_TIMEOUT(tickThread != nullptr, 3000);
        QCOMPARE(tickThread, QThread::currentThread());

        // Switching off emits the same signal once more and stops the timers before the call
        // returns.
        server_->setSimulationOn(false);
        QCOMPARE(switched.count(), 2);
        QVERIFY(!server_->ticking());
    }

    void theStatusReplyCarriesTheTrackBars() {
        server_->setSimulationOn(true);
        // Sensor 3 is the last of the four, so its position is in the last pair of bytes, 9 + 2 *
        // 3 = 15 and 16. Its maximum is a position the test picks itself.
        kovl::SetTrackBarPosition(server_->simulator().model(), 3,
                                  server_->simulator().model().sensors[3].bar.maximum);
        WireClient client;
        QVERIFY(client.connectTo(port_));
        client.send(Wire(kovl::StatusRequestMonitoring()));
        const QByteArray reply = client.receive(64);
        QCOMPARE(reply.size(), 64);
        const auto bytes = std::vector<std::uint8_t>(reply.begin(), reply.end());
        QVERIFY(kovl::ReplyCrcMatches(bytes));
        // The reply has 16 bits for a position, so only the low 16 bits are compared. A position
        // of 25500 is 0x639C and is sent as 0x9C, 0x63.
        const int expected = server_->simulator().model().sensors[3].bar.position & 0xFFFF;
        QCOMPARE(int{bytes[15]} | (int{bytes[16]} << 8), expected);
    }

    void aBusyPortIsReportedAndClosingDisconnectsEveryone() {
        // Declared before the second server, which refers to it, and so destroyed after it.
        kovl::RecorderImage other;
        kovl::SimulatorServer second(other);
        const kovl::Status busy = second.listen(QHostAddress::LocalHost, port_);
        QVERIFY(!busy.ok());
        QVERIFY(QString::fromStdString(busy.message()).contains(QString::number(port_)));
        WireClient client;
        QVERIFY(client.connectTo(port_));
        // The client must be accepted before close, so that the server has a connection to end.
        QTRY_COMPARE(server_->clientCount(), 1);
        server_->close();
        QVERIFY(client.closedByServer());
        QVERIFY(!server_->isListening());
        QCOMPARE(server_->clientCount(), 0);
    }

  private:
    // Connects, and the server closes the connection without a word (the kernel took it).
    static bool ClosedOnArrival(quint16 port) {
        QTcpSocket socket;
        // A connection that never came about also ends in UnconnectedState, so this flag tells a
        // refused port from a server that accepted and then closed.
        bool connected = false;
        QObject::connect(&socket, &QTcpSocket::connected, [&connected] { connected = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
        const bool closed = QTest::qWaitFor(
            [&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
        // No bytes may have arrived, and the error must say that the other side closed the
        // connection.
        return closed && connected && socket.bytesAvailable() == 0 &&
               socket.error() == QAbstractSocket::RemoteHostClosedError;
    }
    // Sends one event and waits until the server has taken all of it, so a request sent next
    // starts a read event of its own and its reply follows any reply to this one.
    bool SendAndWaitTaken(WireClient& client, const QByteArray& event) {
        // Computed before the send and compared for equality, so no other client may send while
        // this waits.
        const qint64 expected = server_->receivedBytes() + event.size();
        client.send(event);
        return QTest::qWaitFor([&] { return server_->receivedBytes() == expected; }, 10000);
    }
    // Spreads the requests over the image: client 1 in round 2 asks for 97 + 302 = 399. The
    // remainder keeps the number below the page count.
    static std::uint16_t PageOf(std::size_t client, int round) {
        return static_cast<std::uint16_t>((client * 97 + static_cast<std::size_t>(round) * 151) %
                                          kovl::kPageCount);
    }
    // Builds the full 529-byte reply from the image as it is now, so a test that checks for no
    // change has to keep an earlier result.
    QByteArray ExpectedPage(std::size_t page) const {
        return Wire(kovl::PageReply(image_->page(page)));
    }

    // Declared before server_, so it is also destroyed after it if cleanup did not run.
    std::unique_ptr<kovl::RecorderImage> image_;
    std::unique_ptr<kovl::SimulatorServer> server_;
    quint16 port_ = 0;
};

// Starts a QCoreApplication without a GUI, which provides the event loop that the sockets and
// timers need.
QTEST_GUILESS_MAIN(SimulatorServerTest)
#include "simulator_server_test.moc"
