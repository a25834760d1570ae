#include "simulator/qt/simulator_server.h"

#include <QDateTime>
#include <QTcpSocket>

#include <algorithm>

namespace kovl {

namespace {

constexpr int kResumeAcceptingMs = 100;

ClockDateTime ClockOf(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

} // namespace

SimulatorServer::SimulatorServer(RecorderImage& image, QObject* parent)
    : QObject(parent), simulator_(image) {
    // Started first because client activity times and the default clock's deadlines are measured
    // on it. It counts elapsed time, so setting the computer's clock does not disturb them.
    steady_.start();
    sensorTimer_.setInterval(kSensorTickMs);
    modelTimer_.setInterval(kModelTickMs);
    connect(&sensorTimer_, &QTimer::timeout, this, &SimulatorServer::runSensorTick);
    connect(&modelTimer_, &QTimer::timeout, this, &SimulatorServer::runModelTick);
    connect(&server_, &QTcpServer::newConnection, this, &SimulatorServer::acceptConnections);
    // Accepting pauses after an error such as running out of descriptors; try again shortly
    // rather than stay deaf.
    connect(&server_, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(kResumeAcceptingMs, this, [this] {
            // The server may have been closed during the 100 ms wait.
            if (server_.isListening())
                server_.resumeAccepting();
        });
    });
}

SimulatorServer::~SimulatorServer() {
    // Clients are dropped while the members still exist, because drop uses clients_ and simulator_
    // and detaches the sockets from this object.
    close();
}

Status SimulatorServer::listen(const QHostAddress& address, quint16 port) {
    // QTcpServer does not listen twice, so the old listener goes first. Clients already connected
    // stay connected.
    if (server_.isListening())
        server_.close();
    if (!server_.listen(address, port)) {
        std::string message = "Невозможно открыть порт ";
        message += std::to_string(port);
        message += " на ";
        message += address.toString().toStdString();
        message += ": ";
        message += server_.errorString().toStdString();
        return Failure{FailureKind::NoDevice, message};
    }
    return Success();
}

void SimulatorServer::close() {
    server_.close();
    // Each drop removes the front entry, so the loop ends with an empty list.
    while (!clients_.empty())
        drop(clients_.front().id);
}

qint64 SimulatorServer::queuedReplyBytes() const {
    qint64 total = 0;
    for (const Client& client : clients_)
        total += client.socket->bytesToWrite();
    return total;
}

void SimulatorServer::setSimulationOn(bool on) {
    // Read before the switch so that simulationSwitched reports only a real change. Switching on
    // again still prepares the model and emits modelPrepared.
    const bool was = simulator_.simulationOn();
    simulator_.SwitchSimulation(on);
    if (on) {
        startTimers();
        emit modelPrepared();
    } else {
        sensorTimer_.stop();
        modelTimer_.stop();
    }
    if (was != on)
        emit simulationSwitched(on);
}

// A running timer keeps its phase: a write-back of many pages must not hold the ticks off.
void SimulatorServer::startTimers() {
    if (!sensorTimer_.isActive())
        sensorTimer_.start();
    if (!modelTimer_.isActive())
        modelTimer_.start();
}

void SimulatorServer::setClock(ClockSource clock) {
    clock_ = std::move(clock);
}

void SimulatorServer::runSensorTick() {
    simulator_.SensorTick();
    emit sensorsTicked();
}

void SimulatorServer::runModelTick() {
    const TickEffects effects = simulator_.ModelTick();
    emit modelTicked();
    if (effects.beep)
        emit beepRequested();
    if (effects.warningToneChanged)
        emit warningToneChanged(simulator_.model().warningTone);
}

WireClock SimulatorServer::now() const {
    if (clock_)
        return clock_();
    return {steady_.elapsed(), [] { return ClockOf(QDateTime::currentDateTime()); }};
}

void SimulatorServer::acceptConnections() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const qint64 nowMs = now().monotonicMs;
        if (clients_.size() >= kMaxClients && !makeRoom(nowMs)) {
            ++counts_.refused;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++counts_.accepted;
        const ClientId id = nextId_++;
        socket->setReadBufferSize(kSocketReadBufferSize);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // A fixed kernel send buffer: a peer that stops reading holds at most this much there.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                                static_cast<int>(kSocketSendBufferSize));
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { serve(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] { serve(id); });
        // Queued: a socket may report its end from inside a write of ours.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { drop(id); },
            Qt::QueuedConnection);
        connect(
            socket, &QAbstractSocket::errorOccurred, this, [this, id] { drop(id); },
            Qt::QueuedConnection);
        clients_.push_back({socket, id, nowMs, std::nullopt});
        emit clientCountChanged(clientCount());
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            serve(id);
    }
}

void SimulatorServer::serve(ClientId id) {
    // A flush may report bytesWritten at once; the loop below is already reading.
    if (serving_)
        return;
    serving_ = true;
    WireEffects effects;
    while (Client* client = find(id)) {
        QTcpSocket* socket = client->socket;
        if (socket->bytesAvailable() <= 0 || socket->bytesToWrite() >= kMaxQueuedReplyBytes)
            break;
        const qint64 count =
            socket->read(reinterpret_cast<char*>(buffer_.data()), qint64{kReceiveBufferSize});
        if (count <= 0)
            break;
        receivedBytes_ += count;
        const WireClock clock = now();
        replies_.clear();
        const WireEffects event = simulator_.HandleReadEvent(
            id, ConstBytes(buffer_.data(), static_cast<std::size_t>(count)), clock, replies_);
        if (event.requestTaken)
            client->lastRequestMs = clock.monotonicMs;
        effects |= event;
        if (!replies_.empty()) {
            sentBytes_ += static_cast<qint64>(replies_.size());
            socket->write(reinterpret_cast<const char*>(replies_.data()),
                          static_cast<qint64>(replies_.size()));
            socket->flush();
        }
    }
    serving_ = false;
    apply(effects);
}

void SimulatorServer::apply(const WireEffects& effects) {
    if (effects.imageChanged)
        emit imageChanged(static_cast<int>(effects.firstWrittenPage),
                          static_cast<int>(effects.writtenPageCount()));
    if (effects.simulationSwitchedOn) {
        // The request has already switched the simulator on, so simulationOn() would be true
        // either way. The timers still show the state from before and decide whether
        // simulationSwitched is due.
        const bool timersWereOn = sensorTimer_.isActive();
        startTimers();
        emit modelPrepared();
        if (!timersWereOn)
            emit simulationSwitched(true);
    }
    if (effects.trackBarsMoved)
        emit trackBarsMoved();
    if (effects.beep)
        emit beepRequested();
}

SimulatorServer::Client* SimulatorServer::find(ClientId id) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [id](const Client& client) { return client.id == id; });
    return it == clients_.end() ? nullptr : &*it;
}

void SimulatorServer::drop(ClientId id) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [id](const Client& client) { return client.id == id; });
    if (it == clients_.end())
        return;
    QTcpSocket* socket = it->socket;
    // The entry goes first, so a repeated drop for the same id, such as an error followed by a
    // disconnect, returns early. The socket pointer was copied out because the erase invalidates
    // the iterator.
    clients_.erase(it);
    simulator_.ClientClosed(id);
    // Detached before abort, which can itself emit disconnected. Deletion is left to the event
    // loop, since the socket may still be in the middle of one of its own calls.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit clientCountChanged(clientCount());
}

bool SimulatorServer::makeRoom(qint64 nowMs) {
    // A client that never asked anything counts from its connection.
    const auto quietSince = [](const Client& client) {
        return client.lastRequestMs.value_or(client.connectedMs);
    };
    const auto mayGo = [nowMs](const Client& client) {
        return !client.lastRequestMs || nowMs - *client.lastRequestMs > kRecentRequestMs;
    };
    const Client* quietest = nullptr;
    for (const Client& client : clients_)
        if (mayGo(client) && (!quietest || quietSince(client) < quietSince(*quietest)))
            quietest = &client;
    if (!quietest)
        return false;
    ++counts_.evicted;
    drop(quietest->id);
    return true;
}

} // namespace kovl
