/*
 * Shows text labels received over local TCP in a list and can also append them to a log file.
 * Listen opens the port, Accept hooks up each incoming socket, Receive decodes what arrived and
 * Record lists, logs and counts it. Everything is driven by signals, so nothing arrives until the
 * event loop runs. The child widgets and the server belong to the window and go with it.
 */
#include "tools/sentiv/monitor_window.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "qtui/text_conversion.h"

namespace sentiv {

namespace {
constexpr quint16 kPort = 33568;
}

MonitorWindow::MonitorWindow(MonitorOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), server_(new QTcpServer(this)),
      status_(new QLabel(this)), labels_(new QListWidget(this)) {
    // The programs find the monitor by this exact title.
    setWindowTitle(QStringLiteral("Sentiv"));
    setObjectName(QStringLiteral("Sentiv"));

    auto* caption = new QLabel(QStringLiteral("&Метки:"), this);
    // The buddy makes the caption's mnemonic move the focus to the list.
    caption->setBuddy(labels_);
    labels_->setObjectName(QStringLiteral("labels"));
    labels_->setAccessibleName(QStringLiteral("Метки"));
    labels_->setUniformItemSizes(true);
    status_->setObjectName(QStringLiteral("status"));
    auto* clear = new QPushButton(QStringLiteral("&Очистить"), this);
    clear->setObjectName(QStringLiteral("clear"));
    connect(clear, &QPushButton::clicked, labels_, &QListWidget::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(caption);
    layout->addWidget(labels_);
    layout->addWidget(clear);
    resize(360, 480);

    // If the file cannot be opened, log_ stays closed and Record skips it; labels are still listed
    // and counted.
    if (!options_.logPath.isEmpty()) {
        log_.setFileName(options_.logPath);
        if (!log_.open(QIODevice::WriteOnly | QIODevice::Append))
            status_->setText(QStringLiteral("Журнал не открыт: ") + log_.errorString());
    }
    connect(server_, &QTcpServer::newConnection, this, &MonitorWindow::Accept);
}

bool MonitorWindow::Listen() {
    // Binding to the loopback address means only programs on this machine can connect.
    if (!server_->listen(QHostAddress(QHostAddress::LocalHost), kPort)) {
        status_->setText(
            QStringLiteral("Порт %1 занят: %2").arg(kPort).arg(server_->errorString()));
        return false;
    }
    status_->setText(QStringLiteral("Ожидание меток на 127.0.0.1:%1").arg(kPort));
    return true;
}

void MonitorWindow::Accept() {
    // One signal may stand for several waiting connections, so the queue is emptied until it
    // returns null.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Receive(socket); });
        // Deletion is deferred because the socket is still emitting this signal when the slot
        // runs.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Labels carry no terminator, so whatever one read delivers is taken as one label. The
// programs send one label per interface event, which keeps pieces and labels in step.
void MonitorWindow::Receive(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    Record(
        kovl::FromCp1251(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

void MonitorWindow::Record(const QString& label) {
    labels_->addItem(label);
    labels_->scrollToBottom();
    if (log_.isOpen()) {
        log_.write(label.toUtf8() + '\n');
        // Flushed after each label so that another process can read the line while the monitor is
        // still running.
        log_.flush();
    }
    ++received_;
    // Quitting is posted to the event loop, so the current handler finishes first. With quitAfter
    // at 3, the third label is already listed and logged by then.
    if (options_.quitAfter > 0 && received_ >= options_.quitAfter)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace sentiv
