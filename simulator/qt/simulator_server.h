#pragma once
// The simulated device on TCP: a QTcpServer whose clients all share one DeviceSimulator, with
// the 500/1000 ms timers of the limiter model. Everything runs on the thread of the event loop
// that owns the server. Used by the workstation's simulator page and by `kovl-cli simulate`.
//
// Limits that keep a hostile peer from stopping the listener or growing memory: at most
// kMaxClients connections, each read event taken in pieces of the 1028-byte receive buffer, and
// a client whose replies pile up unread is not served until it reads them.
//
// When every slot is taken, a new connection may only push out a client that has not sent a
// whole request in the last kRecentRequestMs (or never has): of those, the one quiet the
// longest goes. When every client has asked something recently, the new connection is closed
// at once. So a flood of connections that say nothing cannot push out a client that polls.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/outcome.h"
#include "simulator/device_simulator.h"

class QTcpSocket;

namespace kovl {

class SimulatorServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kDefaultPort = 8888;
    static constexpr std::size_t kMaxClients = 64;
    static constexpr qint64 kRecentRequestMs = 30000;
    static constexpr qint64 kMaxQueuedReplyBytes = 64 * 1024;
    static constexpr qint64 kSocketReadBufferSize = 16 * kReceiveBufferSize;
    static constexpr qint64 kSocketSendBufferSize = 64 * 1024;

    using ClockSource = std::function<WireClock()>;

    // What became of the connections that came in.
    struct ConnectionCounts {
        quint64 accepted = 0;
        quint64 refused = 0; // closed at once: every slot held a client that had asked recently
        quint64 evicted = 0; // clients closed to make room for a new connection
    };

    // The image is served and written in place; it must outlive the server.
    explicit SimulatorServer(RecorderImage& image, QObject* parent = nullptr);
    ~SimulatorServer() override;

    // Starts listening; a port of 0 picks a free one (see serverPort()).
    Status listen(const QHostAddress& address, quint16 port);
    // Stops listening and closes every connection; the simulation keeps its state.
    void close();
    bool isListening() const { return server_.isListening(); }
    QHostAddress serverAddress() const { return server_.serverAddress(); }
    quint16 serverPort() const { return server_.serverPort(); }
    int clientCount() const { return static_cast<int>(clients_.size()); }
    // Reply bytes the server holds unsent for its clients; the hold-back keeps it bounded.
    qint64 queuedReplyBytes() const;
    ConnectionCounts connectionCounts() const { return counts_; }
    // Bytes taken from and replies handed to all clients so far: a test knows from them that
    // what it sent has been handled and how much came back.
    qint64 receivedBytes() const { return receivedBytes_; }
    qint64 sentBytes() const { return sentBytes_; }

    DeviceSimulator& simulator() { return simulator_; }
    const DeviceSimulator& simulator() const { return simulator_; }

    // The simulation box: on prepares the model and starts the timers, off stops them.
    void setSimulationOn(bool on);
    bool simulationOn() const { return simulator_.simulationOn(); }
    void setCurrentMode(int mode) { simulator_.setCurrentMode(mode); }

    // The clock of the requests (date and time of clock reads and readiness, the deadline of a
    // write's data) and of the slots' fairness; the computer's by default.
    void setClock(ClockSource clock);
    // The simulation's timers are running (the box is on).
    bool ticking() const { return sensorTimer_.isActive() || modelTimer_.isActive(); }

  public slots:
    // What the timers run; public so a window can step the model by hand.
    void runSensorTick();
    void runModelTick();

  signals:
    void simulationSwitched(bool on);
    // The model took the image again (box switched on, a page written, service mode left).
    void modelPrepared();
    void sensorsTicked();
    // A client set the track bars (the simulated-sensors request).
    void trackBarsMoved();
    void modelTicked();
    void beepRequested();
    void warningToneChanged(bool on);
    // A request wrote into pages firstPage .. firstPage + pageCount - 1 of the image (a page,
    // the date of reading, a normalisation point).
    void imageChanged(int firstPage, int pageCount);
    void clientCountChanged(int count);

  private:
    struct Client {
        QTcpSocket* socket = nullptr;
        ClientId id = 0;
        qint64 connectedMs = 0;
        std::optional<qint64> lastRequestMs; // the last whole request it sent
    };

    void acceptConnections();
    void serve(ClientId id);
    void drop(ClientId id);
    // Closes a client that may give up its slot; false when every client asked recently.
    bool makeRoom(qint64 nowMs);
    Client* find(ClientId id);
    void apply(const WireEffects& effects);
    void startTimers();
    WireClock now() const;

    DeviceSimulator simulator_;
    QTcpServer server_;
    QTimer sensorTimer_;
    QTimer modelTimer_;
    QElapsedTimer steady_;
    ClockSource clock_;
    std::vector<Client> clients_;
    ClientId nextId_ = 1;
    bool serving_ = false;
    std::array<std::uint8_t, kReceiveBufferSize> buffer_{};
    std::vector<std::uint8_t> replies_;
    ConnectionCounts counts_;
    qint64 receivedBytes_ = 0;
    qint64 sentBytes_ = 0;
};

} // namespace kovl
