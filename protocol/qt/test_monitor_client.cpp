#include "protocol/qt/test_monitor_client.h"

#include <QHostAddress>

#include <utility>

#include "model/cp1251.h"
#include "protocol/qt/monitor_window_lookup.h"

namespace kovl {

TestMonitorClient::TestMonitorClient(QString startLabel, QObject* parent)
    : TestMonitorClient(std::move(startLabel), MonitorWindowExists, parent) {}

TestMonitorClient::TestMonitorClient(QString startLabel, WindowLookup lookup, QObject* parent)
    : QObject(parent), startLabel_(std::move(startLabel)), lookup_(std::move(lookup)),
      socket_(this) {
    // A refused or broken connection just returns the socket to "closed"; the next label tries
    // again, so errors need no handling.
    connect(&socket_, &QTcpSocket::connected, this, [this] { Write(startLabel_); });
}

void TestMonitorClient::SetWindowLookup(WindowLookup lookup) {
    lookup_ = std::move(lookup);
}

void TestMonitorClient::Send(const QString& label) {
    if (!lookup_ || !lookup_()) {
        socket_.abort();
        return;
    }
    if (socket_.state() == QAbstractSocket::UnconnectedState) {
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), kTestMonitorPort);
        return; // not connected yet: this label is dropped
    }
    if (socket_.state() == QAbstractSocket::ConnectedState)
        Write(label);
}

bool TestMonitorClient::IsOpen() const {
    return socket_.state() != QAbstractSocket::UnconnectedState;
}

bool TestMonitorClient::IsConnected() const {
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void TestMonitorClient::Write(const QString& label) {
    const std::string bytes = Utf8ToCp1251(label.toStdString());
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Hand the bytes to the system now, so one label tends to arrive as one piece.
    socket_.flush();
}

} // namespace kovl
