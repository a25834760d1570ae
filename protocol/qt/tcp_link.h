#pragma once
// The TCP link to a limiter's Wi-Fi module or to the simulator: one QTcpSocket, used from the
// thread that owns it. Every wait (a reply, a pause, a write the system cannot take at once,
// the connection coming up) runs the event loop until its deadline, so windows stay alive and
// timers fire meanwhile; ExchangeGuard keeps such a timer from starting a second exchange.
// IPv4 only; small writes go out at once (no Nagle delay between a header and its data block).

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <optional>

#include "model/outcome.h"
#include "protocol/link.h"

namespace kovl {

inline constexpr const char* kNoConnectionMessage = "Нет соединения с прибором";
inline constexpr const char* kWriteStalledMessage = "Прибор не принимает данные";
// A write the system cannot take is given this long before the link counts as stalled.
inline constexpr Milliseconds kWriteTimeout{1000};

class TcpLink final : public QObject, public Link {
    Q_OBJECT

  public:
    enum class Traffic { Sent, Received };
    // Told of every block written and of every read that took bytes (the window's lamps).
    using TrafficObserver = std::function<void(Traffic)>;

    explicit TcpLink(QObject* parent = nullptr);
    ~TcpLink() override;

    // Closes any earlier connection, then connects. Without a time-out the system's applies.
    // NoDevice when it fails, with the system's reason in the detail.
    Status Connect(const QString& host, quint16 port,
                   std::optional<Milliseconds> timeout = std::nullopt);
    bool IsConnected() const;

    void SetTrafficObserver(TrafficObserver observer);

    Status Write(ConstBytes bytes) override;
    Status ReadExactly(MutableBytes destination, Milliseconds timeout) override;
    std::size_t ClearInput() override;
    void Close() override;
    void Pause(Milliseconds duration) override;

  signals:
    // The peer closed the connection or it broke; not sent for Close().
    void peerClosed();

  private:
    std::size_t Take(MutableBytes destination);
    // Until input comes, the connection changes or `limit` passes.
    void WaitForInput(Milliseconds limit);
    Status FlushWithin(Milliseconds limit);
    void Notify(Traffic traffic) const;

    QTcpSocket socket_;
    TrafficObserver observer_;
    bool closing_ = false;
};

} // namespace kovl
