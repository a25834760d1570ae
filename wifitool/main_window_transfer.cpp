// The whole-image runs of the main window: reading the recorder into a file, and in factory
// mode writing a file into the device and clearing the recorder, each written page read back.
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
#include "wifitool/main_window.h"
#include "wifitool/options_panel.h"

namespace kovl {

namespace {

constexpr std::size_t kFirstClearedPage = 7;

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

// Called before a run's first exchange and paired with one EndRun. Clearing stopRequested_ keeps a
// cancel left from an earlier run from stopping this one at once.
void WifiMainWindow::BeginRun(int pages) {
    running_ = true;
    stopRequested_ = false;
    progress_->setRange(0, pages);
    progress_->setValue(0);
    // No other window and no keep-alive while the run owns the link.
    SetPanelLocked(true);
    // The state stays as it was; the call shows the progress row, so it has to come after running_
    // is set.
    ApplyState(state_);
    cancel_->setFocus();
}

void WifiMainWindow::EndRun() {
    running_ = false;
    SetPanelLocked(false);
    ApplyState(state_);
    // Queued, because the run's method still uses the window after EndRun returns; running_ is
    // already false, so this close goes through.
    if (closeAfterRun_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

RunControl WifiMainWindow::RunControls() {
    RunControl control;
    // The total is ignored, since BeginRun has set the bar's range.
    control.progress = [this](std::size_t done, std::size_t) {
        progress_->setValue(static_cast<int>(done));
    };
    // Reads the flag on each call, so a cancel or a close request made during the run is seen at
    // the next check.
    control.stopRequested = [this] { return stopRequested_; };
    return control;
}

PageRunOptions WifiMainWindow::RunOptions() const {
    PageRunOptions options;
    // Taken when the run starts; a changed repeat count applies from the next run.
    options.maxRepeats = static_cast<std::size_t>(options_->pageRepeats());
    options.timings.settleTime = kLateReplySettle;
    return options;
}

void WifiMainWindow::ReportRunFailure(const Failure& failure) {
    // A run stopped because the window closes needs no message.
    if (!closeAfterRun_)
        CurrentPrompt().ShowMessage(this, RunFailureText(failure));
}

void WifiMainWindow::ReadRecorder() {
    if (!session_.authorised() || running_)
        return;
    BeginRun(static_cast<int>(kPageCount));
    auto image = std::make_unique<RecorderImage>();
    const Status read = ReadWholeImage(session_.link(), *image, RunOptions(), RunControls());
    // Ends the run before any message, so the panel lock is released and the progress row hidden
    // on success and failure alike.
    EndRun();
    if (!read) {
        ReportRunFailure(read.failure());
        emit runFinished(false);
        return;
    }
    const std::filesystem::path file =
        dataFilesFolder_ / ToPath(ReadFileName(QDateTime::currentDateTime()));
    const Status saved = SaveDataFile(file, *image);
    if (!saved) {
        CurrentPrompt().ShowMessage(this, Q(saved.message()));
        emit runFinished(false);
        return;
    }
    lastReadFile_ = file;
    // The file is already saved, so failing to show the folder is only reported and the run still
    // counts as successful.
    if (const Status opened = OpenWithDesktop(FromPath(dataFilesFolder_)); !opened)
        CurrentPrompt().ShowMessage(this, Q(opened.message()));
    SendLabel(QStringLiteral("WiFiReadRegistr"));
    emit runFinished(true);
}

// Writes the pages and, only if that succeeded, reads the same range back. Both passes share one
// BeginRun and EndRun pair, so the panel stays locked in between and a cancel applies to either.
Status WifiMainWindow::RunWriteAndVerify(const RecorderImage& image, std::size_t firstPage,
                                         std::size_t pageCount) {
    BeginRun(static_cast<int>(pageCount));
    const RunControl control = RunControls();
    const PageRunOptions options = RunOptions();
    Status done = WriteImagePages(session_.link(), image, firstPage, pageCount, options, control);
    if (done) {
        // A device that acknowledges a page but stores something else must not pass.
        progress_->setValue(0);
        done = VerifyImagePages(session_.link(), image, firstPage, pageCount, options, control);
    }
    EndRun();
    return done;
}

// The file is checked for extension, readability and size before the confirmation, so no page is
// written until these checks have passed. The refusals return without runFinished, which is
// emitted only after a run has taken place.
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
        CurrentPrompt().ShowMessage(this, QString::fromUtf8(kWrongExtensionMessage));
        return;
    }
    // One byte more than an image, so a longer file shows as longer.
    auto start = ReadFileStart(path, kImageSize + 1);
    if (!start) {
        CurrentPrompt().ShowMessage(this, Q(start.message()));
        return;
    }
    // Only the exact size passes, so an image is not filled from a short or overlong file.
    if (start.value().fileSize != kImageSize) {
        CurrentPrompt().ShowMessage(this, Q(DataFileSizeText(start.value().fileSize)));
        return;
    }
    if (!blockLink_->ConfirmWrite(this))
        return;
    auto image = std::make_unique<RecorderImage>();
    LoadImageFromBytes(*image, start.value().bytes);
    const Status written = RunWriteAndVerify(*image, 0, kPageCount);
    if (!written)
        ReportRunFailure(written.failure());
    emit runFinished(written.ok());
}

void WifiMainWindow::ClearRecorder() {
    if (!session_.authorised() || running_)
        return;
    if (!CurrentPrompt().Confirm(
            this, QStringLiteral(
                      "Будет произведена очистка данных регистратора параметров, подтверждаете? ")))
        return;
    // Pages 0 to 6 (normalisations, modes, settings, identification) stay.
    const auto zeros = std::make_unique<RecorderImage>();
    // The range starts at page 7 and counts all but the first 7 pages, so it ends with the last
    // page of the image.
    const Status cleared =
        RunWriteAndVerify(*zeros, kFirstClearedPage, kPageCount - kFirstClearedPage);
    if (!cleared)
        ReportRunFailure(cleared.failure());
    emit runFinished(cleared.ok());
}

} // namespace kovl
