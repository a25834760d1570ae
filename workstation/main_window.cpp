#include "workstation/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "analysis/format.h"
#include "analysis/resource.h"
#include "model/data_file.h"
#include "model/ini_file.h"
#include "protocol/qt/test_monitor_client.h"
#include "qtui/looks.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/installer_dialog.h"
#include "workstation/dialogs/operator_dialog.h"
#include "workstation/hidden_sequence.h"
#include "workstation/pages/main_page.h"
#include "workstation/reading_device_runner.h"
#include "workstation/report_controller.h"
#include "workstation/session_model.h"
#include "workstation/shortcut_filter.h"
#include "workstation/table_export.h"

namespace kovl {
namespace {

// The least widths of the four status panels; panel 1 takes the room left over, panel 3 grows
// to its text.
constexpr int kPanelWidths[] = {400, 100, 100, 200};
// Wide enough for the passport texts and the results side by side on "Главная".
const QSize kDefaultSize(1366, 880);
// If the window never gets exposed (started minimised), the start-up runs anyway.
constexpr int kStartUpFallbackMs = 3000;

} // namespace

MainWindow::MainWindow(const CommandLine& commandLine, const std::filesystem::path& executable,
                       QWidget* parent)
    : QMainWindow(parent), commandLine_(commandLine), executable_(executable),
      settingsPath_(SettingsFilePath(executable)), settings_(LoadSettings(settingsPath_)) {
    setObjectName(QStringLiteral("TfMain"));
    setWindowTitle(QStringLiteral("Регистратор параметров работы крана v4.4.0.8"));
    // A smaller screen gets a maximised window: all of it, not the default cut to fit.
    QSize size = kDefaultSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        fitsScreen_ = kDefaultSize.width() <= available.width() &&
                      kDefaultSize.height() <= available.height();
        if (!fitsScreen_)
            size = available;
    }
    resize(size);
    if (settings_.damaged)
        startUpMessages_ << Q(DamagedSettingsMessage(settingsPath_));
    // The system's conventions are read once: they stay the same for the whole session.
    session_ = new SessionModel(SystemLocaleFormat(), this);
    connect(session_, &SessionModel::resultsChanged, this, &MainWindow::ShowResults);

    // "/alt": the second of the programs' looks, before any page is built.
    if (commandLine_.alternativeSkin)
        ApplyLook(true, 1);
    monitor_ = new TestMonitorClient(QStringLiteral("ПОСтарт"), this);
    CreateActions();
    CreatePages();
    CreateStatusBar();
    CreateDialogs();
    LoadAdjusterFields();
    WireServiceOperations();
    setAcceptDrops(true);

    // The file association passes the file as the only argument; it is loaded once the window
    // is up, so its messages have a window to belong to.
    if (commandLine_.file) {
        const QString path = QString::fromStdU16String(commandLine_.file->u16string());
        if (HasDataFileExtension(*commandLine_.file)) {
            // The path and the buttons follow once it is loaded: a file that is refused then
            // offers nothing.
            commandLineFile_ = path;
        } else {
            startUpMessages_ << Q(kWrongExtensionMessage);
        }
    }
}

MainWindow::~MainWindow() = default;

const Results& MainWindow::results() const {
    return session_->results();
}

const RecorderImage& MainWindow::image() const {
    return session_->image();
}

bool MainWindow::dataValid() const {
    return session_->valid();
}

void MainWindow::CreateDialogs() {
    ident_ = new OperatorDialog(this);
    installer_ = new InstallerDialog(this);
    installer_->SetEraseVisible(commandLine_.service);
    connect(installer_, &InstallerDialog::installationDateCleared, this,
            &MainWindow::InstallationDateCleared);

    auto* filter = new ShortcutFilter(
        [this] { return ident_; }, [this] { installer_->show(); },
        [this] { return adjusterFio_->text(); }, [this] { return Q(settings_.naladchikDefault); },
        [this] { return Q(settings_.serviceCode); },
        HiddenSequenceRecorder(Q(settings_.hiddenSequence)),
        [this] { CurrentPrompt().ShowMessage(this, QStringLiteral("Взаимно! :)")); }, this);
    qApp->installEventFilter(filter);

    ReportController::Sources sources;
    sources.results = [this]() -> const Results& { return session_->results(); };
    sources.image = [this]() -> const RecorderImage& { return session_->image(); };
    sources.resource = [this] { return AssessSessionResource(session_->session()); };
    sources.locale = session_->locale();
    sources.specialist = [this] { return Specialist(); };
    sources.sendLabel = [this](const QString& label) { SendLabel(label); };
    sources.programFolder = FromPath(ProgramFolder(executable_));
    reports_ = new ReportController(this, std::move(sources));
    SetTableExportFolder(
        QDir(FromPath(ProgramFolder(executable_))).filePath(QStringLiteral("Отчеты")));
    reports_->Attach(preview_, print_, saveHtml_, savePdf_);
}

// The four panels sit in one row from the left edge. Qt's own status messages would hide them,
// so hints go to panel 1 instead (see event()).
void MainWindow::CreateStatusBar() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("StatusPanels"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto makePanel = [layout](int index, const QString& text) {
        auto* panel = new QLabel(text);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        const int textWidth = panel->fontMetrics().horizontalAdvance(text) +
                              2 * panel->frameWidth() + 2 * panel->margin() + 8;
        const int width = std::max(kPanelWidths[index], textWidth);
        if (index == 0)
            panel->setMinimumWidth(width);
        else
            panel->setFixedWidth(width);
        layout->addWidget(panel, index == 0 ? 1 : 0);
        return panel;
    };
    panel1_ = makePanel(0, QString());
    panel1_->installEventFilter(this); // a new width shortens the path anew
    QLabel* panel2 = makePanel(1, QString());
    auto* inner = new QHBoxLayout(panel2);
    inner->setContentsMargins(1, 1, 1, 1);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setTextVisible(false);
    inner->addWidget(progress_);
    progress_->hide();
    makePanel(2, QStringLiteral("Версия v4.4.0.8"));
    makePanel(3, QString());
    statusBar()->addWidget(row, 1);
}

void MainWindow::LoadAdjusterFields() {
    adjusterFio_->setText(Q(settings_.fio));
    adjusterPlace_->setText(Q(settings_.mestoR));
    adjusterNumber_->setText(Q(settings_.nomer));
    adjusterValidity_->setText(Q(settings_.srok));
}

SpecialistInfo MainWindow::Specialist() const {
    return {Utf8(adjusterFio_->text()), Utf8(adjusterPlace_->text()), Utf8(adjusterNumber_->text()),
            Utf8(adjusterValidity_->text())};
}

void MainWindow::SendLabel(const QString& label) {
    monitor_->Send(label);
}

void MainWindow::SetStatusText(const QString& text) {
    panel1Text_ = text;
    panel1IsPath_ = false;
    HoldHints();
    ShowPanel1();
}

void MainWindow::SetStatusPath(const QString& path) {
    panel1Text_ = QDir::toNativeSeparators(path);
    panel1IsPath_ = true;
    HoldHints();
    ShowPanel1();
}

// News outranks the hint of the button just pressed, and of that button again when a run ends.
void MainWindow::HoldHints() {
    hint_.clear();
    hintsHeld_ = true;
    hintsHeldAt_ = QCursor::pos();
}

void MainWindow::ShowPanel1() {
    const int room = std::max(panel1_->width(), kPanelWidths[0]) - 2 * panel1_->frameWidth() - 6;
    const QFontMetrics metrics = panel1_->fontMetrics();
    if (!hint_.isEmpty()) {
        panel1_->setText(metrics.elidedText(hint_, Qt::ElideRight, room));
        return;
    }
    // Middle elision keeps the file name, which is what the operator looks for.
    panel1_->setText(
        metrics.elidedText(panel1Text_, panel1IsPath_ ? Qt::ElideMiddle : Qt::ElideRight, room));
    panel1_->setToolTip(panel1IsPath_ ? panel1Text_ : QString());
}

void MainWindow::ShowHint(const QString& hint) {
    if (hintsHeld_ && QCursor::pos() == hintsHeldAt_)
        return; // the pointer has not moved since the news
    hintsHeld_ = false;
    hint_ = hint;
    ShowPanel1();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel1_ && event->type() == QEvent::Resize)
        ShowPanel1();
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed() && !startUpRun_)
        // After this expose has painted the window.
        QTimer::singleShot(0, this, &MainWindow::RunStartUp);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::BringMainToFront() {
    pages_->setCurrentIndex(mainPageIndex_);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    SendLabel(QStringLiteral("ПОСтарт"));
    pages_->setFocus();
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(this);
        if (handle->isExposed())
            QTimer::singleShot(0, this, &MainWindow::RunStartUp);
    }
    QTimer::singleShot(kStartUpFallbackMs, this, &MainWindow::RunStartUp);
}

void MainWindow::RunStartUp() {
    if (startUpRun_)
        return;
    startUpRun_ = true;
    if (QWindow* handle = windowHandle())
        handle->removeEventFilter(this);
    const QStringList messages = std::exchange(startUpMessages_, {});
    for (const QString& message : messages)
        ShowFailure(this, message);
    if (commandLineFile_) {
        const QString path = *commandLineFile_;
        commandLineFile_.reset();
        if (LoadFile(path)) {
            SetStatusPath(path);
            EnableAfterLoad();
        }
        SendLabel(QStringLiteral("ОФайл"));
        BringMainToFront();
    }
    startUpFinished_ = true;
    emit startUpFinished();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    settings_.fio = Utf8(adjusterFio_->text());
    settings_.mestoR = Utf8(adjusterPlace_->text());
    settings_.nomer = Utf8(adjusterNumber_->text());
    settings_.srok = Utf8(adjusterValidity_->text());
    if (!SaveAdjusterKeys(settingsPath_, settings_)) {
        // Nothing more is asked of a program that cannot keep its settings.
        QCoreApplication::exit(1);
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    if (psi_->running())
        return; // the run's reading replaces the image when it ends
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile();
    if (!QFileInfo(path).isFile())
        return;
    OpenChosenFile(path);
}

} // namespace kovl
