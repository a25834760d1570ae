/*
 * Runs the device's service mode from a modal dialog: choosing a sensor, taking its 0% and 100%
 * points, recalculating the nominal point and switching relays. Enter puts the device into the
 * mode and starts a timer; each Tick then performs one round of exchange and starts the timer
 * again. The buttons for sensor, points and recalculation only set requests that the next tick
 * carries out, while a relay click sends its command at once. Closing during a tick only sets
 * leaving_, and the tick sends the leave command when it ends.
 */
#include "wifitool/service_mode_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "config/load_tuning.h"
#include "config/number_text.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "model/normalisation_block.h"
#include "model/recorder_image.h"
#include "protocol/live_texts.h"
#include "qtui/failure_text.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/device_blocks.h"
#include "wifitool/device_session.h"
#include "wifitool/sheet_widgets.h"
#include "wifitool/status_buffer.h"

namespace kovl {

namespace {

constexpr int kPanelLockMs = 10000;

// The tonne fields take "." and "," alike.
std::optional<double> Tonnes(const QString& text) {
    // The separator is adapted to the same locale that ParseDecimal is given. An empty result
    // means the text did not parse, which is different from a parsed 0.
    const LocaleFormat locale = SystemLocaleFormat();
    return ParseDecimal(WithLocaleDecimalSeparator(Utf8(text), locale), locale);
}

} // namespace

ServiceModeWindow::ServiceModeWindow(BlockLink& link, DeviceBlocks& blocks, StatusBuffer& status,
                                     LabelSink labels, QWidget* parent)
    : QDialog(parent), link_(link), blocks_(blocks), status_(status), labels_(std::move(labels)) {
    setObjectName(QStringLiteral("serviceModeWindow"));
    setWindowTitle(QString::fromUtf8(kServiceModeCaption));

    vibor_ = NewButton("bVibor", QStringLiteral("Выбор датчика"));
    live_ = PlainLabel(QString(), "lAdcCode");
    // Measured in the normal font and doubled, because the font size is doubled just below. The
    // layout fixes the window to its size hint, so without this reserve the window could change
    // size with each new reading.
    live_->setMinimumWidth(live_->fontMetrics().horizontalAdvance(QStringLiteral("4  Д4:65535")) *
                           2);
    QFont big = live_->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    live_->setFont(big);
    auto* liveCaption = CaptionFor(live_, QStringLiteral("Текущий код АЦП с выбранного датчика"));
    auto* top = new QHBoxLayout;
    top->addWidget(vibor_);
    top->addWidget(liveCaption);
    top->addWidget(live_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(BuildNormalisation());
    layout->addWidget(BuildCorrection());
    layout->addWidget(BuildRelays());
    ChainTabOrder(this);
    NoDefaultButtons(this);

    // The connections come after the Build methods, which create the point and recalculation
    // buttons.
    timer_.setInterval(timings_.tickMs);
    connect(&timer_, &QTimer::timeout, this, &ServiceModeWindow::Tick);
    connect(vibor_, &QPushButton::clicked, this, &ServiceModeWindow::RequestNextSensor);
    connect(nol_, &QPushButton::clicked, this, &ServiceModeWindow::RequestZeroPoint);
    connect(nominal_, &QPushButton::clicked, this, &ServiceModeWindow::RequestNominalPoint);
    connect(peres4et_, &QPushButton::clicked, this, &ServiceModeWindow::RequestRecalculation);
}

ServiceModeWindow::~ServiceModeWindow() = default;

QWidget* ServiceModeWindow::BuildNormalisation() {
    QGroupBox* group =
        NewGroup("grpCurrentNormir",
                 QStringLiteral("Текущие нормировки по выбранному датчику для данного режима"));
    nol_ = NewButton("bNol", QStringLiteral("Нормировка  \"0%\""));
    nominal_ = NewButton("bNominal", QStringLiteral("Нормировка \"100%\""));
    zero_ = ShownField("eZero", QString());
    delta_ = ShownField("eDelta", QString());
    nominalPoint_ = ShownField("eNominal", QString());
    modeField_ = ShownField("eMode", QString());
    auto* grid = new QGridLayout(group);
    grid->addWidget(CaptionFor(zero_, QStringLiteral("Нормировка   0%")), 0, 0);
    grid->addWidget(zero_, 0, 1);
    grid->addWidget(nol_, 0, 2);
    grid->addWidget(CaptionFor(delta_, QStringLiteral("Дельта")), 1, 0);
    grid->addWidget(delta_, 1, 1);
    grid->addWidget(CaptionFor(nominalPoint_, QStringLiteral("Нормировка   100%")), 2, 0);
    grid->addWidget(nominalPoint_, 2, 1);
    grid->addWidget(nominal_, 2, 2);
    grid->addWidget(CaptionFor(modeField_, QStringLiteral("Режим №")), 3, 0);
    grid->addWidget(modeField_, 3, 1);
    return group;
}

QWidget* ServiceModeWindow::BuildCorrection() {
    QGroupBox* group = NewGroup("grpCorrection", QStringLiteral("Коррекция значений нормировки"));
    nominalLoad_ = NewTextField("eNominalLoad", QString());
    realLoad_ = NewTextField("eRealLoad", QString());
    peres4et_ = NewButton("bPeres4et", QStringLiteral("Выполнить пересчёт Qном"));
    peres4et_->setToolTip(QStringLiteral("Выполнить пересчёт Qном"));
    peres4et_->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(CaptionFor(nominalLoad_, QStringLiteral("Номинальное нагрузка на датчик, т")),
                 nominalLoad_);
    form->addRow(CaptionFor(realLoad_, QStringLiteral("Реально нагружено, т")), realLoad_);
    auto* layout = new QHBoxLayout(group);
    layout->addLayout(form);
    layout->addWidget(peres4et_);
    // The first non-zero load enables the button, and clearing the text later does not disable it.
    // RequestRecalculation therefore checks the value again.
    connect(realLoad_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const auto value = Tonnes(text);
        if (value && *value != 0.0)
            peres4et_->setEnabled(true);
    });
    return group;
}

QWidget* ServiceModeWindow::BuildRelays() {
    QGroupBox* group = NewGroup("grpRelays", QStringLiteral("Управление выходами (Реле)"));
    auto* layout = new QHBoxLayout(group);
    // Boxes are numbered from 1 and stored from 0: relays_[0] is the box "1".
    for (std::size_t n = 0; n < kServiceRelayCount; ++n) {
        const QString number = QString::number(n + 1);
        auto* box = new QCheckBox(number);
        box->setObjectName(QStringLiteral("cbRelay") + number);
        box->setAccessibleName(QStringLiteral("Реле ") + number);
        relays_[n] = box;
        layout->addWidget(box);
        // clicked comes only from the user. SetRelayBoxes uses setChecked, which emits toggled but
        // not clicked, so showing the device's outputs sends no command back.
        connect(box, &QCheckBox::clicked, this, &ServiceModeWindow::RelaysChanged);
    }
    layout->addStretch(1);
    return group;
}

void ServiceModeWindow::SetTimings(const ServiceModeTimings& timings) {
    timings_ = timings;
    timer_.setInterval(timings_.tickMs);
}

QString ServiceModeWindow::liveText() const {
    return live_->text();
}

void ServiceModeWindow::SetLive(const QString& text) {
    live_->setText(text);
}

void ServiceModeWindow::SetRelayBoxes(std::uint8_t byte) {
    const RelayBoxes boxes = ServiceRelayBoxes(byte);
    for (std::size_t n = 0; n < kServiceRelayCount; ++n)
        relays_[n]->setChecked(boxes[n]);
}

// A duration of zero or less skips the wait. The window may be closed during a wait, so Tick
// checks leaving_ after the pauses that further exchange follows.
void ServiceModeWindow::Pause(Milliseconds duration) {
    if (duration.count() > 0)
        link_.session().link().Pause(duration);
}

// Does nothing once done() has run, so a tick that ends after a close cannot start another. Enter
// starts the timer directly instead, as it does not depend on open_.
void ServiceModeWindow::RestartTimer() {
    if (open_ && !leaving_)
        timer_.start();
}

// entryFailed_ is set before reject(), because the close it causes ends in Leave, which must see
// it and send no command. If the window is not shown, there is only the message, and the caller
// learns of the failure from Enter's result.
void ServiceModeWindow::FailEntry() {
    entryFailed_ = true;
    timer_.stop();
    CurrentPrompt().ShowMessage(this, QString::fromUtf8(kServiceEntryFailedMessage));
    if (isVisible())
        reject();
}

// Runs for the first entry and again from Tick when the device changes its mode. It returns false
// only after FailEntry. A checksum failure returns true with the timer stopped: the window is
// usable but no tick runs.
bool ServiceModeWindow::Enter() {
    timer_.stop();
    // 1, 2.
    status_.Zero();
    // The outputs are not known before the status is read, so the command carries the byte kept in
    // entryRelayByte_, which is updated below for the next entry.
    if (!link_.ServiceCommand(ServiceModeCommand(static_cast<std::uint8_t>(selected_),
                                                 ServiceAction::None, entryRelayByte_))) {
        FailEntry();
        return false;
    }
    Pause(timings_.afterEntry);
    // 3.
    const auto status = link_.ReadServiceStatus();
    if (!status) {
        FailEntry();
        return false;
    }
    status_.Fill(status.value());
    // The entry counts as made once a status has come, even one with a wrong checksum, so closing
    // the window will send the leave command.
    entryFailed_ = false;
    if (!status.value().crc.matches) {
        setWindowTitle(QString::fromUtf8(kServiceCrcCaption));
        return true; // the window opens, idle
    }
    // 4.
    setWindowTitle(QString::fromUtf8(kServiceModeCaption));
    const StatusRecord record = status_.Record();
    entryRelayByte_ = record.outputs();
    // The status counts modes from 0, the pages and blocks_.mode() from 1: a current mode of 2
    // becomes 3. A number past the last mode is held at kModeCount, so the page and array lookups
    // stay in range.
    const int mode = std::clamp(record.currentMode + 1, 1, kModeCount);
    const auto page = link_.ReadBlock(ModePage(mode));
    if (!page) {
        if (page.kind() == FailureKind::Checksum) {
            setWindowTitle(QString::fromUtf8(kServiceEntryPageCrcCaption));
            return true;
        }
        FailEntry();
        return false;
    }
    blocks_.mode(mode) = page.value();
    mode_ = DecodeModeRecord(page.value());
    modeAtEntry_ = mode - 1;
    lastStatusErrors_ = ShowsErrorNumber(record);
    // 5.
    modeInUse_ = mode_.flagsA.inUse;
    // With inUse_ empty HasSensor() is false, so ticks show no values and take no points. The
    // timer runs all the same, so that a tick can notice the device changing to another mode.
    if (!modeInUse_) {
        inUse_ = {};
        SetLive(QString::fromUtf8(kServiceModeNotInUseText));
        timer_.start();
        return true;
    }
    // 6. A mode without a sensor in use keeps the selection: there is nothing to search for.
    inUse_ = ServiceSensorsInUse(mode_);
    if (const auto first = ServiceSensorFrom(0, false, inUse_))
        selected_ = *first;
    // Later commands repeat the outputs the device reported, so entering the mode does not switch
    // a relay until the user clicks a box.
    relayByte_ = record.outputs();
    SetRelayBoxes(relayByte_);
    // Makes the next tick read the normalisation page before ShowSensor decodes it.
    reload_ = true;
    timer_.start();
    return true;
}

void ServiceModeWindow::Open() {
    for (QLineEdit* field : {zero_, delta_, nominalPoint_, modeField_, nominalLoad_})
        field->clear();
    // Until this is set Tick returns at once and RestartTimer does nothing.
    open_ = true;
    setModal(true);
    show();
    raise();
    activateWindow();
    if (labels_)
        labels_(QStringLiteral("WiFiServiceOn"));
}

void ServiceModeWindow::RequestNextSensor() {
    if (labels_)
        labels_(QStringLiteral("WiFiBtn3"));
    // A flag, not a counter: several presses before the next tick move the selection once.
    nextSensor_ = true;
}

// The label is sent even when the point is refused. Both point buttons write the same point_, so
// the last accepted press before a tick wins.
void ServiceModeWindow::RequestZeroPoint() {
    if (labels_)
        labels_(QStringLiteral("WiFiBtn1"));
    // No point is taken from a sensor the device reports in error.
    if (!lastStatusErrors_)
        point_ = Point::Zero;
}

void ServiceModeWindow::RequestNominalPoint() {
    if (labels_)
        labels_(QStringLiteral("WiFiBtn2"));
    if (!lastStatusErrors_)
        point_ = Point::Nominal;
}

void ServiceModeWindow::RequestRecalculation() {
    if (labels_)
        labels_(QStringLiteral("WiFiPereschet"));
    // The check gives the user an answer at once; the recalculation itself waits for the next
    // tick.
    const auto real = Tonnes(realLoad_->text());
    if (!real || *real == 0.0) {
        CurrentPrompt().ShowMessage(this, QString::fromUtf8(kServiceNoRealLoadMessage));
        return;
    }
    recalculation_ = true;
}

void ServiceModeWindow::RelaysChanged() {
    // The byte is rebuilt from all the boxes rather than from the one clicked, so it always
    // matches what the window shows.
    RelayBoxes boxes{};
    for (std::size_t n = 0; n < kServiceRelayCount; ++n)
        boxes[n] = relays_[n]->isChecked();
    relayByte_ = ServiceRelayByte(boxes);
    if (labels_)
        labels_(QStringLiteral("WiFiReles"));
    // While a tick holds the link the command finds it busy; the tick's next command carries
    // the new relay byte all the same.
    (void)link_.ServiceCommand(
        ServiceModeCommand(static_cast<std::uint8_t>(selected_), ServiceAction::None, relayByte_));
}

// Guards every use of selected_ as a sensor: without a sensor in use it may still hold an earlier
// selection.
bool ServiceModeWindow::HasSensor() const {
    return modeInUse_ && std::find(inUse_.begin(), inUse_.end(), true) != inUse_.end();
}

// Needs HasSensor() and a loaded page 0. modeAtEntry_ counts from 0 for the lookup, so 2 is shown
// to the user as mode 3.
void ServiceModeWindow::ShowSensor() {
    const NormalisationBlock block = DecodeNormalisationBlock(blocks_.page0);
    const NormalisationPair pair =
        block[static_cast<std::size_t>(modeAtEntry_)][static_cast<std::size_t>(selected_)];
    zero_->setText(QString::number(pair.zero));
    nominalPoint_->setText(QString::number(pair.nominal));
    delta_->setText(QString::number(Span(pair)));
    // The adjuster may be typing another nominal load.
    if (!nominalLoad_->hasFocus())
        nominalLoad_->setText(QString::number(ServiceSensorTonnes(mode_, selected_)));
    modeField_->setText(QString::number(modeAtEntry_ + 1));
}

// Stop means a checksum failure: the tick ends and the timer stays off. Failed is any other
// failure, which the caller counts with TickFailed. Either way reload_ stays set, so a later tick
// would read the page again before using it.
ServiceModeWindow::Step ServiceModeWindow::ReloadNormalisations() {
    const auto page = link_.ReadBlock(kNormalisationPage);
    if (!page) {
        if (page.kind() == FailureKind::Checksum) {
            setWindowTitle(QString::fromUtf8(kServiceCrcCaption));
            return Step::Stop;
        }
        return Step::Failed;
    }
    setWindowTitle(QString::fromUtf8(kServiceModeCaption));
    blocks_.page0 = page.value();
    reload_ = false;
    return Step::Go;
}

ServiceModeWindow::Step ServiceModeWindow::Recalculate() {
    // Cleared first, so a recalculation that fails is not repeated on every tick; the user has to
    // press again.
    recalculation_ = false;
    // The texts are read again because they may have changed since the press. One that no longer
    // parses is passed on as 0.0.
    const auto nominalLoad = Tonnes(nominalLoad_->text());
    const auto realLoad = Tonnes(realLoad_->text());
    const NormalisationPair pair = DecodeNormalisationBlock(
        blocks_.page0)[static_cast<std::size_t>(modeAtEntry_)][static_cast<std::size_t>(selected_)];
    const auto point = ServiceNominalPoint(pair.zero, pair.nominal, nominalLoad.value_or(0.0),
                                           realLoad.value_or(0.0));
    if (!point) {
        CurrentPrompt().ShowMessage(this, Q(point.message()));
        return Step::Go;
    }
    // The change is made in a copy. blocks_.page0 takes it over only after a successful write, so
    // a refused or failed one does not alter the values shown.
    PageBytes page0 = blocks_.page0;
    // Only the nominal point changes; the zero point is stored back as it was. The mode is passed
    // counted from 1 here, but from 0 in the lookup above.
    if (const Status stored =
            StoreSensorPoints(page0, modeAtEntry_ + 1, selected_, pair.zero, point.value());
        !stored) {
        CurrentPrompt().ShowMessage(this, Q(stored.message()));
        return Step::Go;
    }
    const Status written = link_.WriteBlock(kNormalisationPage, page0);
    if (!written) {
        CurrentPrompt().ShowMessage(this, FailureText(written.failure()));
        // After a verify failure the message is enough and the tick goes on. Other write failures
        // end the tick and count towards the failure limit.
        return written.kind() == FailureKind::Verify ? Step::Go : Step::Failed;
    }
    blocks_.page0 = page0;
    reload_ = true;
    return Step::Go;
}

// Counts failures until a tick completes and resets the count. With a limit of 3, two failures
// would each restart the timer, and the third would stop it and show the message. A tick that
// takes a point restarts the timer without resetting the count.
ServiceModeWindow::Step ServiceModeWindow::TickFailed() {
    ++failures_;
    if (failures_ < kServiceFailureLimit) {
        RestartTimer();
    } else {
        timer_.stop();
        CurrentPrompt().ShowMessage(this, QString::fromUtf8(kServiceExchangeFailedMessage));
    }
    return Step::Failed;
}

void ServiceModeWindow::Tick() {
    // Makes the timer single-shot in effect: the next interval begins when a tick ends, so a slow
    // exchange does not pile up ticks.
    timer_.stop();
    // Only an open window ticks: the timer an entry starts may fire after a close.
    if (ticking_ || leaving_ || !open_)
        return;
    // Keeps a second tick from starting during a wait, and tells done() to leave the leave command
    // to this tick.
    ticking_ = true;
    // Everything the tick does ends here; a close during one of its waits leaves afterwards.
    auto finish = [this] {
        ticking_ = false;
        if (leaving_)
            Leave();
    };
    // 1.
    if (const auto next = ServiceSensorFrom(selected_, nextSensor_, inUse_))
        selected_ = *next;
    nextSensor_ = false;
    // 2.
    if (reload_) {
        const Step reloaded = ReloadNormalisations();
        if (reloaded == Step::Failed)
            TickFailed();
        if (reloaded != Step::Go)
            return finish();
    }
    // 3, 4.
    if (HasSensor())
        ShowSensor();
    Pause(timings_.beforeRecalculation);
    if (leaving_)
        return finish();
    // 5, 6.
    if (recalculation_ && HasSensor()) {
        if (Recalculate() == Step::Failed) {
            TickFailed();
            return finish();
        }
    }
    // Drops a request made while no sensor was in use, so that it cannot act later on a sensor the
    // user did not mean.
    recalculation_ = false;
    Pause(timings_.beforeCommand);
    if (leaving_)
        return finish();
    // 7. Points only for a sensor the mode uses.
    if (!HasSensor())
        point_ = Point::None;
    if (point_ != Point::None) {
        const ServiceAction action =
            point_ == Point::Zero ? ServiceAction::TakeZeroPoint : ServiceAction::TakeNominalPoint;
        // Cleared before the command, so a point whose command fails is not taken by a later tick
        // without a new press.
        point_ = Point::None;
        if (!link_.ServiceCommand(
                ServiceModeCommand(static_cast<std::uint8_t>(selected_), action, relayByte_))) {
            TickFailed();
            return finish();
        }
        Pause(timings_.afterPoint);
        // The point changes the normalisations in the device, so the next tick reads them again.
        // This tick ends here without asking for the status.
        reload_ = true;
        RestartTimer();
        return finish();
    }
    // 8.
    if (!link_.ServiceCommand(ServiceModeCommand(static_cast<std::uint8_t>(selected_),
                                                 ServiceAction::None, relayByte_))) {
        TickFailed();
        return finish();
    }
    Pause(timings_.afterCommand);
    if (leaving_)
        return finish();
    // 9.
    status_.Zero();
    const auto status = link_.ReadServiceStatus();
    if (!status) {
        TickFailed();
        return finish();
    }
    status_.Fill(status.value());
    if (!status.value().crc.matches) {
        setWindowTitle(QString::fromUtf8(kServiceCrcCaption));
        // Returns without restarting the timer, so the ticks stop while the window stays open with
        // the checksum caption.
        return finish();
    }
    setWindowTitle(QString::fromUtf8(kServiceModeCaption));
    const StatusRecord record = status_.Record();
    lastStatusErrors_ = ShowsErrorNumber(record);
    // 10. The device changed its mode: its normalisations are another mode's now.
    if (leaving_)
        return finish();
    // A close during the entry's waits leaves once the entry is through.
    if (record.currentMode != modeAtEntry_) {
        // Enter starts the timer itself or leaves it stopped on a failure, so RestartTimer is not
        // called after it.
        Enter();
        return finish();
    }
    // 11, 12.
    if (HasSensor())
        SetLive(Q(ServiceLiveText(record, selected_)));
    // Reached only by a tick that went through the whole exchange, so the limit applies to
    // failures with no complete tick between them.
    failures_ = 0;
    RestartTimer();
    finish();
}

void ServiceModeWindow::done(int result) {
    SetLive(QString());
    timer_.stop();
    // Set before the dialog closes, so a tick that is still waiting sees it after its pause, sends
    // nothing further and calls Leave from its finish step.
    leaving_ = true;
    open_ = false;
    if (lockPanel_)
        lockPanel_(kPanelLockMs);
    if (labels_)
        labels_(QStringLiteral("WiFiServiceOff"));
    QDialog::done(result);
    // A tick waiting for the device leaves when it is done.
    if (!ticking_)
        Leave();
}

void ServiceModeWindow::Leave() {
    if (!leaving_)
        return;
    // Cleared together with the check above, so one close sends at most one leave command, whether
    // done() or the tick gets here.
    leaving_ = false;
    if (entryFailed_)
        return;
    // Errors are ignored: the window is closed either way.
    (void)link_.ServiceCommand(LeaveServiceModeCommand());
    // Repeats the lock from done(), which may have come earlier by as long as the running tick
    // took to end.
    if (lockPanel_)
        lockPanel_(kPanelLockMs);
}

} // namespace kovl
