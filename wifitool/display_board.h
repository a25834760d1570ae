#pragma once
// "Табло": the limiter's two indicators in very large digits on a borderless, maximised black
// window, indicator 1 coloured by the worst sensor loading, with the audible alert. It polls
// the status every 500 ms (a subscription to the session's poll); a failed poll, or the link
// lost, stops it until the next opening, and then it shows no number, all lamps off, but
// "Нет связи". Each indicator gives what it shows as its accessible description.

#include <QDialog>
#include <QLabel>

#include "device/session.h"
#include "protocol/board_signal.h"
#include "protocol/command_exchanges.h"

class QSplitter;
class QToolButton;

namespace kovl {

class AlertSound;
class DeviceSession;

inline constexpr int kBoardTickMs = 500;
inline constexpr int kBoardBarHeight = 36;

// One indicator: its digits fill the panel (height - 100, or width / 4 when narrower).
class BoardIndicator : public QLabel {
    Q_OBJECT

  public:
    explicit BoardIndicator(QWidget* parent = nullptr);
    int digitSize() const { return digitSize_; }
    // The text shown, also what a screen reader reads.
    void Show(const QString& text);

  signals:
    void pressed(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Fit();

    int digitSize_ = 0;
};

class DisplayBoard : public QDialog {
    Q_OBJECT

  public:
    explicit DisplayBoard(DeviceSession& session, QWidget* parent = nullptr);
    ~DisplayBoard() override;

    void Open();
    // One poll at once, as the board's timer makes it.
    void Tick();

    bool muted() const { return muted_; }
    void SetMuted(bool muted);
    bool ticking() const;
    // "Нет связи" is shown: no status came.
    bool showsNoLink() const { return noLink_; }
    const AlertCountdown& countdown() const { return countdown_; }
    AlertSound& sound() { return *sound_; }
    BoardIndicator& indicator1() { return *indicator1_; }
    BoardIndicator& indicator2() { return *indicator2_; }
    // The colour of indicator 1's digits.
    QColor indicator1Color() const { return color1_; }

  public slots:
    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnIndicatorPressed(int which, Qt::MouseButton button);
    void Maximise();
    void ShowNormalSize();
    void SetColor(QLabel* label, const QColor& color);
    // False when the board is to stop.
    bool Polled(const Outcome<ReceivedStatus>& polled);
    void ShowNoLink();
    void StopPolling();

    DeviceSession& session_;
    device::SubscriptionId poll_ = 0;
    bool noLink_ = false;
    AlertCountdown countdown_;
    bool muted_ = false;
    QColor color1_;
    AlertSound* sound_ = nullptr;
    QSplitter* splitter_ = nullptr;
    BoardIndicator* indicator1_ = nullptr;
    BoardIndicator* indicator2_ = nullptr;
    QWidget* bar_ = nullptr;
    QToolButton* soundButton_ = nullptr;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace kovl
