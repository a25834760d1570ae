/*
 * Drives one loopback TCP socket and turns its asynchronous state changes into calls that return
 * once a condition holds or the time runs out.
 */
#include "tests/simulator_qt/support/wire_client.h"

#include <QHostAddress>
#include <QTest>

namespace kovl::test {

bool WireClient::connectTo(quint16 port, int timeoutMs) {
    socket_.connectToHost(QHostAddress::LocalHost, port);
    return QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; },
                           timeoutMs);
}

void WireClient::send(const QByteArray& bytes) {
    socket_.write(bytes);
    socket_.flush();
}

QByteArray WireClient::receive(qsizetype count, int timeoutMs) {
    // The time-out is not reported; a caller sees it as a result shorter than `count`.
    [[maybe_unused]] const bool arrived =
        QTest::qWaitFor([&] { return socket_.bytesAvailable() >= count; }, timeoutMs);
    return socket_.read(count);
}

bool WireClient::closedByServer(int timeoutMs) {
    return QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::UnconnectedState; },
                           timeoutMs);
}

} // namespace kovl::test
