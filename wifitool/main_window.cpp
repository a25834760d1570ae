/*
 * Builds the tool's main window and decides what it offers in each state: idle, authorised,
 * factory write or options. `ApplyState` alone turns the state and `running_` into visible parts.
 * The device windows are created once, share `session_`, and are opened by methods that first
 * check that the session allows it. `options_` holds the edited settings, which go into
 * `settings_` when the options page closes and to disk when the window does. Test-monitor labels
 * from here and from the windows given the callback pass through `SendLabel`.
 */
#include "wifitool/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "analysis/format.h"
#include "config/otk_date.h"
#include "config/widgets/form_fields.h"
#include "device/service_mode_steps.h"
#include "device/session_texts.h"
#include "qtui/access_code.h"
#include "qtui/help_launcher.h"
#include "qtui/looks.h"
#include "qtui/program_folders.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/display_board.h"
#include "wifitool/help_sections.h"
#include "wifitool/load_tuning_window.h"
#include "wifitool/message_boxes.h"
#include "wifitool/monitoring_window.h"
#include "wifitool/options_panel.h"
#include "wifitool/parameter_editor.h"
#include "wifitool/service_mode_window.h"

namespace kovl {

namespace {

// The options button's picture: a gear, drawn so it needs no theme.
QIcon GearIcon(const QColor& color) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the middle of the 64-pixel square, so the outline can be given as angles
    // and radii; the largest radius, 29, leaves a small margin.
    painter.translate(32, 32);
    QPainterPath gear;
    constexpr int kTeeth = 8;
    // Even steps are teeth at radius 29, odd steps the gaps at 21, each with two points 0.18
    // radians either side of its angle. Step 0 ends at 0.18 and step 1 begins at 0.39 - 0.18 =
    // 0.21, so the angles keep rising and the outline does not cross itself. A wider side or more
    // teeth would break that.
    for (int i = 0; i < 2 * kTeeth; ++i) {
        const double angle = i * 3.14159265358979 / kTeeth;
        const double radius = i % 2 == 0 ? 29 : 21;
        for (const double side : {-0.18, 0.18}) {
            const QPointF point(radius * std::cos(angle + side), radius * std::sin(angle + side));
            if (gear.elementCount() == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    // The circle lies inside the outline, so the odd-even rule leaves it empty as the hub.
    gear.addEllipse(QPointF(0, 0), 9, 9);
    gear.setFillRule(Qt::OddEvenFill);
    painter.fillPath(gear, color);
    return QIcon(pixmap);
}

} // namespace

WifiMainWindow::WifiMainWindow(const std::filesystem::path& executable, bool factoryMode,
                               QWidget* parent)
    : QWidget(parent), executable_(executable), factoryMode_(factoryMode), session_(this),
      monitor_(QStringLiteral("WiFiStart"), this) {
    setObjectName(QStringLiteral("wifiMainWindow"));
    dataFolder_ = ProgramSubfolder(executable, kDataFolderName);
    dataFilesFolder_ = ProgramSubfolder(executable, kDataFilesFolderName);
    settingsPath_ = WifiSettingsPath(executable);
    settings_ = LoadWifiSettings(settingsPath_);
    // The stored index may be out of range, so it is brought into range before it is used or
    // stepped on.
    settings_.skinIndex = LookIndex(settings_.skinIndex);
    // Applied before the widgets are built: `BuildLayout` takes the gear's colour from the palette
    // and measures size hints, and both depend on the look.
    ApplyLook(settings_.skinned, settings_.skinIndex);

    BuildLayout();
    // Must come before the two updates below, which read the adjuster's name and the address from
    // the panel.
    options_->Load(settings_);
    UpdateCaption();
    UpdateConnectText();

    const std::filesystem::path programFolder = ProgramFolder(executable);
    auto labels = [this](const QString& label) { SendLabel(label); };
    // The poll interval is passed as a function, so the window can read the current option instead
    // of a copy made here.
    monitoring_ = new MonitoringWindow(
        session_, {dataFolder_, programFolder}, [this] { return options_->pollInterval(); }, labels,
        this);
    board_ = new DisplayBoard(session_, this);
    // `OpenBoard` sends the same label when it refuses, so whoever waits for it gets it in both
    // cases.
    connect(board_, &QDialog::finished, this, [this] { SendLabel(QStringLiteral("Tablo")); });
    BuildDeviceWindows();

    // Connected after all five windows exist, since the handler uses each of them without a check.
    connect(&session_, &DeviceSession::aboutToDisconnect, this, [this] {
        monitoring_->close();
        board_->close();
        editor_->close();
        tuning_->close();
        serviceMode_->close();
    });
    connect(&session_, &DeviceSession::disconnected, this, &WifiMainWindow::OnDisconnected);
    connect(&session_, &DeviceSession::linkWasLost, this, &WifiMainWindow::OnLinkLost);
    connect(&session_, &DeviceSession::panelCountdown, this, [this] { UpdatePanel(); });

    // Outside factory mode these shortcuts are not created at all, so the key combinations do
    // nothing there.
    if (factoryMode_) {
        auto* showWrite = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), this);
        connect(showWrite, &QShortcut::activated, this, &WifiMainWindow::ShowFileWriteButton);
        auto* clear = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), this);
        connect(clear, &QShortcut::activated, this, &WifiMainWindow::ClearRecorder);
    }
    // The state comes before the position because `RestorePosition` uses the size hint, which
    // leaves out hidden parts.
    ApplyState(State::Idle);
    RestorePosition();
}

// Left to the QWidget destructor, these child windows would be deleted after the members
// `session_` and `blockLink_`, to which they hold references. They go in the reverse order of
// their creation.
WifiMainWindow::~WifiMainWindow() {
    // The windows hold on to the session: they go first.
    delete serviceMode_;
    delete tuning_;
    delete editor_;
    delete board_;
    delete monitoring_;
}

void WifiMainWindow::BuildDeviceWindows() {
    auto labels = [this](const QString& label) { SendLabel(label); };
    // Name and confirmation setting are read through functions at the time of use, so a change on
    // the options page counts without rebuilding the windows. The link has to exist before the
    // three windows below, which take a reference to it.
    blockLink_ = std::make_unique<BlockLink>(
        session_, [this] { return options_->adjusterName(); },
        [this] { return settings_.confirmWrites; });
    const LocaleFormat locale = SystemLocaleFormat();
    ParameterEditorSetup setup;
    setup.locale = locale;
    setup.factoryMode = factoryMode_;
    setup.otkNames = ParseOtkNames(settings_.otkNames);
    setup.programFolder = ProgramFolder(executable_);
    setup.adjusterName = [this] { return options_->adjusterName(); };
    // `setup` is moved from here and must not be read afterwards.
    editor_ = new ParameterEditor(*blockLink_, blocks_, std::move(setup), labels, this);
    tuning_ = new LoadTuningWindow(*blockLink_, locale, labels, this);
    serviceMode_ = new ServiceModeWindow(*blockLink_, labels, this);
}

void WifiMainWindow::BuildLayout() {
    connect_ = NewButton("connectButton", QString());
    connect_->setDefault(true);
    optionsButton_ = new QToolButton;
    optionsButton_->setObjectName(QStringLiteral("optionsButton"));
    optionsButton_->setIcon(GearIcon(palette().color(QPalette::ButtonText)));
    optionsButton_->setIconSize(QSize(20, 20));
    optionsButton_->setToolTip(QStringLiteral("Настройки программы"));
    optionsButton_->setAccessibleName(QStringLiteral("Настройки программы"));
    // The manual at the window in front: this button and F1 in any window of the tool.
    manual_ = new HelpLauncher(executable_, QString::fromLatin1(kWifiManual), WifiHelpSections(),
                               QString::fromLatin1(kWifiContents), this);
    manual_->InstallF1();
    helpButton_ = new QToolButton;
    helpButton_->setObjectName(QStringLiteral("helpButton"));
    helpButton_->setText(QStringLiteral("Справка"));
    helpButton_->setToolTip(QStringLiteral("Руководство по программе (F1)"));
    auto* connectRow = new QHBoxLayout;
    connectRow->setContentsMargins(0, 0, 0, 0);
    connectRow->addWidget(connect_, 1);
    connectRow->addWidget(helpButton_);
    connectRow->addWidget(optionsButton_);

    buttonPanel_ = new QWidget;
    buttonPanel_->setObjectName(QStringLiteral("buttonPanel"));
    auto* panel = new QVBoxLayout(buttonPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* monitoring = NewButton("monitoringButton", QStringLiteral("Мониторинг"));
    auto* board = NewButton("boardButton", QStringLiteral("Табло"));
    auto* editor = NewButton("editorButton", QStringLiteral("Изменение параметров"));
    auto* service =
        NewButton("serviceModeButton", QStringLiteral("Нормировка датчиков (Служебный режим)"));
    auto* tuning = NewButton("tuningButton", QStringLiteral("Настройка груза"));
    auto* read = NewButton("readButton", QStringLiteral("Прочитать регистратор параметров"));
    writeFile_ = NewButton("writeFileButton", QStringLiteral("Записать файл в прибор"));
    // Of these buttons `writeFile_` alone is a member, because `ApplyState` shows and hides it
    // separately from the panel.
    for (QPushButton* button : {monitoring, board, editor, service, tuning, read, writeFile_})
        panel->addWidget(button);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setAccessibleName(QStringLiteral("Ход операции"));
    // Qt fills in the value and the maximum: step 3 of 40 reads "3 из 40".
    progress_->setFormat(QStringLiteral("%v из %m"));
    cancel_ = NewButton("cancelButton", QStringLiteral("Отмена"));
    // One container for the bar and its cancel button, so `ApplyState` can show or hide both at
    // once.
    progressRow_ = new QWidget;
    auto* progressLayout = new QHBoxLayout(progressRow_);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progress_, 1);
    progressLayout->addWidget(cancel_);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("statusLabel"));
    // Shown as written, so that angle brackets in a message are not taken for markup.
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setAccessibleName(QStringLiteral("Состояние связи"));
    status_->hide();

    mainPage_ = new QWidget;
    auto* page = new QVBoxLayout(mainPage_);
    page->setContentsMargins(6, 6, 6, 6);
    page->addLayout(connectRow);
    page->addWidget(buttonPanel_);
    page->addWidget(progressRow_);
    // Last, so that the line coming and going never moves a button under the pointer.
    page->addWidget(status_);

    options_ = new OptionsPanel;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Holds the window to its size hint, so it follows by itself when a part is shown or hidden.
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->addWidget(mainPage_);
    root->addWidget(options_);

    // One width for every state, so the window only grows and shrinks in height.
    const int width = std::max({mainPage_->sizeHint().width(), options_->sizeHint().width(), 360});
    // The hints were taken before `ApplyState` first hides anything, so the widest button counts
    // even if it is not shown at the start. Hints of 340 and 410, for example, make both pages 410
    // wide.
    mainPage_->setFixedWidth(width);
    options_->setFixedWidth(width);

    connect(connect_, &QPushButton::clicked, this, &WifiMainWindow::ConnectOrDisconnect);
    connect(optionsButton_, &QToolButton::clicked, this, &WifiMainWindow::OpenOptions);
    connect(helpButton_, &QToolButton::clicked, this, [this] { manual_->OpenForCurrent(this); });
    connect(monitoring, &QPushButton::clicked, this, &WifiMainWindow::OpenMonitoring);
    connect(board, &QPushButton::clicked, this, &WifiMainWindow::OpenBoard);
    connect(editor, &QPushButton::clicked, this, &WifiMainWindow::OpenEditor);
    connect(service, &QPushButton::clicked, this, &WifiMainWindow::OpenServiceMode);
    connect(tuning, &QPushButton::clicked, this, &WifiMainWindow::OpenTuning);
    connect(read, &QPushButton::clicked, this, &WifiMainWindow::ReadRecorder);
    connect(writeFile_, &QPushButton::clicked, this, &WifiMainWindow::WriteFileIntoDevice);
    // `run_` is used only while `running_` is set, so a late click does not cancel a run that has
    // already ended.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (running_)
            session_.Cancel(run_);
    });

    connect(options_, &OptionsPanel::nameEdited, this, [this] { UpdateCaption(); });
    connect(options_, &OptionsPanel::addressEdited, this, [this] { UpdateConnectText(); });
    connect(options_, &OptionsPanel::addressReset, this, [this] {
        UpdateConnectText();
        SendLabel(QStringLiteral("IPDef"));
    });
    // Goes into `settings_` at once, because `blockLink_` reads the value from there whenever it
    // needs it; the panel's other fields wait for `Store`.
    connect(options_, &OptionsPanel::confirmWritesChanged, this,
            [this](bool on) { settings_.confirmWrites = on; });
    connect(options_, &OptionsPanel::skinnedChanged, this, [this](bool on) {
        settings_.skinned = on;
        ApplyLook(settings_.skinned, settings_.skinIndex);
    });
    // The index moves on even with the skin switched off, and is then used when it is switched on
    // again.
    connect(options_, &OptionsPanel::nextLookRequested, this, [this] {
        settings_.skinIndex = NextLook(settings_.skinIndex);
        ApplyLook(settings_.skinned, settings_.skinIndex);
    });
    connect(options_, &OptionsPanel::closeRequested, this, &WifiMainWindow::CloseOptions);
}

// The options page replaces the whole main page, progress row included. `running_` is read here
// too, so a run that starts or ends shows in the window after the next call. `writeFile_` lies
// inside the button panel and needs both to be visible, which holds in `FactoryWrite` alone.
void WifiMainWindow::ApplyState(State state) {
    state_ = state;
    const bool options = state == State::Options;
    mainPage_->setVisible(!options);
    options_->setVisible(options);
    buttonPanel_->setVisible(state == State::Authorised || state == State::FactoryWrite);
    writeFile_->setVisible(state == State::FactoryWrite);
    progressRow_->setVisible(running_ && !options);
    // Settles the new size now, not at the next pass of the event loop.
    layout()->activate();
}

void WifiMainWindow::UpdateCaption() {
    const QString name = options_->adjusterName();
    setWindowTitle(name.isEmpty() ? QString::fromUtf8(kMainCaption)
                                  : QStringLiteral("Наладчик: ") + name);
}

// While connected the button disconnects and shows no address, so edits of the address become
// visible in it after disconnecting.
void WifiMainWindow::UpdateConnectText() {
    connect_->setText(session_.connected()
                          ? QStringLiteral("Отключиться")
                          : QStringLiteral("Подключиться к ") + options_->address());
}

// The monitor is told first, then the observer if one is set.
void WifiMainWindow::SendLabel(const QString& label) {
    monitor_.Send(label);
    if (labelObserver_)
        labelObserver_(label);
}

// Like the board, this does not look at `panelLocked()`; the editor, the tuning and the service
// mode do.
void WifiMainWindow::OpenMonitoring() {
    if (!session_.authorised() || running_)
        return;
    monitoring_->Open();
}

void WifiMainWindow::OpenBoard() {
    // The label otherwise follows the closing of the board, so a refusal has to send it here.
    if (!session_.authorised() || running_) {
        SendLabel(QStringLiteral("Tablo"));
        return;
    }
    board_->Open();
}

void WifiMainWindow::OpenEditor() {
    if (!session_.authorised() || running_ || panelLocked())
        return;
    // Sent after the checks, so a refused click leaves no label.
    SendLabel(QStringLiteral("WiFiChanging"));
    editor_->Open();
}

void WifiMainWindow::OpenTuning() {
    if (!session_.authorised() || running_ || panelLocked())
        return;
    tuning_->Open();
}

void WifiMainWindow::OpenServiceMode() {
    if (!session_.authorised() || running_ || panelLocked())
        return;
    // The window opens by itself once the device is in service mode.
    serviceMode_->Enter();
}

void WifiMainWindow::OpenOptions() {
    // A second call would store `Options` as the state to return to, and closing the page would
    // then lead back to it.
    if (state_ == State::Options)
        return;
    stateBeforeOptions_ = state_;
    ApplyState(State::Options);
    options_->setFocus();
}

void WifiMainWindow::CloseOptions() {
    if (state_ != State::Options)
        return;
    options_->Store(settings_);
    UpdateCaption();
    UpdateConnectText();
    // The earlier state is restored only if the session is still authorised. Opened from
    // `FactoryWrite`, the page returns there; if the connection ended meanwhile, the window goes
    // to `Idle`.
    ApplyState(session_.authorised() ? stateBeforeOptions_ : State::Idle);
    SendLabel(QStringLiteral("Options"));
}

void WifiMainWindow::ShowFileWriteButton() {
    // Works from `Authorised` only, so the shortcut has no effect while the options are open or no
    // device is connected.
    if (factoryMode_ && state_ == State::Authorised)
        ApplyState(State::FactoryWrite);
}

void WifiMainWindow::UseAddress(const QString& address, int port) {
    options_->setAddress(address, port);
    UpdateConnectText();
}

void WifiMainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can come again after the window was hidden, but the start label belongs to the
    // first one.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    SendLabel(QStringLiteral("WiFiStart"));
}

void WifiMainWindow::RestorePosition() {
    if (!settings_.rememberPosition)
        return;
    QPoint position(settings_.left, settings_.top);
    // A position stored on a larger desktop is pulled back so the window is on screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // With a desktop from 0 to 1079 and a window 400 high, a stored top of 900 exceeds 1079 -
        // 400 = 679 and becomes 679. A window taller than the desktop would get a negative top, so
        // `std::max` keeps it at the desktop's upper edge. The horizontal side works the same way.
        const QRect desktop = screen->availableGeometry();
        const QSize size = sizeHint();
        if (position.y() > desktop.bottom() - size.height())
            position.setY(std::max(desktop.top(), desktop.bottom() - size.height()));
        if (position.x() > desktop.right() - size.width())
            position.setX(std::max(desktop.left(), desktop.right() - size.width()));
    }
    move(position);
}

void WifiMainWindow::SaveSettings() {
    // The panel is stored first, so changes made on an options page that is still open are saved
    // too. The position is written even when it is not to be restored.
    options_->Store(settings_);
    settings_.left = pos().x();
    settings_.top = pos().y();
    // A failed save gives a warning and does not keep the window from closing.
    const Status saved = SaveWifiSettings(settingsPath_, settings_);
    if (!saved)
        Warn(Q(saved.message()));
}

void WifiMainWindow::closeEvent(QCloseEvent* event) {
    // Closing during a run is refused for now and remembered. The flag is set before `Cancel`, so
    // it is already in place if the run ends within that call.
    if (running_) {
        // The run ends at its next page; the window closes then.
        closeAfterRun_ = true;
        session_.Cancel(run_);
        event->ignore();
        return;
    }
    // Settings are saved before the other windows close, while the main window still has its
    // position on screen.
    SaveSettings();
    monitoring_->close();
    board_->close();
    editor_->close();
    tuning_->close();
    serviceMode_->close();
    QWidget::closeEvent(event);
}

} // namespace kovl
