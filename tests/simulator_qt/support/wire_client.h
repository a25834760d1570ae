#pragma once
// A test client of the simulated device on loopback. Its waits run the event loop, so a server
// in the same thread keeps serving while the client waits.

#include <QByteArray>
#include <QTcpSocket>

#include <array>
#include <cstdint>

namespace kovl::test {

template <std::size_t N> QByteArray Wire(const std::array<std::uint8_t, N>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(N));
}
template <class Container> QByteArray WireOf(const Container& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

class WireClient {
  public:
    bool connectTo(quint16 port, int timeoutMs = 5000);
    void send(const QByteArray& bytes);
    // Exactly `count` bytes, or what arrived before the time-out.
    QByteArray receive(qsizetype count, int timeoutMs = 5000);
    // The server closed the connection within the time-out.
    bool closedByServer(int timeoutMs = 5000);
    QTcpSocket& socket() { return socket_; }

  private:
    QTcpSocket socket_;
};

} // namespace kovl::test
