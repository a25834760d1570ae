/*
 * Carries byte exchanges over one socket, turning its asynchronous signals into calls that return
 * when done, failed or out of time. Each waiting call fixes a deadline once, then alternates
 * between trying the socket and running a local event loop that a socket signal or the remaining
 * time ends. Since slots and timers run inside those loops, the connection can change during a
 * wait and is checked again after it. The closing flag is shared by all of this: it marks the link
 * as unusable and silences the peer-closed signal when this side ends the connection.
 */
#include "protocol/qt/tcp_link.h"

#include <QEventLoop>

#include <chrono>
#include <string>
#include <utility>

#include "protocol/link_failures.h"
#include "protocol/qt/pending_input.h"
#include "protocol/qt/pumped_wait.h"

namespace kovl {

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds left until `deadline`, rounded up so a wait never ends before it.
Milliseconds Remaining(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    // Zero is kept for a deadline that has passed, which the callers test for: with 0.3 ms left
    // this gives 1, not 0.
    return left > Clock::duration::zero() ? std::chrono::ceil<Milliseconds>(left) : Milliseconds{0};
}

int AsInt(Milliseconds duration) {
    return static_cast<int>(duration.count());
}

// A connect without a time-out of its own waits in slices of this, so the loop can look again.
constexpr Milliseconds kConnectSlice{60000};

// A peer that sends as fast as it can is cleared of this many takes at most; what it sends
// meanwhile is left for the next read.
constexpr int kClearRounds = 64;

} // namespace

TcpLink::TcpLink(QObject* parent) : QObject(parent), socket_(this) {
    connect(&socket_, &QAbstractSocket::disconnected, this, [this] {
        // abort() can raise disconnected too, so each place that aborts the socket sets the flag
        // first.
        if (!closing_)
            emit peerClosed();
    });
}

TcpLink::~TcpLink() {
    closing_ = true;
    socket_.abort();
}

Status TcpLink::Connect(const QString& host, quint16 port, std::optional<Milliseconds> timeout) {
    // Close() leaves the flag set, so it is cleared only afterwards; otherwise the new connection
    // would never count as connected.
    Close();
    closing_ = false;
    socket_.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    // The maximum only fills the variable: without a time-out the deadline is not read, as
    // subtracting the present time from it is no useful wait.
    const auto deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
    auto pending = [this] {
        const auto state = socket_.state();
        return state == QAbstractSocket::HostLookupState ||
               state == QAbstractSocket::ConnectingState;
    };
    bool timedOut = false;
    while (pending()) {
        const Milliseconds limit = timeout ? Remaining(deadline) : kConnectSlice;
        if (limit.count() == 0) {
            timedOut = true;
            break;
        }
        QEventLoop loop;
        // The loop is also the receiver, so these connections vanish with it at the end of each
        // turn and do not pile up on the socket.
        connect(&socket_, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
        connect(&socket_, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
        // When the loop could not be run, the socket's own blocking wait takes its place for the
        // same limit. Either way the state is looked at again, as a signal may mean only a step
        // from lookup to connecting.
        if (!RunEventLoopFor(loop, limit))
            socket_.waitForConnected(AsInt(limit));
    }
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        // The reason is taken before abort() resets the socket. On a time-out the socket may have
        // no error of its own to tell, hence the separate text.
        std::string reason =
            timedOut ? std::string("истекло время ожидания") : socket_.errorString().toStdString();
        closing_ = true;
        socket_.abort();
        return Failure{FailureKind::NoDevice, kNoConnectionMessage, std::move(reason)};
    }
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return Success();
}

bool TcpLink::IsConnected() const {
    return !closing_ && socket_.state() == QAbstractSocket::ConnectedState;
}

void TcpLink::SetTrafficObserver(TrafficObserver observer) {
    observer_ = std::move(observer);
}

Status TcpLink::Write(ConstBytes bytes) {
    if (!IsConnected())
        return WriteClosed();
    if (bytes.empty())
        return Success();
    const auto size = static_cast<qint64>(bytes.size());
    if (socket_.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return WriteClosed();
    if (auto flushed = FlushWithin(kWriteTimeout); !flushed)
        return flushed;
    Notify(Traffic::Sent);
    return Success();
}

Status TcpLink::FlushWithin(Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (socket_.bytesToWrite() > 0) {
        // flush() is true when some bytes went out, perhaps not all, so the count is checked again
        // without waiting.
        if (socket_.flush())
            continue;
        if (!IsConnected())
            return WriteClosed();
        const Milliseconds left = Remaining(deadline);
        if (left.count() == 0)
            return Failure{FailureKind::Timeout, kWriteStalledMessage};
        QEventLoop loop;
        connect(&socket_, &QIODevice::bytesWritten, &loop, &QEventLoop::quit);
        connect(&socket_, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
        if (!RunEventLoopFor(loop, left))
            socket_.waitForBytesWritten(AsInt(left));
    }
    return Success();
}

std::size_t TcpLink::Take(MutableBytes destination) {
    if (destination.empty() || socket_.bytesAvailable() <= 0)
        return 0;
    const qint64 got = socket_.read(reinterpret_cast<char*>(destination.data()),
                                    static_cast<qint64>(destination.size()));
    // QTcpSocket reports a read error as -1; it becomes 0 here, and the callers learn of a broken
    // link from IsConnected().
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void TcpLink::WaitForInput(Milliseconds limit) {
    QEventLoop loop;
    connect(&socket_, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    connect(&socket_, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
    if (!RunEventLoopFor(loop, limit))
        socket_.waitForReadyRead(AsInt(limit));
}

Status TcpLink::ReadExactly(MutableBytes destination, Milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::size_t got = 0;
    for (;;) {
        // Taking comes before the connection check, so a reply that arrived whole just before the
        // peer closed is still delivered. For 528 bytes arriving as 200 and 328, the second take
        // starts at offset 200. An empty destination succeeds at once, even on a closed link.
        got += Take(destination.subspan(got));
        if (got == destination.size())
            break;
        if (!IsConnected()) {
            // A partial read has consumed its bytes, so the observer hears of it although the call
            // fails; one call notifies once at most.
            if (got > 0)
                Notify(Traffic::Received);
            return ReadClosed(got, destination.size());
        }
        const Milliseconds left = Remaining(deadline);
        if (left.count() == 0) {
            if (got > 0)
                Notify(Traffic::Received);
            return ReadTimedOut(got, destination.size(), timeout);
        }
        WaitForInput(left);
    }
    if (got > 0)
        Notify(Traffic::Received);
    return Success();
}

std::size_t TcpLink::ClearInput() {
    // What the socket has taken in, and what the system holds for it that no event has
    // delivered yet; bytes still on the wire come in at the next wait.
    std::size_t dropped = 0;
    for (int round = 0; round < kClearRounds; ++round) {
        if (socket_.bytesAvailable() > 0)
            dropped += static_cast<std::size_t>(socket_.readAll().size());
        // The connection is tested first, so the descriptor is asked about only while the socket
        // is connected.
        if (!IsConnected() || PendingInputInSystem(socket_.socketDescriptor()) == 0)
            break;
        // Takes in what the system holds without waiting: there is something to take.
        socket_.waitForReadyRead(0);
    }
    return dropped;
}

void TcpLink::Close() {
    closing_ = true;
    socket_.abort();
}

void TcpLink::Pause(Milliseconds duration) {
    PumpedDelay(duration);
}

void TcpLink::Notify(Traffic traffic) const {
    if (observer_)
        observer_(traffic);
}

} // namespace kovl
