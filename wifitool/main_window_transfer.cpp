// The whole-image runs of the main window: reading the recorder into a file, and in factory
// mode writing a file into the device and clearing the recorder, each written page read back.
// The runs are the session's operations; the window shows their progress and their end.
#include <QDateTime>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

#include "model/data_file.h"
#include "model/file_reader.h"
#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "qtui/desktop_opener.h"
#include "qtui/failure_text.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/device_session.h"
#include "wifitool/main_window.h"
#include "wifitool/options_panel.h"

namespace kovl {

namespace {

constexpr std::size_t kFirstClearedPage = 7;
// Plain pages are shown this often at most: a repaint at every page would slow the read.
constexpr qint64 kProgressRepaintMs = 50;

// The refusal of an unready device is the whole message.
QString RunFailureText(const Failure& failure) {
    return failure.message == kDeviceNotReadyMessage ? Q(failure.message) : FailureText(failure);
}

// "tempfile_" + the local time "hh.nn_dd.mm.yyyy" + ".bbu".
QString ReadFileName(const QDateTime& moment) {
    // In Qt's pattern mm is minutes and MM the month, so their case matters; 14:07 appears as
    // 14.07, without the colon that Windows file names do not allow.
    return QStringLiteral("tempfile_") + moment.toString(QStringLiteral("hh.mm_dd.MM.yyyy")) +
           QStringLiteral(".bbu");
}

} // namespace

void WifiMainWindow::StartRun(int pages, std::unique_ptr<device::Operation> run) {
    running_ = true;
    closeAfterRun_ = false;
    progress_->setRange(0, pages);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%v из %m"));
    progressShownAt_ = 0;
    // No other window and no keep-alive while the run owns the link.
    UpdatePanel();
    ApplyState(state_);
    cancel_->setFocus();
    auto started = session_.core().Start(std::move(run));
    if (!started) {
        EndRun();
        ReportRunFailure(started.failure());
        emit runFinished(false);
        return;
    }
    run_ = started.value();
    // The first step (the readiness) at once; the pages then follow the session's clock.
    session_.Kick();
}

device::RunSinks
WifiMainWindow::RunSinks(std::function<void(const Outcome<device::SharedImage>&)> done) {
    device::RunSinks sinks;
    sinks.progress = DeviceSession::Guarded(
        this, [this](const device::RunProgress& progress) { ShowProgress(progress); });
    sinks.done = DeviceSession::Guarded(this, std::move(done));
    return sinks;
}

void WifiMainWindow::ShowProgress(const device::RunProgress& progress) {
    // A repeat is said at once; plain pages a few times a second, not at every page.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool repeat = !progress.repeat.empty();
    const bool last = progress.done == progress.total;
    if (!repeat && !last && progress.done != 0 && now - progressShownAt_ < kProgressRepaintMs)
        return;
    progressShownAt_ = now;
    progress_->setFormat(repeat ? Q(progress.repeat) : QStringLiteral("%v из %m"));
    progress_->setValue(static_cast<int>(progress.done));
}

void WifiMainWindow::EndRun() {
    running_ = false;
    run_ = 0;
    UpdatePanel();
    ApplyState(state_);
    if (closeAfterRun_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

PageRunOptions WifiMainWindow::RunOptions() const {
    PageRunOptions options;
    // Taken when the run starts; a changed repeat count applies from the next run.
    options.maxRepeats = static_cast<std::size_t>(options_->pageRepeats());
    options.timings.settleTime = kLateReplySettle;
    return options;
}

void WifiMainWindow::ReportRunFailure(const Failure& failure) {
    // A run stopped because the window closes needs no message; a lost link has said its own.
    if (!closeAfterRun_ && !session_.linkLost())
        Warn(RunFailureText(failure));
}

void WifiMainWindow::ReadRecorder() {
    if (!session_.authorised() || running_)
        return;
    StartRun(static_cast<int>(kPageCount),
             device::MakeWholeRead(RunOptions(),
                                   RunSinks([this](const auto& read) { ReadDone(read); })));
}

void WifiMainWindow::ReadDone(const Outcome<device::SharedImage>& read) {
    EndRun();
    if (!read) {
        ReportRunFailure(read.failure());
        emit runFinished(false);
        return;
    }
    const std::filesystem::path file =
        dataFilesFolder_ / ToPath(ReadFileName(QDateTime::currentDateTime()));
    const Status saved = SaveDataFile(file, *read.value());
    if (!saved) {
        Warn(Q(saved.message()));
        emit runFinished(false);
        return;
    }
    lastReadFile_ = file;
    if (const Status opened = OpenWithDesktop(FromPath(dataFilesFolder_)); !opened)
        Warn(Q(opened.message()));
    SendLabel(QStringLiteral("WiFiReadRegistr"));
    emit runFinished(true);
}

void WifiMainWindow::StartWriteAndVerify(std::shared_ptr<const RecorderImage> image,
                                         std::size_t firstPage, std::size_t pageCount) {
    StartRun(static_cast<int>(pageCount),
             device::MakeImageWrite(std::move(image), firstPage, pageCount, RunOptions(),
                                    RunSinks([this](const Outcome<device::SharedImage>& done) {
                                        EndRun();
                                        if (!done)
                                            ReportRunFailure(done.failure());
                                        emit runFinished(done.ok());
                                    })));
}

void WifiMainWindow::WriteFileIntoDevice() {
    if (!session_.authorised() || running_)
        return;
    const auto chosen = CurrentPrompt().AskOpenFile(this, QStringLiteral("Записать файл в прибор"),
                                                    FromPath(dataFilesFolder_),
                                                    QStringLiteral("Файлы данных (*.bbu)"));
    if (!chosen)
        return;
    const std::filesystem::path path = ToPath(*chosen);
    if (!HasDataFileExtension(path)) {
        Warn(QString::fromUtf8(kWrongExtensionMessage));
        return;
    }
    // One byte more than an image, so a longer file shows as longer.
    auto start = ReadFileStart(path, kImageSize + 1);
    if (!start) {
        Warn(Q(start.message()));
        return;
    }
    if (start.value().fileSize != kImageSize) {
        Warn(Q(DataFileSizeText(start.value().fileSize)));
        return;
    }
    if (!blockLink_->ConfirmWrite(this))
        return;
    auto image = std::make_shared<RecorderImage>();
    LoadImageFromBytes(*image, start.value().bytes);
    StartWriteAndVerify(std::move(image), 0, kPageCount);
}

void WifiMainWindow::ClearRecorder() {
    if (!session_.authorised() || running_)
        return;
    if (!CurrentPrompt().ConfirmWithCaption(
            this, QStringLiteral("Внимание!"),
            QStringLiteral(
                "Будет произведена очистка данных регистратора параметров, подтверждаете? ")))
        return;
    // Pages 0 to 6 (normalisations, modes, settings, identification) stay.
    StartWriteAndVerify(std::make_shared<RecorderImage>(), kFirstClearedPage,
                        kPageCount - kFirstClearedPage);
}

} // namespace kovl
