/*
 * Builds the workstation's main window and connects its parts. The settings and the session come
 * first, then the actions, pages, status bar and dialogs, which find each other through member
 * pointers. New results reach the pages when the session's signal calls ShowResults. A file from
 * the command line is only checked in the constructor and is loaded at the first show event, while
 * a dropped file goes straight to OpenChosenFile. Closing the window writes the adjuster's fields
 * back to the settings.
 */
#include "workstation/TfMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

#include "analysis/format.h"
#include "model/data_file.h"
#include "protocol/qt/test_monitor_client.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/TfIdent.h"
#include "workstation/dialogs/TfYstanovcshik.h"
#include "workstation/hidden_sequence.h"
#include "workstation/pages/main_page.h"
#include "workstation/reading_device_runner.h"
#include "workstation/report_controller.h"
#include "workstation/session_model.h"
#include "workstation/shortcut_filter.h"

namespace kovl {
namespace {

constexpr int kPanelWidths[] = {400, 100, 100, 200};

} // namespace

// settings_ is read from settingsPath_, so the path must stay declared before it in the class:
// members are initialised in declaration order, not in the order of this list.
TfMain::TfMain(const CommandLine& commandLine, const std::filesystem::path& executable,
               QWidget* parent)
    : QMainWindow(parent), commandLine_(commandLine), executable_(executable),
      settingsPath_(SettingsFilePath(executable)), settings_(LoadSettings(settingsPath_)) {
    setObjectName(QStringLiteral("TfMain"));
    setWindowTitle(QStringLiteral("Регистратор параметров работы крана v4.4.0.8"));
    resize(1280, 880); // the passport and result groups side by side without scrolling
    // The system's conventions are read once: they stay the same for the whole session.
    session_ = new SessionModel(SystemLocaleFormat(), this);
    connect(session_, &SessionModel::resultsChanged, this, &TfMain::ShowResults);

    monitor_ = new TestMonitorClient(QStringLiteral("ПОСтарт"), this);
    // The order matters: LoadAdjusterFields fills line edits made by CreatePages, and
    // SetStatusPath below writes to a panel made by CreateStatusBar.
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
        // With a wrong extension commandLineFile_ stays empty, so showEvent has nothing to load.
        if (HasDataFileExtension(*commandLine_.file)) {
            commandLineFile_ = path;
            SetStatusPath(path);
            EnableAfterLoad();
        } else {
            CurrentPrompt().ShowMessage(this, Q(kWrongExtensionMessage));
        }
    }
}

TfMain::~TfMain() = default;

const Results& TfMain::results() const {
    return session_->results();
}

const RecorderImage& TfMain::image() const {
    return session_->image();
}

bool TfMain::dataValid() const {
    return session_->valid();
}

void TfMain::CreateDialogs() {
    ident_ = new TfIdent(this);
    installer_ = new TfYstanovcshik(this);
    installer_->SetEraseVisible(commandLine_.service);
    connect(installer_, &TfYstanovcshik::installationDateCleared, this,
            &TfMain::InstallationDateCleared);

    // The adjuster's name is read from its field whenever the filter asks, so it follows edits;
    // the hidden sequence is fixed here, once.
    auto* filter = new ShortcutFilter(
        [this] { return ident_; }, [this] { installer_->show(); },
        [this] { return adjusterFio_->text(); }, [this] { return Q(settings_.naladchikDefault); },
        HiddenSequenceRecorder(Q(settings_.hiddenSequence)),
        [this] { CurrentPrompt().ShowMessage(this, QStringLiteral("Взаимно! :)")); }, this);
    // Installed on the application rather than on this window, so the filter also gets events
    // bound for the dialogs.
    qApp->installEventFilter(filter);

    ReportController::Sources sources;
    // The return type is written out because a lambda would otherwise return a copy of the
    // results; the same holds for the image below. Both are fetched at each call, whereas the
    // locale and the program folder are taken once.
    sources.results = [this]() -> const Results& { return session_->results(); };
    sources.image = [this]() -> const RecorderImage& { return session_->image(); };
    sources.locale = session_->locale();
    sources.specialist = [this] { return Specialist(); };
    sources.sendLabel = [this](const QString& label) { SendLabel(label); };
    sources.programFolder = FromPath(ProgramFolder(executable_));
    reports_ = new ReportController(this, std::move(sources));
    reports_->Attach(preview_, print_, saveHtml_);
}

void TfMain::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    auto makePanel = [bar](int index) {
        auto* panel = new QLabel;
        // Object names count from 1 while the index counts from 0: index 0 gives "StatusPanel1",
        // 400 pixels wide. The index must stay within kPanelWidths.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index + 1));
        panel->setFixedWidth(kPanelWidths[index]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(panel);
        return panel;
    };
    panel1_ = makePanel(0);
    QLabel* panel2 = makePanel(1);
    // The progress bar sits inside the second panel, whose fixed width keeps the status bar from
    // shifting when the bar is shown or hidden.
    auto* layout = new QHBoxLayout(panel2);
    layout->setContentsMargins(1, 1, 1, 1);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    progress_->hide();
    makePanel(2)->setText(QStringLiteral("Версия v4.4.0.8"));
    makePanel(3);
}

// The counterpart of closeEvent, which stores the same four fields; a field added to one belongs
// in the other too.
void TfMain::LoadAdjusterFields() {
    adjusterFio_->setText(Q(settings_.fio));
    adjusterPlace_->setText(Q(settings_.mestoR));
    adjusterNumber_->setText(Q(settings_.nomer));
    adjusterValidity_->setText(Q(settings_.srok));
}

SpecialistInfo TfMain::Specialist() const {
    // The values are matched by position: name, workplace, certificate number, validity. They come
    // from the fields, so edits not yet saved already count.
    return {Utf8(adjusterFio_->text()), Utf8(adjusterPlace_->text()), Utf8(adjusterNumber_->text()),
            Utf8(adjusterValidity_->text())};
}

void TfMain::SendLabel(const QString& label) {
    monitor_->Send(label);
}

void TfMain::SetStatusText(const QString& text) {
    panel1Text_ = text;
    panel1_->setText(text);
    // Removes the full path that SetStatusPath may have left as a tooltip, which would not belong
    // to this text.
    panel1_->setToolTip(QString());
}

void TfMain::SetStatusPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    // Middle elision keeps the file name, which is what the operator looks for.
    const int room = panel1_->width() - 2 * panel1_->frameWidth() - 6;
    // The whole path is kept here and in the tooltip, as the label may hold a shortened one. A
    // panel 400 wide with a frame of 1 leaves 400 - 2 - 6 = 392 pixels for the text.
    panel1Text_ = native;
    panel1_->setText(panel1_->fontMetrics().elidedText(native, Qt::ElideMiddle, room));
    panel1_->setToolTip(native);
}

void TfMain::BringMainToFront() {
    pages_->setCurrentIndex(mainPageIndex_);
}

void TfMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    // Show events come again whenever the window is hidden and shown. The flag is set before the
    // load, so another one arriving meanwhile does not repeat the start.
    shownOnce_ = true;
    SendLabel(QStringLiteral("ПОСтарт"));
    pages_->setFocus();
    if (commandLineFile_) {
        // Copied before the optional is emptied, because the path is still needed by the calls
        // below.
        const QString path = *commandLineFile_;
        commandLineFile_.reset();
        LoadFile(path);
        SetStatusPath(path);
        EnableAfterLoad();
        SendLabel(QStringLiteral("ОФайл"));
        BringMainToFront();
    }
}

void TfMain::closeEvent(QCloseEvent* event) {
    settings_.fio = Utf8(adjusterFio_->text());
    settings_.mestoR = Utf8(adjusterPlace_->text());
    settings_.nomer = Utf8(adjusterNumber_->text());
    settings_.srok = Utf8(adjusterValidity_->text());
    if (!SaveAdjusterKeys(settingsPath_, settings_)) {
        // Nothing more is asked of a program that cannot keep its settings.
        QCoreApplication::exit(1);
    }
    // The close is accepted whether or not the save worked, so an unwritable settings file cannot
    // keep the window open.
    event->accept();
}

void TfMain::dragEnterEvent(QDragEnterEvent* event) {
    // Only the presence of URLs is tested while dragging; whether the first one is a usable local
    // file is decided in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfMain::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    if (psi_->running())
        return; // the run's reading replaces the image when it ends
    // Only the first URL counts: of three dropped files the first is opened and the others are
    // ignored. A folder is turned away by the isFile test.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile();
    if (!QFileInfo(path).isFile())
        return;
    OpenChosenFile(path);
}

} // namespace kovl
