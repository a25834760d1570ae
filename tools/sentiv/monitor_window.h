#pragma once
// The test monitor's window: listens for the programs' labels and lists every one it receives.

#include <QFile>
#include <QWidget>

class QLabel;
class QListWidget;
class QTcpServer;
class QTcpSocket;

namespace sentiv {

struct MonitorOptions {
    QString logPath;   // when set, each label is appended as a UTF-8 line
    int quitAfter = 0; // when positive, the program ends after this many labels
};

class MonitorWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MonitorWindow(MonitorOptions options, QWidget* parent = nullptr);

    // Starts listening on 127.0.0.1:33568; false (with the reason on the window) when the
    // port is taken.
    bool Listen();

  private:
    void Accept();
    void Receive(QTcpSocket* socket);
    void Record(const QString& label);

    MonitorOptions options_;
    QTcpServer* server_;
    QLabel* status_;
    QListWidget* labels_;
    QFile log_;
    int received_ = 0;
};

} // namespace sentiv
