// Data files in the main window: open, drop, command line, save, combination with the file of
// the previous inspection (all through the session), and the pipeline's messages.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

#include "config/installation_date.h"
#include "model/data_file.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/installer_dialog.h"
#include "workstation/main_window.h"
#include "workstation/pages/main_page.h"
#include "workstation/session_model.h"

namespace kovl {
namespace {

const QString kDataFilter = QStringLiteral("Файл данных (*.bbu)");

} // namespace

// The documents follow the loads (they test the data themselves); saving and combining need a
// reading that passed its check, so a refused file does not offer to be saved or combined.
void MainWindow::EnableAfterLoad() {
    openPrev_->setEnabled(session_->valid());
    saveData_->setEnabled(session_->valid());
    saveHtml_->setEnabled(true);
    savePdf_->setEnabled(true);
    print_->setEnabled(true);
    preview_->setEnabled(true);
}

// Loads the file into the session's image. False when it could not be read: then nothing changed.
bool MainWindow::LoadFile(const QString& path) {
    return ShowLoad(session_->Load(ToPath(path), commandLine_.skipVersionCheck));
}

// What a load into the session has to say, from a file or the reading device; false as LoadFile.
bool MainWindow::ShowLoad(const Status& loaded) {
    if (!loaded) {
        ShowFailure(this, Q(loaded.message()));
        // A refused data version replaced the image all the same: the pages keep showing the
        // last good reading, but nothing may be printed from it as if it belonged to this file.
        return loaded.kind() == FailureKind::DataVersion;
    }
    ShowPipelineTexts();
    return true;
}

// Notices come from the reporting-period step, before anything that can add a message.
void MainWindow::ShowPipelineTexts() {
    Results& results = session_->results();
    const std::vector<std::string> notices = std::move(results.notices);
    const std::vector<std::string> messages = std::move(results.messages);
    results.notices.clear();
    results.messages.clear();
    for (const std::string& text : notices)
        CurrentPrompt().ShowMessage(this, Q(text));
    for (const std::string& text : messages)
        ShowFailure(this, Q(text));
}

// The pages follow the session themselves; these are the window's own fields and dialogs.
void MainWindow::ShowResults() {
    const Results& r = session_->results();
    info_->setPlainText(Q(r.infoText));
    installer_->SetTexts({Q(r.installerName), Q(r.installerWorkplace), Q(r.installerCertificate),
                          Q(r.installerCertificateValidity)});
}

void MainWindow::AfterLoad(const QString& path) {
    SetStatusPath(path);
    EnableAfterLoad();
}

void MainWindow::OpenChosenFile(const QString& path) {
    if (!HasDataFileExtension(ToPath(path))) {
        ShowFailure(this, Q(kWrongExtensionMessage));
        return;
    }
    if (LoadFile(path))
        AfterLoad(path);
}

void MainWindow::GetFromFileExecute() {
    const std::optional<QString> chosen = CurrentPrompt().AskOpenFile(
        this, QStringLiteral("Выбор файла данных регистратора параметров"),
        FromPath(DefaultDataFolder(executable_)), kDataFilter);
    if (chosen)
        OpenChosenFile(*chosen);
    BringMainToFront();
    SendLabel(QStringLiteral("OpenFile"));
}

void MainWindow::SaveDataExecute() {
    const Results& results = session_->results();
    const QString proposed = Q(ProposedDataFileName(results.eDateCheck, results.eRegNum));
    const std::optional<QString> chosen = CurrentPrompt().AskSaveFile(
        this, QStringLiteral("Сохранение данных регистратора параметров"),
        FromPath(DefaultDataFolder(executable_)), proposed, kDataFilter, QStringLiteral("bbu"));
    if (!chosen) {
        SetStatusText(QStringLiteral("Файл данных регистратора не сохранен!"));
        return;
    }
    const Status saved = SaveDataFile(ToPath(*chosen), session_->image());
    if (!saved) {
        ShowFailure(this, Q(saved.message()));
        return;
    }
    SetStatusPath(*chosen);
}

void MainWindow::OpenPrevExecute() {
    const std::optional<QString> chosen =
        CurrentPrompt().AskOpenFile(this, QStringLiteral("Выбор файла данных"),
                                    FromPath(DefaultDataFolder(executable_)), kDataFilter);
    if (!chosen)
        return;
    if (!HasDataFileExtension(ToPath(*chosen))) {
        ShowFailure(this, Q(kWrongExtensionMessage));
        return;
    }
    const Outcome<PageRange> combined =
        session_->Combine(ToPath(*chosen), commandLine_.skipVersionCheck);
    if (!combined) {
        ShowFailure(this, Q(combined.message()));
        // A previous file of a refused version leaves no valid data to save or combine.
        openPrev_->setEnabled(session_->valid());
        saveData_->setEnabled(session_->valid());
        return;
    }
    ShowPipelineTexts();
    openPrev_->setEnabled(false);
    saveData_->setEnabled(false);
    saveHtml_->setEnabled(true);
    savePdf_->setEnabled(true);
    print_->setEnabled(true);
    preview_->setEnabled(true);
}

// A typed installation date counts only after a factory check that precedes it and with the
// installer's identification confirmed; anything else puts the shown date back.
void MainWindow::InstallationDateEntered(const QString& text) {
    if (handlingDate_)
        return;
    handlingDate_ = true;
    QLineEdit* field = mainPage_->installationDateField();
    const QString trimmed = text.trimmed();
    bool accepted = false;
    std::int32_t newDay = 0;
    Results& results = session_->results();
    if (trimmed != Q(results.eRegSetup)) {
        const std::optional<CivilDate> date = ParseShortDate(Utf8(trimmed), session_->locale());
        if (date) {
            newDay = DayNumberFromDate(*date);
            // The ОТК date as the passport shows it: it may have been corrected just before.
            const std::optional<CivilDate> otk =
                ParseShortDate(results.eOTK_Setup, session_->locale());
            const std::int32_t otkDay = otk ? DayNumberFromDate(*otk) : 0;
            accepted = InstallationDateAcceptable(otkDay, newDay) &&
                       installer_->exec() == QDialog::Accepted;
        }
    } else {
        handlingDate_ = false;
        return;
    }
    if (accepted) {
        const Outcome<std::string> shown = DayNumberText(newDay, session_->locale());
        results.regSetupDay = newDay;
        results.eRegSetup = shown ? shown.value() : Utf8(trimmed);
        const std::array<QString, 4> texts = installer_->Texts();
        results.installerName = Utf8(texts[0]);
        results.installerWorkplace = Utf8(texts[1]);
        results.installerCertificate = Utf8(texts[2]);
        results.installerCertificateValidity = Utf8(texts[3]);
    }
    field->setText(Q(results.eRegSetup));
    handlingDate_ = false;
}

void MainWindow::InstallationDateCleared() {
    Results& results = session_->results();
    results.eRegSetup.clear();
    results.regSetupDay = 0;
    results.installerName.clear();
    results.installerWorkplace.clear();
    results.installerCertificate.clear();
    results.installerCertificateValidity.clear();
    results.regSetupEditable = true;
    mainPage_->installationDateField()->clear();
    mainPage_->installationDateField()->setReadOnly(false);
}

} // namespace kovl
