/*
 * Shows the device's clock beside the computer's and sets the first from the second. Reading is a
 * chain of single exchanges: Tick stops the timer, asks for the clock, and the callback restarts
 * the timer after a good read, so two reads do not overlap. The sheet must be visible for the
 * chain to go on, which is why Start shows it before the first Tick. After a failed read the chain
 * rests until Start is called again.
 */
#include "wifitool/clock_sheet.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/service_assembly.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "model/Structu.h"
#include "qtui/prompt.h"
#include "wifitool/block_link.h"
#include "wifitool/editor_host.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

namespace {

// The fields are both written and parsed with these two formats, so a change applies to both
// directions at once.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// The record carries the year after 2000 in one byte.
constexpr int kFirstClockYear = 2000;
constexpr int kLastClockYear = 2255;

QGroupBox* ClockGroup(const char* name, const QString& caption, QLineEdit* time, QLineEdit* date) {
    QGroupBox* group = NewGroup(name, caption);
    auto* form = new QFormLayout(group);
    // Both groups have the same short captions, so the longer text adds the group's: "Часы
    // компьютера: время".
    form->addRow(CaptionFor(time, QStringLiteral("Время"), caption + QStringLiteral(": время")),
                 time);
    form->addRow(CaptionFor(date, QStringLiteral("Дата"), caption + QStringLiteral(": дата")),
                 date);
    return group;
}

// The clock record from the device fields; nothing when they do not name a moment the record
// can carry.
std::optional<ClockDateTime> ClockFromFields(const QString& timeText, const QString& dateText) {
    const QTime time = QTime::fromString(timeText, kTimeFormat);
    const QDate date = QDate::fromString(dateText, kDateFormat);
    // Text that does not fit the format, empty text included, gives an invalid time or date. The
    // years 1999 and 2256 are refused because year - 2000 must fit 0..255.
    if (!time.isValid() || !date.isValid() || date.year() < kFirstClockYear ||
        date.year() > kLastClockYear)
        return std::nullopt;
    return ClockDateTime{date.year(), date.month(),  date.day(),
                         time.hour(), time.minute(), time.second()};
}

} // namespace

ClockSheet::ClockSheet(EditorHost& host, QWidget* parent)
    : QWidget(parent), host_(host), now_([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("clockSheet"));
    deviceTime_ = ShownField("deviceTime", QString());
    deviceDate_ = ShownField("deviceDate", QString());
    computerTime_ = ShownField("computerTime", QString());
    computerDate_ = ShownField("computerDate", QString());
    auto* device = ClockGroup("deviceClockGroup", QStringLiteral("Часы прибора КОВЛ"), deviceTime_,
                              deviceDate_);
    auto* computer = ClockGroup("computerClockGroup", QStringLiteral("Часы компьютера"),
                                computerTime_, computerDate_);
    auto* sync = NewButton(
        "bSyncClock", QStringLiteral("Синхронизировать часы прибора КОВЛ с часами компьютера"));

    auto* groups = new QHBoxLayout;
    groups->addWidget(device);
    groups->addWidget(computer);
    groups->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sync);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // Counted from the end of one exchange, as the callback restarts the timer: with a reply after
    // 200 ms the reads begin about 1200 ms apart.
    timer_.setInterval(kClockTickMs);
    connect(&timer_, &QTimer::timeout, this, &ClockSheet::Tick);
    connect(sync, &QPushButton::clicked, this, &ClockSheet::Synchronise);
    ChainTabOrder(this);
}

void ClockSheet::Start() {
    host_.ShowSheet(this);
    timer_.start();
    Tick();
}

void ClockSheet::Stop() {
    timer_.stop();
}

void ClockSheet::ForgetDevice() {
    Stop();
    deviceTime_->clear();
    deviceDate_->clear();
}

void ClockSheet::Tick() {
    // The timer disables itself while its exchange runs.
    timer_.stop();
    // The timer stays stopped on this way out. During a read the callback restarts it; a hidden
    // sheet needs a new Start.
    if (!isVisible() || reading_)
        return;
    // Set before the request because the result may come before ReadDeviceClock returns. Set
    // afterwards, it would stay true and block every later tick.
    reading_ = true;
    host_.link().ReadDeviceClock(this, [this](const Outcome<ClockDateTime>& read) {
        reading_ = false;
        if (!host_.ReadDone(read ? Success() : Status(read.failure()),
                            QString::fromUtf8(kClockNotReadMessage))) {
            // Not the device's time any more.
            deviceTime_->clear();
            deviceDate_->clear();
            return;
        }
        const ClockDateTime& device = read.value();
        deviceTime_->setText(
            QTime(device.hour, device.minute, device.second).toString(kTimeFormat));
        deviceDate_->setText(QDate(device.year, device.month, device.day).toString(kDateFormat));
        // Taken after the reply, so that both clocks are shown for nearly the same moment and the
        // exchange time does not look like a difference.
        const QDateTime now = now_();
        computerTime_->setText(now.time().toString(kTimeFormat));
        computerDate_->setText(now.date().toString(kDateFormat));
        // Asked again, since the sheet may have been hidden while the exchange ran.
        if (isVisible())
            timer_.start();
    });
}

void ClockSheet::Synchronise() {
    // Sent before the question, so the label goes out even when the write is then declined.
    host_.SendLabel(QStringLiteral("WiFiTimeSet"));
    if (!host_.link().ConfirmWrite(host_.dialogParent()))
        return;
    // Read after the confirmation, so the time the box stood open does not make the value old. One
    // reading serves time, date and weekday, which therefore agree even at midnight.
    const QDateTime now = now_();
    deviceTime_->setText(now.time().toString(kTimeFormat));
    deviceDate_->setText(now.date().toString(kDateFormat));
    // Parsed back from the fields, so what is written is what is shown, in whole seconds.
    const std::optional<ClockDateTime> value =
        ClockFromFields(deviceTime_->text(), deviceDate_->text());
    if (!value) {
        host_.Warn(QString::fromUtf8(kClockBlockMessage));
        return;
    }
    // 1 = Sunday .. 7 = Saturday.
    const int dayOfWeek = now.date().dayOfWeek() % 7 + 1;
    // Qt counts Monday 1 to Sunday 7, hence the remainder: Sunday gives 7 % 7 + 1 = 1, Monday 1 %
    // 7 + 1 = 2, Saturday 6 % 7 + 1 = 7.
    host_.link().WriteDeviceClock(*value, dayOfWeek, this,
                                  [this](const Status& done) { host_.WriteDone(done); });
}

} // namespace kovl
