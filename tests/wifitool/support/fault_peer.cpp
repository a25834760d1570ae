/*
 * Answers protocol requests over loopback TCP and bends each answer as the test's `plan` says.
 * Accept() gives each connection its own Client; Serve() cuts the incoming bytes into headers and
 * data blocks, logs each parsed request, asks `plan` for a Reaction and builds the proper reply.
 * Reply() applies the fault and queues what is left to send, and SendDue() writes it when its time
 * comes. Image, clock, status and request log are shared by all connections, so a page written on
 * one is read back on another.
 */
#include "tests/wifitool/support/fault_peer.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <vector>

#include "protocol/crc8.h"
#include "protocol/replies.h"

namespace kovl::test {

// State of one connection. FaultPeer holds it by unique_ptr because the socket and timer callbacks
// keep a raw pointer to it, which must stay valid when `clients_` grows.
struct FaultPeer::Client {
    QTcpSocket* socket = nullptr;
    QByteArray input;
    // A write header waits for its data block.
    bool awaitingBlock = false;
    ParsedRequest write;
    // Chosen when the write's header arrives and kept until its block is complete.
    Reaction writeReaction;
    qsizetype blockSize = 0;
    // Replies leave in order: one is worked on only after the one before has gone.
    QElapsedTimer clock;
    // Due time of the newest queued reply, in ms on `clock`; it may lie in the future.
    qint64 lastSentAt = 0;
    std::deque<std::pair<qint64, QByteArray>> queue;
    bool timerPending = false;
};

namespace {

template <class Array> QByteArray Bytes(const Array& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Refuse: an answer that is not AA BB.
QByteArray AcknowledgementFor(const Reaction& reaction) {
    // Both get the same wrong answer. They differ in Serve(), which stores the page for Refuse and
    // skips it for Discard.
    if (reaction.fault == Fault::Refuse || reaction.fault == Fault::Discard)
        return QByteArray("\xAA\xBC\xC5", 3);
    return Bytes(Acknowledgement());
}

} // namespace

std::optional<CrcPassingStray> FindCrcPassingStray(const RecorderImage& image) {
    // The search starts at page 1 and stops at the first match. A stray byte moves the reply on by
    // one place, so the page's own last byte lands where the reader expects the CRC; that is why
    // the CRC is compared with `bytes.back()`.
    for (std::size_t page = 1; page < kPageCount; ++page) {
        const ConstBytes bytes = image.page(page);
        for (int stray = 0; stray < 256; ++stray) {
            // CRC-8 over the stray and the first 527 bytes, compared with the page's last byte.
            std::vector<std::uint8_t> shifted{static_cast<std::uint8_t>(stray)};
            shifted.insert(shifted.end(), bytes.begin(), bytes.end() - 1);
            if (Crc8(shifted.data(), shifted.size()) == bytes.back())
                return CrcPassingStray{static_cast<std::uint16_t>(page),
                                       QByteArray(1, static_cast<char>(stray))};
        }
    }
    return std::nullopt;
}

// The peer works on its own copy, so writes from a client leave the caller's image alone. Port 0
// lets the system pick a free port, which port() then tells.
FaultPeer::FaultPeer(const RecorderImage& image) : image_(std::make_unique<RecorderImage>(image)) {
    since_.start();
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &FaultPeer::Accept);
}

FaultPeer::~FaultPeer() = default;

int FaultPeer::RequestsOf(std::uint8_t function, std::uint8_t subCode, std::uint16_t page) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const auto& r) {
        return r.function == function && r.subCode == subCode && r.page == page;
    }));
}

void FaultPeer::Accept() {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto client = std::make_unique<Client>();
        client->socket = socket;
        client->clock.start();
        Client* raw = client.get();
        clients_.push_back(std::move(client));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { Serve(*raw); });
    }
}

// Drop, Close and Noise return without queueing anything; the other faults alter the bytes or the
// due time. Refuse, Discard and StoreWrongly pass through unchanged, as their effect is made in
// Serve().
void FaultPeer::Reply(Client& client, QByteArray reply, const Reaction& reaction) {
    QTcpSocket* socket = client.socket;
    switch (reaction.fault) {
    case Fault::Drop:
        return;
    case Fault::Close:
        socket->abort();
        return;
    case Fault::Garble:
        // Flips the lowest bit of the first byte: an acknowledgement's AA becomes AB.
        reply[0] = static_cast<char>(reply[0] ^ 0x01);
        break;
    case Fault::Cut:
        reply.truncate(reaction.keep);
        break;
    case Fault::Stray:
        reply.prepend(reaction.instead);
        break;
    case Fault::Noise:
        StartNoise(client, reaction.delayMs);
        return;
    case Fault::Late:
        if (!reaction.instead.isEmpty())
            reply = reaction.instead;
        break;
    default:
        break;
    }
    const qint64 now = client.clock.elapsed();
    const qint64 delay = reaction.fault == Fault::Late ? reaction.delayMs : 0;
    // Counting from the previous due time keeps the order. A reply made at 100 ms with a delay of
    // 300 is due at 400; a prompt one made at 150 is then also due at 400 and leaves behind it.
    const qint64 at = std::max(now, client.lastSentAt) + delay;
    client.lastSentAt = at;
    client.queue.push_back({at, reply});
    SendDue(client);
}

void FaultPeer::StartNoise(Client& client, int periodMs) {
    // Owned by the socket, so the timer goes when the socket is deleted.
    auto* timer = new QTimer(client.socket);
    QTcpSocket* socket = client.socket;
    connect(timer, &QTimer::timeout, socket, [socket] {
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(QByteArray(1, '\x5A'));
            socket->flush();
        }
    });
    timer->start(periodMs);
}

void FaultPeer::SendDue(Client& client) {
    QTcpSocket* socket = client.socket;
    const qint64 now = client.clock.elapsed();
    while (!client.queue.empty() && client.queue.front().first <= now) {
        // On a closed connection due replies are dropped unsent, so the queue still empties.
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(client.queue.front().second);
            socket->flush();
        }
        client.queue.pop_front();
    }
    if (client.queue.empty() || client.timerPending)
        return;
    // One timer at a time, for the head of the queue, so replies never overtake each other.
    client.timerPending = true;
    Client* raw = &client;
    QTimer::singleShot(static_cast<int>(client.queue.front().first - now), Qt::PreciseTimer, socket,
                       [this, raw] {
                           // Cleared first, or SendDue() would take the timer for still running
                           // and never start the next one.
                           raw->timerPending = false;
                           SendDue(*raw);
                       });
}

// TCP keeps no message borders: a call may bring part of a header or several requests. The loop
// handles each complete piece and leaves the rest in `input` for the next call.
void FaultPeer::Serve(Client& client) {
    client.input += client.socket->readAll();
    for (;;) {
        if (client.awaitingBlock) {
            if (client.input.size() < client.blockSize)
                return;
            const QByteArray block = client.input.left(client.blockSize);
            client.input.remove(0, client.blockSize);
            client.awaitingBlock = false;
            // A clock write is only recorded, whatever the reaction; clock reads go on answering
            // `clock`.
            if (client.write.subCode == kWriteClock) {
                clockWrites.push_back(
                    QByteArray(block.constData(), static_cast<qsizetype>(kClockWriteSize)));
            } else if (client.write.page < kPageCount &&
                       client.writeReaction.fault != Fault::Discard) {
                auto page = image_->page(client.write.page);
                // Just the first kPageSize bytes of the block are stored, also when the block
                // carries a name.
                std::copy_n(reinterpret_cast<const std::uint8_t*>(block.constData()), kPageSize,
                            page.begin());
                if (client.writeReaction.fault == Fault::StoreWrongly)
                    page[client.writeReaction.keep > 0
                             ? static_cast<std::size_t>(client.writeReaction.keep)
                             : 100] ^= 0x10;
            }
            Reaction reaction = client.writeReaction;
            // The wrongly stored page gets a proper acknowledgement, so only reading it back shows
            // the changed bit.
            if (reaction.fault == Fault::StoreWrongly)
                reaction = {};
            Reply(client, AcknowledgementFor(reaction), reaction);
            continue;
        }
        if (client.input.size() < static_cast<qsizetype>(kRequestHeaderSize))
            return;
        const auto* data = reinterpret_cast<const std::uint8_t*>(client.input.constData());
        const auto request = ParseRequestHeader(ConstBytes(data, kRequestHeaderSize));
        // Removed before the check, so an unparsable header is skipped whole, neither logged nor
        // answered.
        client.input.remove(0, static_cast<qsizetype>(kRequestHeaderSize));
        if (!request)
            continue;
        // Counted before this request is logged, so the first of its kind gives 0 and a plan can
        // fail just the first try.
        const int earlier = RequestsOf(request->function, request->subCode, request->page);
        requests_.push_back(*request);
        requestTimes_.push_back(since_.elapsed());
        const Reaction reaction = plan ? plan(*request, earlier) : Reaction{};
        switch (request->function) {
        case kFunctionRead:
            if (request->subCode == kReadReadiness) {
                Reply(client, AcknowledgementFor(reaction), reaction);
            } else if (request->subCode == kReadClock) {
                Reply(client, Bytes(ClockReply(EncodeClockRecord(clock, 0))), reaction);
            } else if (request->subCode == kReadPage && request->page < kPageCount) {
                Reply(client, Bytes(PageReply(image_->page(request->page))), reaction);
            }
            break;
        case kFunctionWrite:
            // The header itself gets no answer; the acknowledgement follows the data block.
            client.awaitingBlock = true;
            client.write = *request;
            client.writeReaction = reaction;
            // The whole block must arrive before it is handled, overhead included. Sub-codes other
            // than page and clock count as a page with a name.
            client.blockSize =
                static_cast<qsizetype>((request->subCode == kWritePage    ? kPageSize
                                        : request->subCode == kWriteClock ? kClockWriteSize
                                                                          : kPageWithNameSize) +
                                       kDataBlockOverhead);
            break;
        case kFunctionService:
            Reply(client, AcknowledgementFor(reaction), reaction);
            break;
        case kFunctionStatus:
            Reply(client, Bytes(StatusReply(status)), reaction);
            break;
        default: // keep-alive and the rest: never answered
            break;
        }
    }
}

} // namespace kovl::test
