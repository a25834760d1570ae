#pragma once
// The clock sheet of the parameter editor: the device's time and date read once a second while
// the sheet is shown, next to the computer's; "Синхронизировать часы прибора КОВЛ с часами
// компьютера" sets the device's clock to the computer's.

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace kovl {

class EditorHost;

inline constexpr int kClockTickMs = 1000;
inline constexpr const char* kClockNotReadMessage =
    "Часы прибора не прочитаны! Повторите действие ещё раз.";

class ClockSheet : public QWidget {
    Q_OBJECT

  public:
    explicit ClockSheet(EditorHost& host, QWidget* parent = nullptr);

    // "Настройка часов": the sheet shown, one read at once, then once a second.
    void Start();
    void Stop();
    // The link is gone: the device's time is not shown as if it were read.
    void ForgetDevice();
    bool running() const { return timer_.isActive(); }
    // One tick: the device's clock read while the sheet is the one shown; stops otherwise.
    void Tick();
    void Synchronise();
    // The computer's clock (tests give a fixed one).
    void SetComputerClock(std::function<QDateTime()> now) { now_ = std::move(now); }

  private:
    EditorHost& host_;
    QTimer timer_;
    std::function<QDateTime()> now_;
    bool reading_ = false;
    QLineEdit* deviceTime_ = nullptr;
    QLineEdit* deviceDate_ = nullptr;
    QLineEdit* computerTime_ = nullptr;
    QLineEdit* computerDate_ = nullptr;
};

} // namespace kovl
