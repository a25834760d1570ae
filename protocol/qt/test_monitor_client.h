#pragma once
// The client that reports interface events as short labels to the test monitor on
// 127.0.0.1:33568. Labels are best effort: nothing here blocks, fails or waits.

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>

namespace kovl {

inline constexpr quint16 kTestMonitorPort = 33568;

class TestMonitorClient : public QObject {
    Q_OBJECT

  public:
    // Answers whether the monitor's window is on the screen.
    using WindowLookup = std::function<bool()>;

    // `startLabel` is sent each time the connection comes up ("ПОСтарт", "WiFiStart").
    // The window lookup is MonitorWindowExists().
    explicit TestMonitorClient(QString startLabel, QObject* parent = nullptr);
    TestMonitorClient(QString startLabel, WindowLookup lookup, QObject* parent = nullptr);

    void SetWindowLookup(WindowLookup lookup);

    // No monitor window: the connection is closed and the label dropped. Otherwise the
    // connection is opened in the background if needed, and the label goes out only when it
    // is already up. A label is sent as Windows-1251 bytes without a terminator.
    void Send(const QString& label);

    // True while connecting or connected.
    bool IsOpen() const;
    bool IsConnected() const;

  private:
    void Write(const QString& label);

    QString startLabel_;
    WindowLookup lookup_;
    QTcpSocket socket_;
};

} // namespace kovl
