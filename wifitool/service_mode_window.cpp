/*
 * Shows the device's service mode and passes the user's presses on to device::ServiceMode, which
 * holds the state and does the exchanges. Enter() starts the entry, Entered() receives its result
 * and opens or closes the window, and Show() repaints from the state whenever the mode reports a
 * change. Points and recalculation go through a confirmation first; relay clicks are sent at once
 * as one byte. However the window is closed, done() leaves the service mode.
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
#include "wifitool/device_session.h"
#include "wifitool/message_boxes.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

namespace {

// The tonne fields take "." and "," alike.
std::optional<double> Tonnes(const QString& text) {
    // Both separators are turned into the system's before parsing, so "2,5" and "2.5" both give
    // 2.5. A text that is no number gives an empty optional, which the callers treat as zero or
    // ignore.
    const LocaleFormat locale = SystemLocaleFormat();
    return ParseDecimal(WithLocaleDecimalSeparator(Utf8(text), locale), locale);
}

} // namespace

// service_ is constructed before the widget pointers are set, and its callbacks use those widgets,
// so no event may be raised until this constructor has finished. link_ and labels_ are declared
// ahead of service_ and are ready by then.
ServiceModeWindow::ServiceModeWindow(BlockLink& link, LabelSink labels, QWidget* parent)
    : QDialog(parent), link_(link), labels_(std::move(labels)),
      service_(link.session().core(), [this] {
          device::ServiceModeEvents events;
          events.entered = [this](bool opened) { Entered(opened); };
          events.changed = [this] { Show(); };
          // A lost link is left out here, so that the exchange that failed because of it brings no
          // box of its own.
          events.message = [this](const Failure& failure) {
              if (!link_.session().linkLost())
                  Warn(FailureText(failure));
          };
          events.stopped = [this](const Failure&) {
              // No code is shown as if it were live, and nothing is asked of the device.
              for (QWidget* control :
                   std::initializer_list<QWidget*>{vibor_, nol_, nominal_, peres4et_})
                  control->setEnabled(false);
              for (QCheckBox* box : relays_)
                  box->setEnabled(false);
          };
          return events;
      }()) {
    setObjectName(QStringLiteral("serviceModeWindow"));
    setWindowTitle(QString::fromUtf8(kServiceModeCaption));

    vibor_ = NewButton("bVibor", QStringLiteral("Выбор датчика"));
    live_ = PlainLabel(QString(), "lAdcCode");
    // Measured in the normal font and doubled, because the point size is doubled just below. The
    // reserved width keeps the window from changing size as codes of different length arrive.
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
    // The window keeps to the size its contents ask for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(BuildNormalisation());
    layout->addWidget(BuildCorrection());
    layout->addWidget(BuildRelays());
    ChainTabOrder(this);
    NoDefaultButtons(this);

    // Connected only now because nol_ and nominal_ are created in BuildNormalisation() and
    // peres4et_ in BuildCorrection(); before those calls the pointers are null.
    connect(vibor_, &QPushButton::clicked, this, &ServiceModeWindow::RequestNextSensor);
    connect(nol_, &QPushButton::clicked, this, &ServiceModeWindow::RequestZeroPoint);
    connect(nominal_, &QPushButton::clicked, this, &ServiceModeWindow::RequestNominalPoint);
    connect(peres4et_, &QPushButton::clicked, this, &ServiceModeWindow::RequestRecalculation);
}

ServiceModeWindow::~ServiceModeWindow() = default;

// The fields are read-only and filled by Show(). Each point button stands in the row of the value
// it replaces, 0% in row 0 and 100% in row 2.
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

// Show() proposes the nominal load from the selected sensor, while the real load is left for the
// adjuster to type; both are editable.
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
    // Only enables the button: "12,5" does, "0" or a text that is no number does not. Clearing the
    // field later leaves it enabled, which is why RequestRecalculation() checks the load once
    // more.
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
    for (std::size_t n = 0; n < kServiceRelayCount; ++n) {
        const QString number = QString::number(n + 1);
        auto* box = new QCheckBox(number);
        // Numbered from 1 for the user, while relays_ is indexed from 0: relays_[0] is cbRelay1.
        box->setObjectName(QStringLiteral("cbRelay") + number);
        box->setAccessibleName(QStringLiteral("Реле ") + number);
        relays_[n] = box;
        layout->addWidget(box);
        // clicked is raised by the user and not by setChecked(), so SetRelayBoxes() can copy the
        // device's state into the boxes without sending it back. With toggled it would.
        connect(box, &QCheckBox::clicked, this, &ServiceModeWindow::RelaysChanged);
    }
    layout->addStretch(1);
    return group;
}

void ServiceModeWindow::Warn(const QString& text) {
    ShowWarning(this, QString::fromUtf8(kServiceModeCaption), text);
}

QString ServiceModeWindow::liveText() const {
    return live_->text();
}

void ServiceModeWindow::SetRelayBoxes(std::uint8_t byte) {
    const RelayBoxes boxes = ServiceRelayBoxes(byte);
    for (std::size_t n = 0; n < kServiceRelayCount; ++n)
        relays_[n]->setChecked(boxes[n]);
}

// Returns before the outcome is known; that arrives in Entered().
void ServiceModeWindow::Enter() {
    service_.Enter();
    link_.session().Kick();
}

// Handles four cases. Success opens a hidden window but only refreshes the boxes of a visible one,
// so the typed loads survive a mode change. Failure closes a visible window and leaves a hidden
// one hidden.
void ServiceModeWindow::Entered(bool opened) {
    if (opened) {
        // The boxes must match the device before the user can click one, since RelaysChanged()
        // sends all of them together; a stale box would switch a relay nobody touched.
        SetRelayBoxes(service_.state().relayByte);
        // A mode change enters again while the window is open.
        if (!isVisible())
            Open();
    } else if (isVisible()) {
        // Goes through done(), so the service mode is left here as on any other closing.
        reject();
    }
    // Emitted last, so that listeners find the window already opened or closed.
    emit entered(opened);
}

void ServiceModeWindow::Open() {
    // Show() fills these only once a sensor and its normalisation are known; until then the values
    // of an earlier session would stand there as if current.
    for (QLineEdit* field : {zero_, delta_, nominalPoint_, modeField_, nominalLoad_})
        field->clear();
    // Undoes what the stopped event disabled. The recalculation button is not in the list, as it
    // depends on the real load typed.
    for (QWidget* control : std::initializer_list<QWidget*>{vibor_, nol_, nominal_})
        control->setEnabled(true);
    for (QCheckBox* box : relays_)
        box->setEnabled(true);
    service_.Opened();
    Show();
    setModal(true);
    show();
    raise();
    activateWindow();
    if (labels_)
        labels_(QStringLiteral("WiFiServiceOn"));
}

void ServiceModeWindow::Tick() {
    service_.TickNow();
    link_.session().Kick();
}

// Caption and live code are renewed each time; the normalisation fields only when a sensor is
// selected and its normalisation is known. Otherwise they keep what they had.
void ServiceModeWindow::Show() {
    const device::ServiceModeState& state = service_.state();
    setWindowTitle(Q(state.caption));
    live_->setText(Q(state.live));
    // Gives assistive tools the code as well, since the label's accessible name serves as its
    // caption.
    live_->setAccessibleDescription(Q(state.live));
    if (!state.HasSensor() || !state.normalisationShown)
        return;
    const NormalisationPair pair = state.SelectedPoints();
    zero_->setText(QString::number(pair.zero));
    nominalPoint_->setText(QString::number(pair.nominal));
    delta_->setText(QString::number(Span(pair)));
    // The adjuster may be typing another nominal load.
    if (!nominalLoad_->hasFocus())
        nominalLoad_->setText(QString::number(ServiceSensorTonnes(state.mode, state.selected)));
    // Modes are counted from 0 in the state and from 1 on screen: modeAtEntry 0 is shown as 1.
    modeField_->setText(QString::number(state.modeAtEntry + 1));
}

// Asks for no confirmation, unlike the points and the recalculation, as choosing a sensor stores
// no point.
void ServiceModeWindow::RequestNextSensor() {
    if (labels_)
        labels_(QStringLiteral("WiFiBtn3"));
    service_.RequestNextSensor();
}

// The common path of both point buttons: refuse, ask, then request. Nothing is requested if the
// user declines.
void ServiceModeWindow::AskPoint(ServiceAction action) {
    const device::ServiceModeState& state = service_.state();
    // No point is taken from a sensor the device reports in error, nor from none.
    if (state.lastStatusErrors || !state.HasSensor())
        return;
    if (const auto code = service_.SelectedCode())
        if (!link_.ConfirmWrite(
                this, Q(device::ServicePointConfirmationText(state.selected, action, *code))))
            return;
    // Whatever is not the zero point counts as the nominal one, so a further ServiceAction must
    // not be passed in without its own branch.
    if (action == ServiceAction::TakeZeroPoint)
        service_.RequestZeroPoint();
    else
        service_.RequestNominalPoint();
}

// The label goes out before any check, so a press is reported even when AskPoint() refuses it.
void ServiceModeWindow::RequestZeroPoint() {
    if (labels_)
        labels_(QStringLiteral("WiFiBtn1"));
    AskPoint(ServiceAction::TakeZeroPoint);
}

void ServiceModeWindow::RequestNominalPoint() {
    if (labels_)
        labels_(QStringLiteral("WiFiBtn2"));
    AskPoint(ServiceAction::TakeNominalPoint);
}

// Works out the new 100% point first, so the question can name the code that is to be stored, and
// only then makes the request. A failure at either step is shown to the user and ends the
// operation.
void ServiceModeWindow::RequestRecalculation() {
    if (labels_)
        labels_(QStringLiteral("WiFiPereschet"));
    const double nominal = Tonnes(nominalLoad_->text()).value_or(0.0);
    const double real = Tonnes(realLoad_->text()).value_or(0.0);
    // Written as a negation so that NaN is refused along with zero and negative loads. An empty
    // field became 0.0 above and ends here too.
    if (!(real > 0.0)) {
        Warn(QString::fromUtf8(kServiceNoRealLoadMessage));
        return;
    }
    const auto point = service_.PlannedNominalPoint(nominal, real);
    if (!point) {
        Warn(Q(point.message()));
        return;
    }
    if (!link_.ConfirmWrite(
            this, Q(device::ServicePointConfirmationText(
                      service_.state().selected, ServiceAction::TakeNominalPoint, point.value()))))
        return;
    // The loads are passed on, not the planned point, which served only the question; the
    // adjuster's name goes with them.
    if (const Status asked = service_.RequestRecalculation(nominal, real, link_.AdjusterName());
        !asked)
        Warn(Q(asked.message()));
}

// The device takes the relays as one byte, so a click on one box sends the state of all of them.
void ServiceModeWindow::RelaysChanged() {
    RelayBoxes boxes{};
    for (std::size_t n = 0; n < kServiceRelayCount; ++n)
        boxes[n] = relays_[n]->isChecked();
    if (labels_)
        labels_(QStringLiteral("WiFiReles"));
    service_.SetRelays(ServiceRelayByte(boxes));
    link_.session().Kick();
}

// The live code is cleared so that a later opening does not start with an old one. The window
// closes before the mode is left, so the user does not wait for the device.
void ServiceModeWindow::done(int result) {
    live_->clear();
    if (labels_)
        labels_(QStringLiteral("WiFiServiceOff"));
    QDialog::done(result);
    // After a tick under way, when there is one.
    service_.Leave();
    link_.session().Kick();
}

} // namespace kovl
