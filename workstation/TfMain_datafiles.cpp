// Data files in the main window: open, drop, command line, save, combination with the file of
// the previous inspection, and putting the pipeline's texts on the pages.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

#include "config/installation_date.h"
#include "model/data_file.h"
#include "model/identification_page.h"
#include "model/period_combination.h"
#include "workstation/TfMain.h"

#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/TfYstanovcshik.h"
#include "workstation/pages/image_grid_page.h"
#include "workstation/pages/main_page.h"
#include "workstation/pages/operational_page.h"
#include "workstation/pages/statistics_page.h"

namespace kovl {
namespace {

const QString kDataFilter = QStringLiteral("Файл данных (*.bbu)");

} // namespace

// Called after a load; it also brings back openPrev_ and saveData_, which OpenPrevExecute switches
// off after a combination.
void TfMain::EnableAfterLoad() {
    openPrev_->setEnabled(true);
    saveData_->setEnabled(true);
    saveHtml_->setEnabled(true);
    print_->setEnabled(true);
    preview_->setEnabled(true);
}

// Loads the file into the image. False when it could not be read: then nothing changed.
bool TfMain::LoadFile(const QString& path) {
    Outcome<LoadedFile> loaded = OpenDataFile(ToPath(path), *image_, commandLine_.skipVersionCheck);
    if (!loaded) {
        CurrentPrompt().ShowMessage(this, Q(loaded.message()));
        return false;
    }
    // A refused version is still reported as true, since the file itself was read; OpenChosenFile
    // then shows its path and enables the commands. Validity is tracked separately, in dataValid_
    // and in the results.
    if (!loaded.value().versionAccepted) {
        // The pages keep showing the last good reading, but nothing may be printed from it as
        // if it belonged to this file.
        dataValid_ = false;
        results_->valid = false;
        CurrentPrompt().ShowMessage(this, Q(kDataVersionMessage));
        return true;
    }
    dataValid_ = true;
    // Has to come before AnalyseImage, which takes the band widths from pipeline_; otherwise the
    // analysis would run with the previous ones.
    SyncBandsFromStatisticsPage();
    ApplyNewResults(AnalyseImage(*image_, loaded.value().startOfPeriod, true, pipeline_));
    // ShowResults does not touch the image grid, so it is refilled separately.
    imageGrid_->Refill();
    return true;
}

void TfMain::ApplyNewResults(Results fresh) {
    *results_ = std::move(fresh);
    // The pages are brought up to date before any text is shown, so the operator reads the
    // messages over the new figures.
    ShowResults();
    ShowPipelineTexts();
}

// Notices come from the reporting-period step, before anything that can add a message.
void TfMain::ShowPipelineTexts() {
    // Both lists are taken out of the results before the first message appears, so a later call
    // does not show them again. A moved-from vector has no guaranteed content, hence the explicit
    // clear of each.
    const std::vector<std::string> notices = std::move(results_->notices);
    const std::vector<std::string> messages = std::move(results_->messages);
    results_->notices.clear();
    results_->messages.clear();
    for (const std::string& text : notices)
        CurrentPrompt().ShowMessage(this, Q(text));
    for (const std::string& text : messages)
        CurrentPrompt().ShowMessage(this, Q(text));
}

void TfMain::SyncBandsFromStatisticsPage() {
    // The order is fixed by position: cycles, mechanisms, winches.
    const std::array<int, 3> bands = statistics_->BandWidths();
    pipeline_.bandCycles = bands[0];
    pipeline_.bandMechanisms = bands[1];
    pipeline_.bandWinches = bands[2];
}

void TfMain::ShowResults() {
    mainPage_->ShowResults();
    statistics_->Refresh();
    operational_->Refresh();
    info_->setPlainText(Q(results_->infoText));
    const Results& r = *results_;
    // Name, workplace, certificate, validity: InstallationDateEntered reads the dialog's texts
    // back by the same positions.
    installer_->SetTexts({Q(r.installerName), Q(r.installerWorkplace), Q(r.installerCertificate),
                          Q(r.installerCertificateValidity)});
}

void TfMain::AfterLoad(const QString& path) {
    SetStatusPath(path);
    EnableAfterLoad();
}

void TfMain::OpenChosenFile(const QString& path) {
    // Checked before LoadFile, so a file with another extension never gets near the image.
    if (!HasDataFileExtension(ToPath(path))) {
        CurrentPrompt().ShowMessage(this, Q(kWrongExtensionMessage));
        return;
    }
    // When the file cannot be read, the status bar and the commands stay as they were for the
    // previous one.
    if (LoadFile(path))
        AfterLoad(path);
}

void TfMain::GetFromFileExecute() {
    const std::optional<QString> chosen = CurrentPrompt().AskOpenFile(
        this, QStringLiteral("Выбор файла данных регистратора параметров"),
        FromPath(DefaultDataFolder(executable_)), kDataFilter);
    if (chosen)
        OpenChosenFile(*chosen);
    // Runs after a cancelled choice too: the main page comes to the front and the label is sent
    // either way.
    BringMainToFront();
    SendLabel(QStringLiteral("OpenFile"));
}

void TfMain::SaveDataExecute() {
    const QString proposed = Q(ProposedDataFileName(results_->eDateCheck, results_->eRegNum));
    const std::optional<QString> chosen = CurrentPrompt().AskSaveFile(
        this, QStringLiteral("Сохранение данных регистратора параметров"),
        FromPath(DefaultDataFolder(executable_)), proposed, kDataFilter, QStringLiteral("bbu"));
    // Cancelling is noted in the status bar, whereas a failed write below brings a message and
    // leaves the status bar alone.
    if (!chosen) {
        SetStatusText(QStringLiteral("Файл данных регистратора не сохранен!"));
        return;
    }
    // Only the image is passed on; an installation date typed on the main page is kept in results_
    // and is not part of it.
    const Status saved = SaveDataFile(ToPath(*chosen), *image_);
    if (!saved) {
        CurrentPrompt().ShowMessage(this, Q(saved.message()));
        return;
    }
    SetStatusPath(*chosen);
}

void TfMain::OpenPrevExecute() {
    const std::optional<QString> chosen =
        CurrentPrompt().AskOpenFile(this, QStringLiteral("Выбор файла данных"),
                                    FromPath(DefaultDataFolder(executable_)), kDataFilter);
    if (!chosen)
        return;
    if (!HasDataFileExtension(ToPath(*chosen))) {
        CurrentPrompt().ShowMessage(this, Q(kWrongExtensionMessage));
        return;
    }
    // On success this gives the start of the period for the analysis below, in the place where
    // LoadFile uses the one from the opened file.
    const Outcome<DateTime> combined =
        CombineWithPreviousFile(*image_, ToPath(*chosen), commandLine_.skipVersionCheck);
    if (!combined) {
        CurrentPrompt().ShowMessage(this, Q(combined.message()));
        return;
    }
    dataValid_ = true;
    SyncBandsFromStatisticsPage();
    ApplyNewResults(AnalyseImage(*image_, combined.value(), true, pipeline_));
    // After a combination neither a second one nor saving is offered until another file is loaded
    // and EnableAfterLoad runs.
    openPrev_->setEnabled(false);
    saveData_->setEnabled(false);
    saveHtml_->setEnabled(true);
    print_->setEnabled(true);
    preview_->setEnabled(true);
}

// A typed installation date counts only after a factory check that precedes it and with the
// installer's identification confirmed; anything else puts the shown date back.
void TfMain::InstallationDateEntered(const QString& text) {
    // The installer's dialog runs its own event loop, and setText changes the field; the flag
    // stops a signal raised meanwhile from entering here again. Every way out below must reset it.
    if (handlingDate_)
        return;
    handlingDate_ = true;
    QLineEdit* field = mainPage_->installationDateField();
    const QString trimmed = text.trimmed();
    bool accepted = false;
    std::int32_t newDay = 0;
    // Text equal to the shown date, spaces aside, is no new entry, so leaving the field untouched
    // does not bring up the installer's dialog.
    if (trimmed != Q(results_->eRegSetup)) {
        const std::optional<CivilDate> date = ParseShortDate(Utf8(trimmed), pipeline_.locale);
        if (date) {
            newDay = DayNumberFromDate(*date);
            const std::int32_t otkDay =
                DecodeIdentificationPage(image_->page(kIdentificationPage)).otkSetupDay;
            // The order of the operands matters: the dialog opens only when the date itself is
            // acceptable.
            accepted = InstallationDateAcceptable(otkDay, newDay) &&
                       installer_->exec() == QDialog::Accepted;
        }
    } else {
        handlingDate_ = false;
        return;
    }
    if (accepted) {
        const Outcome<std::string> shown = DayNumberText(newDay, pipeline_.locale);
        results_->regSetupDay = newDay;
        // The date is shown in the pipeline's own format; the typed text is used only if that
        // conversion fails.
        results_->eRegSetup = shown ? shown.value() : Utf8(trimmed);
        const std::array<QString, 4> texts = installer_->Texts();
        results_->installerName = Utf8(texts[0]);
        results_->installerWorkplace = Utf8(texts[1]);
        results_->installerCertificate = Utf8(texts[2]);
        results_->installerCertificateValidity = Utf8(texts[3]);
    }
    // Serves both outcomes: eRegSetup holds the new date after acceptance and the earlier one
    // otherwise.
    field->setText(Q(results_->eRegSetup));
    handlingDate_ = false;
}

void TfMain::InstallationDateCleared() {
    // The results are emptied before the field, so if clearing it led to InstallationDateEntered,
    // that method would find equal texts and return.
    results_->eRegSetup.clear();
    results_->regSetupDay = 0;
    results_->installerName.clear();
    results_->installerWorkplace.clear();
    results_->installerCertificate.clear();
    results_->installerCertificateValidity.clear();
    // The flag and the field's read-only state are set together because no ShowResults follows
    // here.
    results_->regSetupEditable = true;
    mainPage_->installationDateField()->clear();
    mainPage_->installationDateField()->setReadOnly(false);
}

} // namespace kovl
