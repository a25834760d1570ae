#include "protocol/qt/serial_link.h"

#include <QEventLoop>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>

#include "protocol/link_failures.h"
#include "protocol/qt/pending_input.h"
#include "protocol/qt/pumped_wait.h"
#include "protocol/reading_device_texts.h"

namespace kovl {
namespace {

using Clock = std::chrono::steady_clock;

// A line that sends without pause is cleared of this many takes at most; the rest is left for
// the next read.
constexpr int kClearRounds = 64;

// Unix 98 pseudo-terminal slaves (/dev/pts/N) have the major numbers 136..143.
bool IsPseudoTerminal(int descriptor) {
    struct stat status {};
    // The device number is meaningful only for a device node, so an invalid descriptor, a failed
    // fstat or another file type answers false before it is read.
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned int number = major(status.st_rdev);
    return number >= 136 && number <= 143;
}

Failure OpenFailed(const QString& reason) {
    return Failure{FailureKind::NoDevice, kPortOpenFailedMessage, reason.toStdString()};
}

// Where no event loop can run (no application, or it is ending), the port's own wait stands in.
void WaitOnPort(QSerialPort& port, Milliseconds limit) {
    const int milliseconds = static_cast<int>(limit.count());
    // Unsent bytes take priority, since a reply cannot be expected before the request has left. An
    // early return does no harm: PumpUntil tests its condition again.
    if (port.bytesToWrite() > 0)
        port.waitForBytesWritten(milliseconds);
    else
        port.waitForReadyRead(milliseconds);
}

// Runs window events until `done` holds or `deadline` passes; true when `done` held. The loop
// wakes on the port's signals, so a page is taken as soon as it is in.
template <class Done> bool PumpUntil(QSerialPort& port, Clock::time_point deadline, Done done) {
    for (;;) {
        if (done())
            return true;
        // Rounded up so that 0.4 ms left gives a wait of 1 ms, not 0, which would end the wait
        // before the deadline.
        const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now());
        // One last test, because the condition may have come true since the check above.
        if (left.count() <= 0)
            return done();
        // The waits below take an int of milliseconds. The cap, about 12 days, keeps the cast in
        // range, and a longer wait simply goes round again.
        const Milliseconds limit = std::min(left, Milliseconds{1 << 30});
        QEventLoop loop;
        QObject::connect(&port, &QSerialPort::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&port, &QSerialPort::bytesWritten, &loop, &QEventLoop::quit);
        QObject::connect(&port, &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
        if (!RunEventLoopFor(loop, limit))
            WaitOnPort(port, limit);
    }
}

Failure WriteTimedOut(Milliseconds timeout) {
    std::string message = "Данные не переданы в порт за ";
    message += std::to_string(timeout.count());
    message += " мс";
    return Failure{FailureKind::Timeout, std::move(message)};
}

} // namespace

SerialLink::SerialLink(const SerialLinkSettings& settings) : settings_(settings) {
    // Read and write errors on a serial descriptor mean the device is gone (unplugged, or the
    // other end of a pty closed); a hung-up line keeps signalling, so stop waiting on it.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) {
                         if (error == QSerialPort::ResourceError ||
                             error == QSerialPort::ReadError || error == QSerialPort::WriteError)
                             peerGone_ = true;
                     });
}

Outcome<std::unique_ptr<SerialLink>> SerialLink::Open(const std::string& portName,
                                                      const SerialLinkSettings& settings) {
    std::unique_ptr<SerialLink> link(new SerialLink(settings));
    link->port_.setPortName(QString::fromStdString(portName));
    if (!link->port_.open(QIODevice::ReadWrite))
        return OpenFailed(link->port_.errorString());
    // Must be known before Configure, which tolerates refused line settings only on a
    // pseudo-terminal.
    link->pseudoTerminal_ = IsPseudoTerminal(static_cast<int>(link->port_.handle()));
    if (auto configured = link->Configure(); !configured)
        return configured.failure();
    // Drops bytes left from before this session so that they cannot be taken for the first reply.
    link->port_.clear(QSerialPort::AllDirections);
    link->peerGone_ = false;
    return link;
}

Status SerialLink::Configure() {
    // The chain stops at the first refused setting, leaving the later ones unapplied.
    const bool applied =
        port_.setBaudRate(settings_.baudRate) && port_.setDataBits(QSerialPort::Data8) &&
        port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::TwoStop) &&
        port_.setFlowControl(QSerialPort::NoFlowControl);
    lineSettingsApplied_ = applied;
    if (!applied && !pseudoTerminal_) {
        // Fetched before closing, which can reset the port's error text.
        const QString reason = port_.errorString();
        port_.close();
        return OpenFailed(reason);
    }
    return Success();
}

SerialLink::~SerialLink() {
    Close();
}

Status SerialLink::Write(ConstBytes bytes) {
    if (!Usable())
        return WriteClosed();
    if (bytes.empty())
        return Success();
    const auto deadline = Clock::now() + settings_.writeTimeout;
    if (port_.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return WriteClosed();
    port_.flush();
    const bool sent =
        PumpUntil(port_, deadline, [this] { return port_.bytesToWrite() == 0 || !Usable(); });
    // Comes before the test of `sent`: the condition also holds when the link fails, so a true
    // `sent` alone does not prove that the bytes left.
    if (!Usable())
        return WriteClosed();
    if (!sent)
        return WriteTimedOut(settings_.writeTimeout);
    return Success();
}

Status SerialLink::ReadExactly(MutableBytes destination, Milliseconds timeout) {
    const std::size_t wanted = destination.size();
    // Tests closed_ alone, so bytes already buffered when the peer vanished can still be read.
    if (closed_)
        return ReadClosed(0, wanted);
    const auto deadline = Clock::now() + std::max(timeout, Milliseconds{0});
    std::size_t filled = 0;
    // Appends whatever is available: if 312 of 528 bytes came first, the next call asks for 216 at
    // offset 312. An empty destination is complete at once. The port is tested each time because
    // an event handled during the wait may have closed it.
    auto take = [&] {
        if (filled < wanted && port_.isOpen()) {
            const qint64 got = port_.read(reinterpret_cast<char*>(destination.data() + filled),
                                          static_cast<qint64>(wanted - filled));
            if (got > 0)
                filled += static_cast<std::size_t>(got);
        }
        return filled == wanted || !Usable();
    };
    PumpUntil(port_, deadline, take);
    // Completeness is tested first, so a reply whose last bytes arrive together with a hang-up
    // still counts as success.
    if (filled == wanted)
        return Success();
    if (!Usable())
        return ReadClosed(filled, wanted);
    return ReadTimedOut(filled, wanted, timeout);
}

std::size_t SerialLink::ClearInput() {
    // Read out rather than flushed, so that every byte dropped is counted: what the port has
    // taken in, then what the system holds for it that no event has delivered yet.
    if (!port_.isOpen())
        return 0;
    std::size_t dropped = 0;
    for (int round = 0; round < kClearRounds; ++round) {
        if (port_.bytesAvailable() > 0)
            dropped += static_cast<std::size_t>(port_.readAll().size());
        if (!Usable() || PendingInputInSystem(port_.handle()) == 0)
            break;
        port_.waitForReadyRead(0);
    }
    return dropped;
}

void SerialLink::Close() {
    closed_ = true;
    if (port_.isOpen())
        port_.close();
}

void SerialLink::Pause(Milliseconds duration) {
    PumpedDelay(duration);
}

} // namespace kovl
