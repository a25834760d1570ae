// The reading device and the service operations in the main window: "Загрузить", the page
// "Сервис" -> "Выбор операции" with "Записать в ПСИ" and "Записать в файл", the normalisation
// correction dialog and the guard of the ОТК date.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <vector>

#include "config/otk_date.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "protocol/reading_device_discovery.h"
#include "qtui/prompt.h"
#include "qtui/settings_file.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/normalisation_correction_dialog.h"
#include "workstation/main_window.h"
#include "workstation/otk_date_guard.h"
#include "workstation/pages/main_page.h"
#include "workstation/pages/operations_page.h"
#include "workstation/reading_device_runner.h"
#include "workstation/service_write_back.h"
#include "workstation/session_model.h"

namespace kovl {

QWidget* MainWindow::CreateOperationsPage() {
    pkrSave_ = new QAction(QStringLiteral("Записать в ПСИ"), this);
    pkrSave_->setObjectName(QStringLiteral("PkrSave"));
    const QString hint = QStringLiteral("Записать данные в Прибор считывания информации");
    pkrSave_->setToolTip(hint);
    pkrSave_->setStatusTip(hint);
    // Pages 0..7 of an empty image would overwrite a recorder's settings with zeros.
    pkrSave_->setEnabled(session_->valid());
    connect(session_, &SessionModel::imageChanged, pkrSave_,
            [this] { pkrSave_->setEnabled(session_->valid()); });
    connect(pkrSave_, &QAction::triggered, this, [this] { writeBack_->WriteToReadingDevice(); });

    OperationsPage::Options options;
    options.showErase = commandLine_.service;
    options.showSaveToFile = commandLine_.writeToFile;
    operations_ = new OperationsPage(
        *session_, pkrSave_, options, [this](const QString& label) { SendLabel(label); },
        [this] { return CorrectNormalisation(); });
    connect(operations_, &OperationsPage::passportEditableChanged, mainPage_,
            &MainPage::SetPassportEditable);
    mainPage_->SetPassportEditable(operations_->checks().chbEditPKR);
    return operations_;
}

void MainWindow::WireServiceOperations() {
    const IniFile ini = ReadSettingsFile(settingsPath_);

    ReadingDeviceWindow device;
    device.window = this;
    device.getFromCopyr = getFromCopyr_;
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar1")))
        device.loadButton = bar->widgetForAction(getFromCopyr_);
    device.progress = progress_;
    device.setStatus = [this](const QString& text) { SetStatusText(text); };
    // Nothing that replaces, saves or prints the image while a run reads or writes it.
    device.heldActions = {getFromFile_, saveData_, openPrev_, pkrSave_};
    device.heldWidgets = {preview_, print_, saveHtml_, operations_->saveToFileButton()};
    psi_ = new ReadingDeviceRunner(std::move(device), ReadingDevicePortSetting(ini), this);

    normir_ = new NormalisationCorrectionDialog(session_->locale(), this);

    ServiceWriteBackParts parts;
    parts.window = this;
    parts.session = session_;
    parts.operations = operations_;
    parts.ident = ident_;
    parts.device = psi_;
    parts.adjusterName = [this] { return adjusterFio_->text(); };
    parts.installationDateClosed = [this] { CloseInstallationDate(); };
    parts.dataFolder = [this] { return DefaultDataFolder(executable_); };
    writeBack_ = new ServiceWriteBack(std::move(parts), this);
    connect(operations_, &OperationsPage::saveToFileRequested, writeBack_,
            &ServiceWriteBack::SaveToFile);

    GuardOtkDate(
        mainPage_, *session_, [this] { return adjusterFio_->text(); },
        ParseOtkNames(ini.ReadString(kOtkNamesSection, kOtkNamesKey, "")));
}

void MainWindow::GetFromCopyrExecute() {
    ReadingDeviceRunner::Reading reading = psi_->Load();
    if (!reading.attempted)
        return;
    if (reading.image) {
        (void)ShowLoad(session_->LoadBytes(reading.image->all(), commandLine_.skipVersionCheck));
        EnableAfterLoad();
    }
    BringMainToFront();
}

// "Коррекция значений нормировки" checked: the dialog on the normalisation list of "Главная"
// and the mode pages of the image; its OK writes both back.
bool MainWindow::CorrectNormalisation() {
    NormirNominalSource source;
    for (int mode = 1; mode <= kModeCount; ++mode)
        source.modes[static_cast<std::size_t>(mode - 1)] =
            DecodeModeRecord(session_->image().page(ModePage(mode)));
    // The pair boxes as the mode editor shows them now, whichever mode it shows.
    auto ticked = [this](const char* name) {
        const auto* box = findChild<QCheckBox*>(QString::fromLatin1(name));
        return box && box->isChecked();
    };
    source.cnbLeb1 = ticked("cnbLeb1");
    source.cnbLeb2 = ticked("cnbLeb2");

    CalibrationRows rows = session_->results().lvCalibr;
    PageBuffer page0 = session_->CopyOfPage(kNormalisationPage);
    if (!normir_->Run(rows, source, page0))
        return false;
    session_->results().lvCalibr = rows;
    const Outcome<PageRange> written = session_->ApplyEdit(
        {ImageEdit{kNormalisationPage, 0, std::vector<std::uint8_t>(page0.begin(), page0.end())}});
    if (!written) {
        ShowFailure(this, Q(written.message()));
        return false;
    }
    session_->NotifyResultsEdited();
    return true;
}

void MainWindow::CloseInstallationDate() {
    session_->results().regSetupEditable = false;
    mainPage_->installationDateField()->setReadOnly(true);
}

} // namespace kovl
