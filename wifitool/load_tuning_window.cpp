/*
 * Runs a dialog that shows the device's live load and tunes the two normalisation points of each
 * sensor of a chosen winch. Open resets the state, LoadMode reads the device's current mode and
 * fills the winch list, ChooseWinch reads the normalisation page and opens the details, and then
 * Accept or Recalculate writes. loadedMode_ (one-based, 0 for none) and chosen_ (-1 for none) tell
 * how far this has gone. A timer repeats Poll while a winch is chosen, and a change of mode on the
 * device leads back to LoadMode. Pages read or written are kept in blocks_.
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
#include "wifitool/device_blocks.h"
#include "wifitool/exchange_captions.h"
#include "wifitool/monitoring_window.h"
#include "wifitool/normalisation_sheet.h"
#include "wifitool/sheet_widgets.h"
#include "wifitool/status_buffer.h"

namespace kovl {

namespace {

constexpr const char* kStatusNotReadMessage = "Состояние прибора не получено";

QSpinBox* PointSpin(const QString& name, const QString& accessibleName) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    // The range of a signed 16-bit number. Recalculate takes its limits from the spin box, so a
    // change here also changes which computed points it refuses.
    spin->setRange(-32768, 32767);
    spin->setAccessibleName(accessibleName);
    return spin;
}

QDoubleSpinBox* TonnesSpin(const char* name, double maximum, int decimals) {
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0.0, maximum);
    spin->setDecimals(decimals);
    spin->setSingleStep(0.1);
    return spin;
}

} // namespace

LoadTuningWindow::LoadTuningWindow(BlockLink& link, DeviceBlocks& blocks, StatusBuffer& status,
                                   MonitoringWindow* monitoring, LocaleFormat locale,
                                   LabelSink labels, QWidget* parent)
    : QDialog(parent), link_(link), blocks_(blocks), status_(status), monitoring_(monitoring),
      locale_(std::move(locale)), labels_(std::move(labels)) {
    setObjectName(QStringLiteral("loadTuningWindow"));
    setWindowTitle(QString::fromUtf8(kTuningCaption));

    details_ = new QWidget;
    details_->setObjectName(QStringLiteral("tuningDetails"));
    auto* grid = new QGridLayout(details_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(BuildCorrection(), 0, 0, 1, 2);
    for (int k = 0; k < static_cast<int>(kTuningSensorCount); ++k)
        grid->addWidget(BuildSensor(k), 1 + k / 2, k % 2);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(BuildTop());
    layout->addWidget(details_);
    ChainTabOrder(this);
    NoDefaultButtons(this);

    poll_.setInterval(kTuningPollMs);
    connect(&poll_, &QTimer::timeout, this, &LoadTuningWindow::PollTick);
    SetExpanded(false);
}

LoadTuningWindow::~LoadTuningWindow() = default;

QWidget* LoadTuningWindow::BuildTop() {
    auto* top = new QWidget;
    load_ = NewButton("bLoadMode", QStringLiteral("Загрузить режим"));
    winch_ = new QComboBox;
    winch_->setObjectName(QStringLiteral("cbWinch"));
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
    connect(winch_, &QComboBox::activated, this, &LoadTuningWindow::ChooseWinch);
    return top;
}

QGroupBox* LoadTuningWindow::BuildIndicators() {
    QGroupBox* group = NewGroup("grpLoadInKovl", QStringLiteral("Нагрузка в КОВЛ, т"));
    indicator1_ = ShownField("eIndicator1", QString());
    indicator2_ = ShownField("eIndicator2", QString());
    mode_ = ShownField("eMode", QString());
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
    deNominal_ = TonnesSpin("deNominal", 9999.99, 2);
    deReal_ = TonnesSpin("deReal", 999.0, 1);
    recalculate_ = NewButton("bRecalculate", QStringLiteral("Пересчитать и записать"));
    auto* layout = new QHBoxLayout(group);
    // The caption is broken over two lines for the layout; the last argument repeats it without
    // the break.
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

// Builds the panel of sensor k, counted from 0, while object names and captions count from 1: k =
// 0 gives "grpSensor1" and "seZero1". Both points recompute the derived fields through
// UpdateSensor on every change, whether typed or set by code.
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
    // Gives the four plain labels their buddies. The loop must stop before the fifth row: the
    // button spans it, so there is no label item to dereference.
    for (int row = 0; row < 4; ++row)
        if (auto* label =
                qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
            label->setBuddy(form->itemAt(row, QFormLayout::FieldRole)->widget());

    connect(panel.zero, &QSpinBox::valueChanged, this, [this, k] { UpdateSensor(k); });
    connect(panel.nominal, &QSpinBox::valueChanged, this, [this, k] { UpdateSensor(k); });
    connect(panel.accept, &QPushButton::clicked, this, [this, k] { Accept(k); });
    return panel.box;
}

// Shows or hides the details and fits the window to them. The layout is activated before
// adjustSize so that the new size is computed from the changed visibility and not from the old
// geometry.
void LoadTuningWindow::SetExpanded(bool expanded) {
    details_->setVisible(expanded);
    layout()->activate();
    adjustSize();
}

bool LoadTuningWindow::expanded() const {
    // isVisible also needs the dialog itself to be on screen, so this is false while the window is
    // hidden, even after SetExpanded(true).
    return details_->isVisible();
}

void LoadTuningWindow::Open() {
    winchRow_->hide();
    winch_->clear();
    winches_.clear();
    // Back to "nothing loaded, nothing chosen": until LoadMode has run, Accept and Recalculate
    // return without writing.
    chosen_ = -1;
    loadedMode_ = 0;
    SetExpanded(false);
    setWindowTitle(QString::fromUtf8(kTuningCaption));
    // Modality has to be set before show; on a window already visible it would take effect only at
    // the next showing.
    setModal(true);
    show();
    raise();
    activateWindow();
    // An empty std::function throws when called, so the sink is optional only thanks to this test.
    if (labels_)
        labels_(QStringLiteral("WiFiTuningMass"));
}

// Every way of closing the dialog through accept, reject or the window's close button ends here.
// The timer is stopped first, because a hidden dialog would otherwise go on polling the link.
void LoadTuningWindow::done(int result) {
    poll_.stop();
    if (monitoring_)
        monitoring_->SuspendPoll();
    winch_->clear();
    winches_.clear();
    chosen_ = -1;
    SetExpanded(false);
    QDialog::done(result);
}

void LoadTuningWindow::ReportFailure(const Failure& failure) {
    CurrentPrompt().ShowMessage(this, FailureText(failure));
}

// Makes one status exchange and tells its three outcomes apart: no answer, an answer with a wrong
// checksum, and an answer shown in the indicators. In the first two cases the indicators keep
// their former text. The timer is stopped at the start and never restarted here; the caller
// decides that, so the next interval runs from the end of the exchange.
LoadTuningWindow::PollResult LoadTuningWindow::Poll() {
    poll_.stop();
    // Cleared before the request, so that after a failed read the buffer does not still hold the
    // previous status.
    status_.Zero();
    const auto received = link_.ReadServiceStatus();
    if (!received)
        return PollResult::Failed;
    status_.Fill(received.value());
    if (!received.value().crc.matches) {
        setWindowTitle(QString::fromUtf8(kTuningCrcCaption));
        return PollResult::Garbled;
    }
    setWindowTitle(QString::fromUtf8(kTuningCaption));
    const StatusRecord record = status_.Record();
    const std::string separator = Utf8(QLocale().decimalPoint());
    indicator1_->setText(Q(TuningIndicatorText(record, 1, separator)));
    indicator2_->setText(Q(TuningIndicatorText(record, 2, separator)));
    mode_->setText(Q(TuningModeText(record)));
    return PollResult::Shown;
}

void LoadTuningWindow::PollTick() {
    const PollResult result = Poll();
    // A garbled status stops the poll until the next choice of a winch; a lost one is asked
    // for again.
    if (result == PollResult::Garbled)
        return;
    // The device counts modes from 0 and loadedMode_ from 1. With mode 3 loaded, a reported 2
    // gives 3 and nothing happens; a reported 4 gives 5, so the choice is dropped and the new mode
    // is loaded. The poll then rests until a winch is chosen again.
    if (result == PollResult::Shown && loadedMode_ != 0 &&
        status_.Record().currentMode + 1 != loadedMode_) {
        // The device changed its mode: the winches of the old one are no choice any more.
        winch_->setCurrentIndex(-1);
        chosen_ = -1;
        SetExpanded(false);
        LoadMode();
        return;
    }
    if (chosen_ >= 0)
        poll_.start();
}

// Finds the current mode by a fresh poll, reads that mode's page and offers its winches. It
// returns true only when the list has been filled. A garbled status brings no message, since Poll
// has already put it in the window title; a missing answer is reported here.
bool LoadTuningWindow::LoadMode() {
    poll_.stop();
    const PollResult polled = Poll();
    if (polled == PollResult::Failed)
        ReportFailure(Failure{FailureKind::Timeout, kStatusNotReadMessage});
    if (polled != PollResult::Shown)
        return false;
    loadedMode_ = status_.Record().currentMode + 1;
    const auto read = link_.ReadBlock(ModePage(loadedMode_));
    if (!read) {
        // A checksum failure is also shown in the title and has its own message; other failures
        // get the general text.
        if (read.kind() == FailureKind::Checksum) {
            setWindowTitle(
                DirectLinkCaption(Status(read.failure()), QString::fromUtf8(kEditorCaption)));
            CurrentPrompt().ShowMessage(this, QString::fromUtf8(kTuningModeNotLoadedMessage));
        } else {
            ReportFailure(read.failure());
        }
        return false;
    }
    setWindowTitle(QString::fromUtf8(kEditorCaption));
    blocks_.mode(loadedMode_) = read.value();
    const ModeRecord mode = DecodeModeRecord(read.value());
    // The page is already in blocks_ at this point, but a mode not in use offers no winches to
    // tune.
    if (!mode.flagsA.inUse) {
        CurrentPrompt().ShowMessage(this, QString::fromUtf8(kTuningModeNotSetMessage));
        return false;
    }
    winches_ = TuningWinches(mode);
    winch_->clear();
    for (const TuningWinch& winch : winches_)
        winch_->addItem(Q(TuningWinchText(winch, locale_)));
    // Adding the first item to an empty combo box selects it, so the selection is removed to make
    // the user choose. ChooseWinch does not run from this: activated is emitted only for a choice
    // by the user.
    winch_->setCurrentIndex(-1);
    chosen_ = -1;
    winchRow_->show();
    winch_->setEnabled(true);
    SetExpanded(false);
    return true;
}

// Opens the details for one winch and fills them from the mode page and a fresh normalisation
// page. An index outside winches_ means no choice: it stops the poll and folds the details.
void LoadTuningWindow::ChooseWinch(int index) {
    if (index < 0 || index >= static_cast<int>(winches_.size())) {
        chosen_ = -1;
        poll_.stop();
        SetExpanded(false);
        return;
    }
    chosen_ = index;
    winch_->setCurrentIndex(index);
    const TuningWinch& winch = winches_[static_cast<std::size_t>(index)];
    const ModeRecord mode = DecodeModeRecord(blocks_.mode(loadedMode_));
    SetExpanded(true);
    poll_.start();
    // Stays disabled until the normalisation page has been read; after a failed read the fields do
    // not hold this winch's points from the device, and a recalculation would start from them.
    recalculate_->setEnabled(false);
    deNominal_->setValue(TuningNominalLoad(mode, winch));
    deReal_->setValue(static_cast<double>(winch.capacity));
    for (std::size_t k = 0; k < kTuningSensorCount; ++k)
        sensors_[k].box->setVisible(winch.sensors[k]);
    const auto read = link_.ReadBlock(kNormalisationPage);
    if (!read) {
        if (read.kind() == FailureKind::Checksum)
            setWindowTitle(
                DirectLinkCaption(Status(read.failure()), QString::fromUtf8(kEditorCaption)));
        CurrentPrompt().ShowMessage(this, QString::fromUtf8(kNormalisationsNotLoadedMessage));
        return;
    }
    blocks_.page0 = read.value();
    const NormalisationBlock block = DecodeNormalisationBlock(blocks_.page0);
    for (std::size_t k = 0; k < kTuningSensorCount; ++k) {
        if (!winch.sensors[k])
            continue;
        // The block is indexed by mode from 0 and then by sensor, so mode 3 and the second sensor
        // are block[2][1].
        const NormalisationPair pair = block[static_cast<std::size_t>(loadedMode_ - 1)][k];
        sensors_[k].zero->setValue(pair.zero);
        sensors_[k].nominal->setValue(pair.nominal);
        // Called explicitly because setValue emits no signal when the value is unchanged, although
        // the channel capacity may differ from that of the previous mode.
        UpdateSensor(static_cast<int>(k));
    }
    recalculate_->setEnabled(true);
}

// Derives the two read-only fields from the points on screen, not from the stored ones: points 100
// and 2100 give a delta of 2000. The units per tonne also depend on the channel capacity of the
// loaded mode.
void LoadTuningWindow::UpdateSensor(int k) {
    SensorPanel& panel = sensors_[static_cast<std::size_t>(k)];
    const int delta = panel.nominal->value() - panel.zero->value();
    panel.delta->setText(QString::number(delta));
    // With no mode loaded, mode 1 stands in, because mode numbers start at 1.
    const ModeRecord mode = DecodeModeRecord(blocks_.mode(loadedMode_ == 0 ? 1 : loadedMode_));
    panel.units->setText(Q(
        AdcUnitsPerTonneText(delta, mode.channelCapacities[static_cast<std::size_t>(k)], locale_)));
}

// Rescales the 100% point of each sensor of the chosen winch and writes it through Accept; the 0%
// point stays. A real load of zero is refused at once. Sensors are handled one by one, so a
// failure at one does not undo or prevent the others.
void LoadTuningWindow::Recalculate() {
    if (chosen_ < 0 || deReal_->value() == 0.0)
        return;
    recalculate_->setEnabled(false);
    if (labels_)
        labels_(QStringLiteral("WiFiPereschet2"));
    const TuningWinch& winch = winches_[static_cast<std::size_t>(chosen_)];
    bool allWritten = true;
    for (std::size_t k = 0; k < kTuningSensorCount; ++k) {
        if (!winch.sensors[k])
            continue;
        SensorPanel& panel = sensors_[k];
        const int delta = panel.nominal->value() - panel.zero->value();
        const auto rescaled = RescaledDelta(delta, deNominal_->value(), deReal_->value());
        // The rescaled delta is counted from the 0% point. Zero 100 and a rescaled delta of 2000
        // give 2100; zero 20000 and 15000 give 35000, above 32767, so that sensor is reported and
        // skipped.
        const int point = panel.zero->value() + (rescaled ? rescaled.value() : 0);
        if (!rescaled || point < panel.nominal->minimum() || point > panel.nominal->maximum()) {
            CurrentPrompt().ShowMessage(this, Q(PointOutsideBlockText(point)));
            allWritten = false;
            continue;
        }
        panel.nominal->setValue(point);
        // Accept stands on the left of && so that it still runs after an earlier sensor has
        // failed.
        allWritten = Accept(static_cast<int>(k)) && allWritten;
    }
    // A sensor that was not written may be recalculated again.
    if (!allWritten)
        recalculate_->setEnabled(true);
}

// Writes the two points of sensor k and returns true only if the device took them. The whole
// normalisation page is sent, so the points of other modes and sensors come from the cached page;
// it has to be read by ChooseWinch first.
bool LoadTuningWindow::Accept(int k) {
    if (loadedMode_ == 0 || k < 0 || k >= static_cast<int>(kTuningSensorCount))
        return false;
    if (!link_.ConfirmWrite(this))
        return false;
    const bool wasPolling = poll_.isActive();
    // Keeps a poll tick from coming between the steps of the write.
    poll_.stop();
    SensorPanel& panel = sensors_[static_cast<std::size_t>(k)];
    // The change is made in a copy. The cache takes it over only after a successful write, so a
    // refused point or a failed write leaves the cached page as it was.
    PageBytes page0 = blocks_.page0;
    if (const Status stored =
            StoreSensorPoints(page0, loadedMode_, k, panel.zero->value(), panel.nominal->value());
        !stored) {
        CurrentPrompt().ShowMessage(this, Q(stored.message()));
        return false;
    }
    UpdateSensor(k);
    const Status written = link_.WriteBlock(kNormalisationPage, page0);
    if (written)
        blocks_.page0 = page0;
    else
        ReportFailure(written.failure());
    // A chosen winch is enough to start the poll again, after a failed write too.
    if (wasPolling || chosen_ >= 0)
        poll_.start();
    return written.ok();
}

} // namespace kovl
