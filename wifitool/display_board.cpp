/*
 * Shows the limiter's status as two large indicators on a black window without a frame, fed by a
 * status subscription of the session. Open shows the window and subscribes; the outcomes pass
 * through Polled, which sets texts, colours and sound and returns whether polling goes on. The
 * subscription's id is kept in poll_, with 0 for none, and the paths that end polling reset it.
 * The callbacks hold a plain pointer to the board, so closing and destroying it both unsubscribe,
 * and the session must outlive it.
 */
#include "wifitool/display_board.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "device/operation.h"
#include "device/session_texts.h"
#include "protocol/status_texts.h"
#include "qtui/text_conversion.h"
#include "wifitool/alert_sound.h"
#include "wifitool/device_session.h"
#include "wifitool/window_placement.h"

namespace kovl {

namespace {

const QColor kLime(0x00, 0xFF, 0x00);
const QColor kNoLinkColor(0x80, 0x80, 0x80);

QColor LevelColor(LoadLevel level) {
    switch (level) {
    case LoadLevel::Green:
        return kLime;
    case LoadLevel::Yellow:
        return QColor(Qt::yellow);
    case LoadLevel::Red:
        return QColor(Qt::red);
    }
    // Reached for a value outside the three levels; with no default case a compiler can still warn
    // when a level is added.
    return kLime;
}

} // namespace

BoardIndicator::BoardIndicator(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // An explicit minimum replaces the label's own size hint, which grows with the font; otherwise
    // large digits would keep the panel from being made smaller.
    setMinimumSize(40, 40);
    setTextFormat(Qt::PlainText);
    // Nothing is known before the first status.
    Show(QString());
}

void BoardIndicator::Show(const QString& text) {
    setText(text);
    setAccessibleDescription(text);
    Fit();
}

// Starts from digitSize_ and not from the font's present size, so a short number after a long text
// grows back to full size.
void BoardIndicator::Fit() {
    if (digitSize_ <= 0)
        return; // not laid out yet
    QFont digits = font();
    digits.setBold(true);
    digits.setPixelSize(digitSize_);
    // A text longer than a number ("Нет связи") is made smaller until it fits the panel.
    const int room = std::max(width() - 8, 8);
    // The width is measured at full size and scaled once in proportion: at width 400 the room is
    // 392, and a text 560 wide at 100 pixels gets 100 * 392 / 560 = 70. The division is safe from
    // zero, as the advance is then above a room of at least 8.
    const int advance = QFontMetrics(digits).horizontalAdvance(text());
    if (advance > room)
        digits.setPixelSize(std::max(8, digitSize_ * room / advance));
    setFont(digits);
}

void BoardIndicator::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button());
    event->accept();
}

void BoardIndicator::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The height less 100 pixels, but at most a quarter of the width. A 900 x 300 panel gives 200;
    // at width 600 the limit is 600 / 4 = 150. A panel lower than 100 goes negative here and ends
    // at the floor of 8 below.
    int size = height() - 100;
    if (width() < 4 * size)
        size = width() / 4;
    digitSize_ = std::max(size, 8);
    Fit();
}

DisplayBoard::DisplayBoard(DeviceSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("displayBoard"));
    setWindowTitle(QStringLiteral("Табло"));
    // Without a frame the system offers no title bar, so the bar below supplies the dragging and
    // the close button.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    indicator1_ = new BoardIndicator;
    indicator1_->setObjectName(QStringLiteral("indicator1"));
    indicator1_->setAccessibleName(QStringLiteral("Индикатор 1"));
    indicator2_ = new BoardIndicator;
    indicator2_->setObjectName(QStringLiteral("indicator2"));
    indicator2_->setAccessibleName(QStringLiteral("Индикатор 2"));
    SetColor(indicator1_, kLime);
    SetColor(indicator2_, kLime);
    color1_ = kLime;
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName(QStringLiteral("boardSplitter"));
    splitter_->addWidget(indicator1_);
    splitter_->addWidget(indicator2_);
    // The splitter handle cannot squeeze an indicator to nothing; hiding one is left to the right
    // mouse button.
    splitter_->setChildrenCollapsible(false);

    bar_ = new QWidget;
    bar_->setObjectName(QStringLiteral("boardBar"));
    bar_->setFixedHeight(kBoardBarHeight);
    bar_->setToolTip(QStringLiteral("Перетащите, чтобы передвинуть табло"));
    // The bar is a plain widget, so its mouse events are handled in the board's eventFilter.
    bar_->installEventFilter(this);
    soundButton_ = new QToolButton;
    soundButton_->setObjectName(QStringLiteral("soundButton"));
    soundButton_->setIconSize(QSize(24, 24));
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("boardCloseButton"));
    close->setText(QStringLiteral("X"));
    close->setAccessibleName(QStringLiteral("Закрыть табло"));
    close->setToolTip(QStringLiteral("Закрыть табло"));
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(soundButton_);
    barLayout->addStretch(1);
    barLayout->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter_, 1);
    layout->addWidget(bar_);

    sound_ = new AlertSound(this);
    // Needs soundButton_ to exist, as it sets the button's icon and texts along with the flag.
    SetMuted(false);
    connect(soundButton_, &QToolButton::clicked, this, [this] { SetMuted(!muted_); });
    // QDialog::reject ends in done(), which is overridden here to stop the polling.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(indicator1_, &BoardIndicator::pressed, this,
            [this](Qt::MouseButton button) { OnIndicatorPressed(1, button); });
    connect(indicator2_, &BoardIndicator::pressed, this,
            [this](Qt::MouseButton button) { OnIndicatorPressed(2, button); });
}

DisplayBoard::~DisplayBoard() {
    StopPolling();
}

bool DisplayBoard::ticking() const {
    return poll_ != 0 && session_.core().subscribed(poll_);
}

void DisplayBoard::StopPolling() {
    // The zero makes a repeated call harmless, as when done() is followed by the destructor.
    if (poll_ != 0)
        session_.Unsubscribe(poll_);
    poll_ = 0;
}

void DisplayBoard::SetColor(QLabel* label, const QColor& color) {
    QPalette digits = label->palette();
    digits.setColor(QPalette::WindowText, color);
    label->setPalette(digits);
}

// Affects the alerts of later polls; a sound already playing is not stopped.
void DisplayBoard::SetMuted(bool muted) {
    muted_ = muted;
    soundButton_->setIcon(
        style()->standardIcon(muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    const QString text = muted ? QStringLiteral("Звук выключен") : QStringLiteral("Звук включён");
    soundButton_->setToolTip(text);
    soundButton_->setAccessibleName(text);
}

void DisplayBoard::Open() {
    // A right click may have hidden one of them when the board was last open.
    indicator1_->show();
    indicator2_->show();
    // QSplitter treats the sizes as weights when they do not add up to its own size, so {1, 1}
    // means equal halves.
    splitter_->setSizes({1, 1});
    // Set before the window is shown, because Qt does not apply a change of modality to a visible
    // window.
    setModal(true);
    Maximise();
    // Opening again replaces a running subscription; otherwise two would poll side by side.
    StopPolling();
    device::StatusSubscription subscription;
    subscription.interval = Milliseconds{kBoardTickMs};
    subscription.request = device::StatusRequestKind::Monitoring;
    // Ended when the board closes or is destroyed.
    subscription.polled = [this](const Outcome<ReceivedStatus>& polled) {
        // Returning false is what ends the subscription, so the id is just dropped here and not
        // unsubscribed from inside its own callback.
        const bool goOn = Polled(polled);
        if (!goOn)
            poll_ = 0;
        return goOn;
    };
    subscription.stopped = [this](const Failure&) {
        poll_ = 0;
        ShowNoLink();
    };
    poll_ = session_.Subscribe(std::move(subscription));
}

void DisplayBoard::Maximise() {
    MaximiseOnScreen(*this);
}

void DisplayBoard::ShowNormalSize() {
    showNormal();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Two thirds of the free screen area, centred: 1920 x 1080 at the origin gives 1280 x 720
        // with its corner at (319, 179), as QRect::center() is (959, 539).
        const QSize size(available.width() * 2 / 3, available.height() * 2 / 3);
        setGeometry(QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
}

void DisplayBoard::done(int result) {
    StopPolling();
    QDialog::done(result);
}

void DisplayBoard::Tick() {
    // A single poll outside the subscription, judged by the same Polled; a failure ends the
    // subscription too. The callback is guarded because StopPolling does not cancel this operation
    // when the board closes.
    auto started = session_.Start(std::make_unique<device::SingleStep<ReceivedStatus>>(
        [](device::Exchanges& exchanges) {
            return exchanges.ReadStatus(StatusRequestMonitoring());
        },
        DeviceSession::Guarded(this, [this](const Outcome<ReceivedStatus>& polled) {
            if (!Polled(polled))
                StopPolling();
        })));
    if (!started)
        ShowNoLink();
}

bool DisplayBoard::Polled(const Outcome<ReceivedStatus>& polled) {
    // A failed poll ends the board's polling until it is opened again; no number stays.
    if (!polled) {
        ShowNoLink();
        return false;
    }
    // The reply's CRC is not checked: the device's own display shows these bytes too.
    const StatusRecord record = DecodeStatusRecord(polled.value().record).value();
    const std::string separator = Utf8(QLocale().decimalPoint());
    noLink_ = false;
    indicator1_->Show(Q(BoardIndicator1Text(record, separator)));
    indicator2_->Show(Q(BoardIndicator2Text(record, separator)));
    // The worst level colours indicator 1 alone.
    const LoadLevel level = WorstLoadLevel(record);
    // Asked on each good poll, muted or not, so the countdown keeps seeing the levels while the
    // sound is off.
    if (countdown_.Tick(level, muted_))
        sound_->Play();
    color1_ = LevelColor(level);
    SetColor(indicator1_, color1_);
    // Restores the colour after ShowNoLink, which turns both indicators grey.
    SetColor(indicator2_, kLime);
    return true;
}

void DisplayBoard::ShowNoLink() {
    noLink_ = true;
    // All lamps off: the digits are not green, yellow or red, which would read as a load.
    color1_ = kNoLinkColor;
    for (BoardIndicator* indicator : {indicator1_, indicator2_}) {
        indicator->Show(QString::fromUtf8(device::kNoLinkText));
        SetColor(indicator, kNoLinkColor);
    }
}

// The left button also changes the window: indicator 1 maximises it, indicator 2 brings the normal
// size. An indicator is hidden only while the other is visible, so the two cannot both disappear.
void DisplayBoard::OnIndicatorPressed(int which, Qt::MouseButton button) {
    BoardIndicator* own = which == 1 ? indicator1_ : indicator2_;
    BoardIndicator* other = which == 1 ? indicator2_ : indicator1_;
    if (button == Qt::LeftButton) {
        if (which == 1)
            Maximise();
        else
            ShowNormalSize();
    }
    // The right button hides this indicator while the other is shown; any other press
    // brings the other back.
    if (button == Qt::RightButton && other->isVisible())
        own->hide();
    else
        other->show();
    splitter_->setSizes({1, 1});
}

void DisplayBoard::keyPressEvent(QKeyEvent* event) {
    // QDialog would close on Escape; taking the key here shrinks the board and leaves the polling
    // running.
    if (event->key() == Qt::Key_Escape) {
        ShowNormalSize();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DisplayBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                dragging_ = true;
                // The distance from the window's corner to the pointer, kept for the whole drag.
                // Pressed at (500, 300) with the corner at (400, 250) it is (100, 50); with the
                // pointer at (520, 310) the window moves to (420, 260).
                dragOffset_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && dragging_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A maximised board stays in place, though the movement is still consumed.
            if (!isMaximized())
                move(mouse->globalPosition().toPoint() - dragOffset_);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The release of any button ends the drag, and the event goes on to the base class.
            dragging_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kovl
