/*
 * Ties the controls of a simulated device to the model inside SimulatorServer, which works on the
 * session's image. Operator changes go from the widgets into the model through the handlers set up
 * in Connect, and the server's signals bring model changes back through the Show methods. Showing
 * the page starts the listener; hiding it closes the listener and switches the simulation off. The
 * syncing_ flag, the signal blockers and the comparisons before a state is set keep the two
 * directions from feeding each other.
 */
#include "workstation/pages/simulator_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <optional>

#include "qtui/text_conversion.h"
#include "simulator/normalisation_grid.h"
#include "simulator/qt/simulator_server.h"
#include "workstation/dialogs/sensor_setup_dialog.h"
#include "workstation/pages/front_panel_widget.h"
#include "workstation/session_model.h"

namespace kovl {

namespace {

constexpr int kTrackBarWidth = 380;
constexpr int kReadingWidth = 70;
constexpr int kGridColumnWidth = 96;
constexpr int kKeyboardSteps = 100; // PgUp/PgDn move a track bar by 1 % of its range

QString ReadingText(int reading) {
    return QString::number(reading);
}

} // namespace

SimulatorPage::SimulatorPage(SessionModel& session, LabelSink sendLabel, QWidget* parent)
    : QWidget(parent), session_(session), sendLabel_(std::move(sendLabel)),
      endpoint_(SimulatorEndpointFromEnvironment()), beep_([] { QApplication::beep(); }) {
    setObjectName(QStringLiteral("tsSimulator"));
    // The server comes before the dialog, which is handed its simulator's ptk(). The widgets come
    // before Connect, which wires them, and all of these before ShowPrepared, which fills the
    // widgets and refreshes the dialog.
    server_ = new SimulatorServer(session_.deviceImage(), this);
    sensorSetup_ = new SensorSetupDialog(server_->simulator().ptk(), sendLabel_, this);
    BuildControls();
    Connect();
    ShowPrepared();
    ShowReadings();
    ShowPanel();
}

SimulatorPage::~SimulatorPage() = default;

void SimulatorPage::BuildControls() {
    cbImitator_ = new QCheckBox(QStringLiteral("Включить/Выключить имтатор прибора"), this);
    cbImitator_->setObjectName(QStringLiteral("cbImitator"));
    bbPTK_ = new QPushButton(QStringLiteral("Настройка и Конфигурация ПТК"), this);
    bbPTK_->setObjectName(QStringLiteral("bbPTK"));
    bbPTK_->setAutoDefault(false);
    listenAddress_ = new QLabel(this);
    listenAddress_->setObjectName(QStringLiteral("lListenAddress"));
    listenAddress_->setAccessibleName(QStringLiteral("Адрес имитатора прибора"));
    listenAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The three status labels start hidden; ShowListening, SetEndpoint and showEvent reveal them
    // when there is something to say.
    listenAddress_->hide();
    addressSetting_ = new QLabel(this);
    addressSetting_->setObjectName(QStringLiteral("lAddressSetting"));
    addressSetting_->setAccessibleName(QStringLiteral("Адрес из файла настроек"));
    addressSetting_->setWordWrap(true);
    addressSetting_->hide();
    listenError_ = new QLabel(this);
    listenError_->setObjectName(QStringLiteral("lListenError"));
    listenError_->setWordWrap(true);
    listenError_->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(cbImitator_);
    top->addSpacing(24);
    top->addWidget(bbPTK_);
    top->addSpacing(24);
    top->addWidget(listenAddress_);
    top->addSpacing(24);
    top->addWidget(listenError_, 1);
    top->addStretch();

    auto* sensors = new QGridLayout;
    // Index k ties everything together: the row here, trackBars_[k], readings_[k], row k of the
    // normalisation table and model sensor k. Object names count from 1, so sensor 0 has TrackBar1
    // and lReading1.
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        const int row = static_cast<int>(k);
        const QString name = Q(kNormalisationGridRows[k]);
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(QStringLiteral("TrackBar%1").arg(k + 1));
        bar->setMinimumWidth(kTrackBarWidth);
        bar->setAccessibleName(name);
        bar->setSingleStep(1);
        auto* caption = new QLabel(name, this);
        caption->setBuddy(bar);
        auto* reading = new QLabel(this);
        reading->setObjectName(QStringLiteral("lReading%1").arg(k + 1));
        reading->setMinimumWidth(kReadingWidth);
        reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reading->setAccessibleName(name);
        reading->setFrameShape(QFrame::StyledPanel);
        sensors->addWidget(caption, row, 0);
        sensors->addWidget(bar, row, 1);
        sensors->addWidget(reading, row, 2);
        trackBars_[k] = bar;
        readings_[k] = reading;
    }

    pair12_ = new QCheckBox(QStringLiteral("Каналы 1 и 2 в паре"), this);
    pair12_->setObjectName(QStringLiteral("cbPair12"));
    pair34_ = new QCheckBox(QStringLiteral("Каналы 3 и 4 в паре"), this);
    pair34_->setObjectName(QStringLiteral("cbPair34"));
    auto* pairs = new QHBoxLayout;
    pairs->addWidget(pair12_);
    pairs->addSpacing(24);
    pairs->addWidget(pair34_);
    pairs->addStretch();

    grid_ = new QTableWidget(static_cast<int>(kSensorCount),
                             static_cast<int>(kNormalisationGridColumns.size()), this);
    grid_->setObjectName(QStringLiteral("sgDatchiki"));
    grid_->setAccessibleName(QStringLiteral("Нормировка"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of walking through its cells, so the keyboard order set at the
    // end of this method is not held up there.
    grid_->setTabKeyNavigation(false);
    QStringList columns;
    for (std::string_view column : kNormalisationGridColumns)
        columns << Q(column);
    QStringList rows;
    for (std::string_view row : kNormalisationGridRows)
        rows << Q(row);
    grid_->setHorizontalHeaderLabels(columns);
    grid_->setVerticalHeaderLabels(rows);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each cell gets its item now, because ShowPrepared sets the texts through grid_->item(),
    // which returns null for a cell that was never given one.
    for (int row = 0; row < grid_->rowCount(); ++row)
        for (int column = 0; column < grid_->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(row, column, item);
        }
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->resizeColumnsToContents();
    // Fitting to the contents can make a column narrower than the common width. The maximum keeps
    // 96 as the floor and still leaves a longer heading its room.
    for (int column = 0; column < grid_->columnCount(); ++column)
        grid_->setColumnWidth(column, std::max(grid_->columnWidth(column), kGridColumnWidth));
    // With the scroll bars off the table must be as large as its content: header, all sections and
    // the frame on both sides. This has to come after the column widths are final, since length()
    // sums them.
    grid_->setFixedSize(grid_->verticalHeader()->sizeHint().width() +
                            grid_->horizontalHeader()->length() + 2 * grid_->frameWidth(),
                        grid_->horizontalHeader()->sizeHint().height() +
                            grid_->verticalHeader()->length() + 2 * grid_->frameWidth());
    // The filter makes Enter choose a cell, as a double click does through the connection made in
    // Connect.
    grid_->installEventFilter(this);

    panel_ = new FrontPanelWidget(this);

    auto* left = new QVBoxLayout;
    left->addLayout(sensors);
    left->addSpacing(8);
    left->addLayout(pairs);
    left->addSpacing(8);
    left->addWidget(grid_, 0, Qt::AlignLeft);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(panel_);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(16);
    body->addLayout(right);
    body->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(addressSetting_);
    layout->addSpacing(8);
    layout->addLayout(body, 1);

    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs of
    // this array.
    QWidget* order[] = {cbImitator_,   bbPTK_,  trackBars_[0], trackBars_[1], trackBars_[2],
                        trackBars_[3], pair12_, pair34_,       grid_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SimulatorPage::Connect() {
    connect(cbImitator_, &QCheckBox::toggled, this, &SimulatorPage::SimulationBoxToggled);
    connect(bbPTK_, &QPushButton::clicked, this, &SimulatorPage::OpenPtkSetup);
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        QSlider* bar = trackBars_[k];
        connect(bar, &QSlider::valueChanged, this,
                [this, k](int position) { TrackBarChanged(k, position); });
        // Letting go of the handle reports the final value once more, although TrackBarChanged has
        // already reported the moves of the drag.
        connect(bar, &QSlider::sliderReleased, this, [this, k, bar] {
            SendLabel(QStringLiteral("DatchikInUse%1_%2").arg(k + 1).arg(bar->value()));
        });
    }
    connect(pair12_, &QCheckBox::toggled, this,
            [this](bool on) { server_->simulator().model().pairChannels12 = on; });
    connect(pair34_, &QCheckBox::toggled, this,
            [this](bool on) { server_->simulator().model().pairChannels34 = on; });
    connect(grid_, &QTableWidget::doubleClicked, this, &SimulatorPage::GridCellChosen);

    // A write or leaving service mode switches the simulation on; the box follows.
    connect(server_, &SimulatorServer::simulationSwitched, this, [this](bool on) {
        if (cbImitator_->isChecked() != on)
            cbImitator_->setChecked(on);
    });
    connect(server_, &SimulatorServer::modelPrepared, this, &SimulatorPage::ShowPrepared);
    connect(server_, &SimulatorServer::sensorsTicked, this, &SimulatorPage::ShowReadings);
    connect(server_, &SimulatorServer::trackBarsMoved, this, &SimulatorPage::ShowTrackBars);
    connect(server_, &SimulatorServer::modelTicked, this, [this] {
        ShowTrackBars(); // paired bars follow their leaders
        ShowPanel();
    });
    connect(server_, &SimulatorServer::warningToneChanged, this, &SimulatorPage::ShowPanel);
    connect(server_, &SimulatorServer::beepRequested, this, [this] {
        if (beep_)
            beep_();
    });
    // The image is shared, so news of it runs both ways: pages written by the device are reported
    // to the session, and changes announced by the session arrive in SessionImageChanged.
    connect(server_, &SimulatorServer::imageChanged, &session_, &SessionModel::PagesWritten);
    connect(&session_, &SessionModel::imageChanged, this, &SimulatorPage::SessionImageChanged);
}

// The sink may be empty; labels are then dropped.
void SimulatorPage::SendLabel(const QString& label) {
    if (sendLabel_)
        sendLabel_(label);
}

void SimulatorPage::SetCurrentMode(int mode) {
    server_->setCurrentMode(mode);
    // The panel shows the name of the simulator's current mode, so it is redrawn at once instead
    // of waiting for the next tick.
    ShowPanel();
}

void SimulatorPage::SetEndpoint(const SimulatorEndpoint& endpoint) {
    // Only stored here. showEvent reads it when it starts the listener, so a device that is
    // already listening keeps its address until the page has been hidden and shown again.
    endpoint_ = endpoint;
    const bool rejected = !endpoint_.rejectedAddress.isEmpty();
    addressSetting_->setText(
        rejected ? QStringLiteral("Адрес «%1» из KOVL.INI ([Main] SimulatorAddress) не распознан: "
                                  "имитатор доступен только с этого компьютера.")
                       .arg(endpoint_.rejectedAddress)
                 : QString());
    addressSetting_->setVisible(rejected);
}

void SimulatorPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is a restored window, for which hideEvent left the listener running. The
    // second test covers a show while the device is already up.
    if (event->spontaneous() || server_->isListening())
        return;
    // The page works without the listener (a port taken by another program); it says so.
    const Status listening = server_->listen(endpoint_.address, endpoint_.port);
    // An empty text also clears the message of an earlier failed attempt.
    listenError_->setText(listening ? QString() : Q(listening.message()));
    listenError_->setVisible(!listening);
    ShowListening();
}

void SimulatorPage::ShowListening() {
    const bool listening = server_->isListening();
    // The address and port come from the server and not from endpoint_, so with port 0 the
    // operator sees the port the system really assigned.
    listenAddress_->setText(listening
                                ? QStringLiteral("Адрес: ") +
                                      ListeningText(server_->serverAddress(), server_->serverPort())
                                : QString());
    listenAddress_->setVisible(listening);
}

void SimulatorPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window keeps its device.
    if (event->spontaneous())
        return;
    server_->close();
    ShowListening();
    // Unticking a ticked box runs SimulationBoxToggled, which sends the label and switches the
    // server's simulation off. An unticked box emits nothing.
    cbImitator_->setChecked(false);
}

bool SimulatorPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Without a current cell the index is invalid and GridCellChosen ignores it. The key
            // counts as handled either way, so the table does not see it.
            GridCellChosen(grid_->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SimulatorPage::SimulationBoxToggled(bool on) {
    SendLabel(on ? QStringLiteral("Имитатор True") : QStringLiteral("Имитатор False"));
    // The server is switched only when its state differs from the box, which ends the round trip
    // when the box was moved by simulationSwitched. The label is sent in both cases.
    if (server_->simulationOn() != on)
        server_->setSimulationOn(on);
}

void SimulatorPage::TrackBarChanged(std::size_t sensor, int position) {
    if (syncing_)
        return; // ShowTrackBars reports the move once the bar has its new range and place
    // Drags, keyboard steps and the setValue of GridCellChosen all reach the model here. The
    // sensor index counts from 0 and the label from 1: index 2 at position 150 sends
    // DatchikInUse3_150.
    SetTrackBarPosition(server_->simulator().model(), sensor, position);
    SendLabel(QStringLiteral("DatchikInUse%1_%2").arg(sensor + 1).arg(position));
}

void SimulatorPage::GridCellChosen(const QModelIndex& cell) {
    // Until the model has been prepared once, the cells are blank and there is no point to move
    // to.
    if (!cell.isValid() || !server_->simulator().model().preparedOnce)
        return;
    const std::optional<int> position =
        GridCellTrackBarPosition(server_->simulator().model(), static_cast<std::size_t>(cell.row()),
                                 static_cast<std::size_t>(cell.column()));
    // Setting the slider instead of the model sends the point down the same path as a drag: the
    // slider clamps it to its range and TrackBarChanged passes it on. If the bar already stands
    // there, nothing is emitted and no label is sent.
    if (position)
        trackBars_[static_cast<std::size_t>(cell.row())]->setValue(*position);
}

void SimulatorPage::OpenPtkSetup() {
    // exec() blocks until the dialog is closed, so the label below marks the closing. A runner has
    // to block in the same way for that to hold.
    if (runner_)
        runner_(*sensorSetup_);
    else
        sensorSetup_->exec();
    SendLabel(QStringLiteral("PTK_CLOSE"));
}

void SimulatorPage::SessionImageChanged(int firstPage, int pageCount) {
    // A new reading: a running simulation takes its mode and points at once, so the status it
    // reports belongs to the pages it serves.
    const bool newReading = firstPage == 0 && pageCount == static_cast<int>(kPageCount);
    // The simulation is already on, so this goes straight to the server; the equality check in
    // SimulationBoxToggled would suppress the repeated call.
    if (newReading && server_->simulationOn())
        server_->setSimulationOn(true);
}

void SimulatorPage::ShowPrepared() {
    const LimiterModel& model = server_->simulator().model();
    ShowTrackBars();
    // Before the first preparation only the table is left out; the bars, the pairing boxes, the
    // dialog and the panel are brought up to date regardless.
    if (model.preparedOnce) {
        const auto rows = NormalisationGrid(model);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const int row = static_cast<int>(k);
            grid_->item(row, 0)->setText(QString::number(rows[k].zero));
            grid_->item(row, 1)->setText(QString::number(rows[k].nominal));
            grid_->item(row, 2)->setText(QString::number(rows[k].delta));
        }
    }
    {
        // Without the blockers setChecked would emit toggled and write the flag just read back
        // into the model. They last only for this block.
        const QSignalBlocker block12(pair12_);
        const QSignalBlocker block34(pair34_);
        pair12_->setChecked(model.pairChannels12);
        pair34_->setChecked(model.pairChannels34);
    }
    sensorSetup_->Refresh();
    ShowPanel();
}

void SimulatorPage::ShowTrackBars() {
    const LimiterModel& model = server_->simulator().model();
    for (std::size_t k = 0; k < kSensorCount; ++k) {
        const TrackBar& bar = model.sensors[k].bar;
        QSlider* slider = trackBars_[k];
        const int before = slider->value();
        // Both setRange, by clamping, and setValue can move the slider. While syncing_ is set
        // neither move reaches the model, and the comparison with `before` reports them as one. A
        // slider at 900 that gets the range 0..500 and the position 300 sends a single label with
        // 300, none with 500.
        syncing_ = true;
        slider->setRange(bar.minimum, bar.maximum);
        // The floor of 1 keeps the page keys working on short ranges: 0..50 gives 50 / 100 = 0,
        // raised to 1, while 0..4000 gives 40.
        slider->setPageStep(std::max(1, (bar.maximum - bar.minimum) / kKeyboardSteps));
        slider->setValue(bar.position);
        syncing_ = false;
        // A move by the model is a change of the bar like any other.
        if (slider->value() != before)
            SendLabel(QStringLiteral("DatchikInUse%1_%2").arg(k + 1).arg(slider->value()));
    }
}

void SimulatorPage::ShowReadings() {
    const LimiterModel& model = server_->simulator().model();
    for (std::size_t k = 0; k < kSensorCount; ++k)
        readings_[k]->setText(ReadingText(model.sensors[k].reading));
}

void SimulatorPage::ShowPanel() {
    const DeviceSimulator& simulator = server_->simulator();
    const LimiterModel& model = simulator.model();
    // The text is requested with a point, and each point is then replaced by the session's decimal
    // separator: 12.5 is shown as 12,5 when that is a comma.
    QString display = Q(DisplayText(model.display, '.'));
    display.replace(QLatin1Char('.'), Q(session_.locale().decimalSeparator));
    panel_->SetState(model.lamps, display, Q(ModeLabelText(simulator.currentMode())),
                     model.warningTone);
}

} // namespace kovl
