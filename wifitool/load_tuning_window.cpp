/*
 * Lets the adjuster rescale and write a winch's sensor points through `tuning_`, which does the
 * device exchange and answers through the callbacks set in the constructor. The usual path is
 * `Open`, `LoadMode`, `ChooseWinch`, then `Recalculate` or `Accept`; both of these end in
 * `AcceptSensor`, which asks before it hands the points over. The spin boxes are the working copy:
 * `Shown` reads from them what is to be written, and `ShowDevicePoints` puts the device's values
 * back. Requests are queued in `tuning_` and set going by `Kick` on the session, so a result may
 * come during the call or later.
 */
#include "wifitool/load_tuning_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "model/normalisation_block.h"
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

QSpinBox* PointSpin(const QString& name, const QString& accessibleName) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    // The signed 16-bit range. `setValue` clamps to it, so a value of 40000 would be shown, and
    // later read by `Shown`, as 32767.
    spin->setRange(-32768, 32767);
    spin->setAccessibleName(accessibleName);
    return spin;
}

QDoubleSpinBox* TonnesSpin(const char* name, double maximum, int decimals) {
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0.0, maximum);
    // QDoubleSpinBox rounds what is set or typed to this many decimals, and the calculation reads
    // the rounded value back.
    spin->setDecimals(decimals);
    spin->setSingleStep(0.1);
    return spin;
}

} // namespace

// The callbacks are handed over while the widgets they use are still null, so none of them may run
// before the constructor body has built the window.
LoadTuningWindow::LoadTuningWindow(BlockLink& link, LocaleFormat locale, LabelSink labels,
                                   QWidget* parent)
    : QDialog(parent), link_(link), locale_(std::move(locale)), labels_(std::move(labels)),
      tuning_(link.session().core(), [this] {
          device::LoadTuningEvents events;
          events.caption = [this](const std::string& caption) { setWindowTitle(Q(caption)); };
          events.status = [this](const StatusRecord& record) {
              // The separator is asked for with each record, so the indicators follow the default
              // locale in force at that moment, not `locale_`.
              const std::string separator = Utf8(QLocale().decimalPoint());
              indicator1_->setText(Q(TuningIndicatorText(record, 1, separator)));
              indicator2_->setText(Q(TuningIndicatorText(record, 2, separator)));
              mode_->setText(Q(TuningModeText(record)));
          };
          events.modeLoaded = [this] { ShowModeLoaded(); };
          // Clearing the choice from code does not emit `activated`, so this does not run back
          // into `ChooseWinch`.
          events.choiceCleared = [this] {
              winch_->setCurrentIndex(-1);
              SetExpanded(false);
          };
          events.pointsShown = [this] { ShowDevicePoints(); };
          // Once the link is lost, failures of single requests are kept quiet, so the adjuster
          // does not get a box for each of them.
          events.message = [this](const Failure& failure) {
              if (!link_.session().linkLost())
                  Warn(FailureText(failure));
          };
          events.written = [this](const device::SensorPoints& points, const Status& written,
                                  const std::string& text) { ShowWritten(points, written, text); };
          events.stopped = [this](const Failure&) { Stop(); };
          return events;
      }()) {
    setObjectName(QStringLiteral("loadTuningWindow"));
    setWindowTitle(QString::fromUtf8(kTuningCaption));

    details_ = new QWidget;
    details_->setObjectName(QStringLiteral("tuningDetails"));
    auto* grid = new QGridLayout(details_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(BuildCorrection(), 0, 0, 1, 2);
    // Two panels to a row below the correction group: k = 0 and 1 go to row 1, k = 2 and 3 to row
    // 2. The written text therefore starts at row 3, and a larger sensor count would need that row
    // moved.
    for (int k = 0; k < static_cast<int>(kTuningSensorCount); ++k)
        grid->addWidget(BuildSensor(k), 1 + k / 2, k % 2);
    written_ = PlainLabel(QString(), "tuningWritten");
    written_->setAccessibleName(QStringLiteral("Записано в прибор"));
    grid->addWidget(written_, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    // The dialog is held to its size hint, so it shrinks and grows as `SetExpanded` hides and
    // shows the details.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(BuildTop());
    layout->addWidget(details_);
    ChainTabOrder(this);
    NoDefaultButtons(this);
    SetExpanded(false);
}

LoadTuningWindow::~LoadTuningWindow() = default;

QWidget* LoadTuningWindow::BuildTop() {
    auto* top = new QWidget;
    load_ = NewButton("bLoadMode", QStringLiteral("Загрузить режим"));
    winch_ = new QComboBox;
    winch_->setObjectName(QStringLiteral("cbWinch"));
    // The caption and the combo box share one container so that they appear and disappear
    // together.
    winchRow_ = new QWidget;
    auto* winchLayout = new QVBoxLayout(winchRow_);
    winchLayout->setContentsMargins(0, 0, 0, 0);
    winchLayout->addWidget(CaptionFor(winch_, QStringLiteral("Выбор лебёдки для настройки")));
    winchLayout->addWidget(winch_);

    auto* left = new QVBoxLayout;
    left->addWidget(load_);
    left->addWidget(winchRow_);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addWidget(BuildIndicators());

    connect(load_, &QPushButton::clicked, this, &LoadTuningWindow::LoadMode);
    // `activated` comes from the user's choice alone, unlike `currentIndexChanged`. The calls of
    // `setCurrentIndex` and `clear` elsewhere in this class therefore do not choose a winch by
    // themselves.
    connect(winch_, &QComboBox::activated, this, &LoadTuningWindow::ChooseWinch);
    return top;
}

QGroupBox* LoadTuningWindow::BuildIndicators() {
    QGroupBox* group = NewGroup("grpLoadInKovl", QStringLiteral("Нагрузка в КОВЛ, т"));
    indicator1_ = ShownField("eIndicator1", QString());
    indicator2_ = ShownField("eIndicator2", QString());
    mode_ = ShownField("eMode", QString());
    // Nine characters of the field's own font, so the width follows the font size instead of a
    // fixed number of pixels.
    for (QLineEdit* field : {indicator1_, indicator2_, mode_})
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000000,00")));
    auto* form = new QFormLayout(group);
    form->addRow(CaptionFor(indicator1_, QStringLiteral("Индикатор 1")), indicator1_);
    form->addRow(CaptionFor(indicator2_, QStringLiteral("Индикатор 2")), indicator2_);
    form->addRow(CaptionFor(mode_, QStringLiteral("Режим №")), mode_);
    return group;
}

QGroupBox* LoadTuningWindow::BuildCorrection() {
    QGroupBox* group = NewGroup("grpCorrection", QStringLiteral("Коррекция нагрузки"));
    // The nominal load keeps hundredths of a tonne and the real load tenths. A value above the
    // maximum is shown as the maximum.
    deNominal_ = TonnesSpin("deNominal", 9999.99, 2);
    deReal_ = TonnesSpin("deReal", 999.0, 1);
    recalculate_ = NewButton("bRecalculate", QStringLiteral("Пересчитать и записать"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(CaptionFor(deNominal_,
                                 QStringLiteral("Номинальная нагрузка \nдля лебёдки, т"),
                                 QStringLiteral("Номинальная нагрузка для лебёдки, т")));
    layout->addWidget(deNominal_);
    layout->addWidget(CaptionFor(deReal_, QStringLiteral("Реальная нагрузка\nна лебёдке, т"),
                                 QStringLiteral("Реальная нагрузка на лебёдке, т")));
    layout->addWidget(deReal_);
    layout->addWidget(recalculate_);
    layout->addStretch(1);
    connect(recalculate_, &QPushButton::clicked, this, &LoadTuningWindow::Recalculate);
    return group;
}

// The index k counts from 0, the names and captions from 1: k = 0 gives "seZero1", "eDelta1" and
// "bAccept1". The panel's pointers must be set here before any method that goes through `sensors_`
// is used.
QGroupBox* LoadTuningWindow::BuildSensor(int k) {
    SensorPanel& panel = sensors_[static_cast<std::size_t>(k)];
    const QString number = QString::number(k + 1);
    const QString caption = QStringLiteral("Датчик №") + number;
    panel.box = NewGroup(Utf8(QStringLiteral("grpSensor") + number), caption);
    panel.zero =
        PointSpin(QStringLiteral("seZero") + number, caption + QStringLiteral(": нормировка 0%"));
    panel.nominal = PointSpin(QStringLiteral("seNominal") + number,
                              caption + QStringLiteral(": нормировка 100%"));
    panel.units = ShownField("", caption + QStringLiteral(": единиц АЦП на тонну"));
    panel.units->setObjectName(QStringLiteral("eUnits") + number);
    panel.delta = ShownField("", caption + QStringLiteral(": дельта АЦП"));
    panel.delta->setObjectName(QStringLiteral("eDelta") + number);
    // "Принять" of sensor k carries its number in its name.
    panel.accept = NewButton("", QStringLiteral("Принять"));
    panel.accept->setObjectName(QStringLiteral("bAccept") + number);
    panel.accept->setAccessibleName(caption + QStringLiteral(": принять"));

    auto* form = new QFormLayout(panel.box);
    form->addRow(new QLabel(QStringLiteral("Нормировка 0%")), panel.zero);
    form->addRow(new QLabel(QStringLiteral("Нормировка 100%")), panel.nominal);
    form->addRow(new QLabel(QStringLiteral("Единиц АЦП на тонну")), panel.units);
    form->addRow(new QLabel(QStringLiteral("Дельта АЦП")), panel.delta);
    form->addRow(panel.accept);
    // The four value rows get their label as buddy. The fifth row is the button alone and has no
    // label, so the loop stops before it.
    for (int row = 0; row < 4; ++row)
        if (auto* label =
                qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
            label->setBuddy(form->itemAt(row, QFormLayout::FieldRole)->widget());

    // `valueChanged` also fires when code sets a new value, so the derived fields follow both the
    // adjuster's edits and the device's points.
    connect(panel.zero, &QSpinBox::valueChanged, this, [this, k] { UpdateSensor(k); });
    connect(panel.nominal, &QSpinBox::valueChanged, this, [this, k] { UpdateSensor(k); });
    connect(panel.accept, &QPushButton::clicked, this, [this, k] { Accept(k); });
    return panel.box;
}

// The layout is activated first so that `adjustSize` works with the hint for the new visibility,
// not the old one.
void LoadTuningWindow::SetExpanded(bool expanded) {
    details_->setVisible(expanded);
    layout()->activate();
    adjustSize();
}

// `isVisible` also needs the window itself to be on screen, so this is false while the dialog is
// hidden, whatever was last asked of `SetExpanded`.
bool LoadTuningWindow::expanded() const {
    return details_->isVisible();
}

QString LoadTuningWindow::writtenText() const {
    return written_->text();
}

void LoadTuningWindow::Warn(const QString& text) {
    ShowWarning(this, QString::fromUtf8(kTuningCaption), text);
}

// Starts a fresh visit: no winch list, no details, no text of earlier writes. It returns at once,
// since the dialog is shown with `show()` and not run with `exec()`.
void LoadTuningWindow::Open() {
    tuning_.Open();
    winchRow_->hide();
    winch_->clear();
    written_->clear();
    // `Stop` and `ChooseWinch` may have left these disabled on an earlier visit.
    for (QWidget* control : std::initializer_list<QWidget*>{load_, winch_, recalculate_})
        control->setEnabled(true);
    SetExpanded(false);
    setWindowTitle(QString::fromUtf8(kTuningCaption));
    // Modality has to be set before `show()`; on a window already visible it would take effect
    // only after hiding and showing it again.
    setModal(true);
    show();
    raise();
    activateWindow();
    // The sink may be empty, and calling an empty `std::function` throws.
    if (labels_)
        labels_(QStringLiteral("WiFiTuningMass"));
}

// Escape and the window's close button arrive here too, through `reject()`, so this is the one
// place that closes `tuning_`. It does so before the winch list is emptied.
void LoadTuningWindow::done(int result) {
    tuning_.Close();
    winch_->clear();
    SetExpanded(false);
    QDialog::done(result);
}

void LoadTuningWindow::Stop() {
    // No load shown any more as if it were the device's.
    for (QLineEdit* field : {indicator1_, indicator2_, mode_})
        field->clear();
    for (QWidget* control : std::initializer_list<QWidget*>{load_, winch_, recalculate_})
        control->setEnabled(false);
    for (SensorPanel& panel : sensors_)
        panel.accept->setEnabled(false);
    // Puts edited or computed points back to the device's values. With the link lost it leaves
    // `recalculate_` disabled, so the buttons turned off above stay off.
    ShowDevicePoints();
}

// `ShowModeLoaded` sets the flag if the answer comes before `Kick` returns. When it comes later
// the result is false, although the winch list still appears then, so false does not mean that
// loading failed.
bool LoadTuningWindow::LoadMode() {
    modeLoaded_ = false;
    tuning_.LoadMode();
    link_.session().Kick();
    return modeLoaded_;
}

// The items are added in the order of `tuning_.winches()`, so a row of the combo box is also the
// index that `ChooseWinch` passes on.
void LoadTuningWindow::ShowModeLoaded() {
    winch_->clear();
    for (const TuningWinch& winch : tuning_.winches())
        winch_->addItem(Q(TuningWinchText(winch, locale_)));
    // QComboBox selects the first item added to an empty list. Without this the first winch would
    // look chosen while `tuning_` knows of no choice.
    winch_->setCurrentIndex(-1);
    winchRow_->show();
    winch_->setEnabled(true);
    SetExpanded(false);
    modeLoaded_ = true;
}

// With no winch chosen afterwards, as for -1, the details are folded away and nothing else is
// touched.
void LoadTuningWindow::ChooseWinch(int index) {
    tuning_.ChooseWinch(index);
    const TuningWinch* winch = tuning_.chosenWinch();
    if (!winch) {
        SetExpanded(false);
        return;
    }
    // Needed when the choice comes from code; after a click the combo box already stands there.
    winch_->setCurrentIndex(index);
    SetExpanded(true);
    // Stays off until `ShowDevicePoints` has filled the panels, so that no rescaling starts from
    // points left by another winch.
    recalculate_->setEnabled(false);
    written_->clear();
    deNominal_->setValue(TuningNominalLoad(tuning_.mode(), *winch));
    // The winch's capacity is just the starting value; the adjuster replaces it with the load
    // really lifted.
    deReal_->setValue(static_cast<double>(winch->capacity));
    for (std::size_t k = 0; k < kTuningSensorCount; ++k)
        sensors_[k].box->setVisible(winch->sensors[k]);
    // Comes last because the points may arrive during this call. Were the button disabled after
    // it, it would stay off although the points are there.
    link_.session().Kick();
}

void LoadTuningWindow::ShowDevicePoints() {
    const TuningWinch* winch = tuning_.chosenWinch();
    if (!winch)
        return;
    for (std::size_t k = 0; k < kTuningSensorCount; ++k) {
        if (!winch->sensors[k])
            continue;
        const NormalisationPair pair = tuning_.devicePoints(static_cast<int>(k));
        sensors_[k].zero->setValue(pair.zero);
        sensors_[k].nominal->setValue(pair.nominal);
        // Called even though `valueChanged` is connected, because setting an equal value emits
        // nothing. With 0 and 0 already shown and 0 and 0 read, the difference and units would
        // otherwise keep their old text.
        UpdateSensor(static_cast<int>(k));
    }
    if (!link_.session().linkLost())
        recalculate_->setEnabled(true);
}

// The difference is nominal minus zero: 1000 and 5000 give 4000, and it is negative when the
// points are reversed. The units text also depends on this channel's capacity in the loaded mode,
// so it must be renewed when the mode changes.
void LoadTuningWindow::UpdateSensor(int k) {
    SensorPanel& panel = sensors_[static_cast<std::size_t>(k)];
    const int delta = panel.nominal->value() - panel.zero->value();
    panel.delta->setText(QString::number(delta));
    panel.units->setText(Q(AdcUnitsPerTonneText(
        delta, tuning_.mode().channelCapacities[static_cast<std::size_t>(k)], locale_)));
}

// Takes the values as they stand in the panel, edited or computed, not those the device holds.
device::SensorPoints LoadTuningWindow::Shown(int k) const {
    const SensorPanel& panel = sensors_[static_cast<std::size_t>(k)];
    return {k, panel.zero->value(), panel.nominal->value()};
}

void LoadTuningWindow::Recalculate() {
    const TuningWinch* winch = tuning_.chosenWinch();
    // The real load has one decimal, so comparing with 0.0 is exact here: what is typed as 0.04
    // has already become 0.0 and is refused.
    if (!winch || deReal_->value() == 0.0)
        return;
    recalculate_->setEnabled(false);
    if (labels_)
        labels_(QStringLiteral("WiFiPereschet2"));
    written_->clear();
    bool allAsked = true;
    // Each sensor of the winch is rescaled and asked about on its own. A failed calculation or a
    // declined question for one does not stop the next.
    for (std::size_t k = 0; k < kTuningSensorCount; ++k) {
        if (!winch->sensors[k])
            continue;
        const auto points = device::RescaledPoints(Shown(static_cast<int>(k)), deNominal_->value(),
                                                   deReal_->value());
        if (!points) {
            Warn(Q(points.message()));
            allAsked = false;
            continue;
        }
        // The computed point goes into the spin box first because `AcceptSensor` takes its values
        // from there through `Shown`.
        sensors_[k].nominal->setValue(points.value().nominal);
        if (!AcceptSensor(static_cast<int>(k))) {
            // Not written: the panel shows the device's point again, not the computed one.
            sensors_[k].nominal->setValue(tuning_.devicePoints(static_cast<int>(k)).nominal);
            allAsked = false;
        }
    }
    // A sensor that was not written may be recalculated again.
    if (!allAsked)
        recalculate_->setEnabled(true);
}

// Clears the earlier text and then writes one sensor. `Recalculate` calls `AcceptSensor` directly,
// so that the lines of its several sensors stay together.
bool LoadTuningWindow::Accept(int k) {
    written_->clear();
    return AcceptSensor(k);
}

bool LoadTuningWindow::AcceptSensor(int k) {
    // A loaded mode of 0 counts as none. The range is checked before k is used as an index.
    if (tuning_.loadedMode() == 0 || k < 0 || k >= static_cast<int>(kTuningSensorCount))
        return false;
    // Taken once, before the question, so the values written are the very ones the adjuster
    // confirmed.
    const device::SensorPoints points = Shown(k);
    // The question names the sensor and what it gets.
    if (!link_.ConfirmWrite(this,
                            Q(device::TuningConfirmationText(points, tuning_.devicePoints(k)))))
        return false;
    // True means the write was asked for, not that it succeeded; the outcome arrives in
    // `ShowWritten`.
    tuning_.Accept(points, link_.AdjusterName());
    link_.session().Kick();
    return true;
}

void LoadTuningWindow::ShowWritten(const device::SensorPoints& points, const Status& written,
                                   const std::string& text) {
    (void)points;
    if (written) {
        const QString line = Q(text);
        // Successes add up, one line per written sensor, until `Recalculate`, `Accept`,
        // `ChooseWinch` or `Open` clears the text.
        written_->setText(written_->text().isEmpty() ? line : written_->text() + u'\n' + line);
        return;
    }
    // The panels show again what the device holds (pointsShown follows).
    recalculate_->setEnabled(true);
    if (!link_.session().linkLost())
        Warn(FailureText(written.failure()));
}

} // namespace kovl
