// The toolbar of the main window and the actions without a page of their own.
#include <QAction>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>

#include "qtui/desktop_opener.h"
#include "qtui/help_launcher.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/fleet_summary.h"
#include "workstation/help_sections.h"
#include "workstation/main_window.h"
#include "workstation/session_model.h"
#include "workstation/settings.h"

namespace kovl {
namespace {

void SetHint(QAction* action, const QString& hint) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

QToolButton* ReportButton(QToolBar* bar, const char* name, const QString& caption,
                          const QString& hint, const QKeySequence& shortcut) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleName(caption);
    button->setShortcut(shortcut);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setEnabled(false);
    bar->addWidget(button);
    return button;
}

} // namespace

void MainWindow::CreateActions() {
    QToolBar* bar = addToolBar(QStringLiteral("Панель инструментов"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto makeAction = [this, bar](const char* name, const QString& caption, const QString& hint,
                                  const QKeySequence& shortcut, auto handler) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        SetHint(action, hint);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        bar->addAction(action);
        return action;
    };

    getFromCopyr_ = makeAction(
        "GetFromCopyr", QStringLiteral("Загрузить"), QStringLiteral("Загрузить данные из ПСИ"),
        QKeySequence(Qt::CTRL | Qt::Key_L), &MainWindow::GetFromCopyrExecute);
    getFromFile_ = makeAction("GetFromFile", QStringLiteral("Открыть"),
                              QStringLiteral("Открыть файл данных регистратора"),
                              QKeySequence::Open, &MainWindow::GetFromFileExecute);
    InstallFleetSummary(this, bar, getFromFile_, session_->locale(),
                        FromPath(DefaultDataFolder(executable_)), [this](const QString& path) {
                            // Not while a reading-device run holds "Открыть": its reading
                            // replaces the image when it ends.
                            if (getFromFile_->isEnabled())
                                OpenChosenFile(path);
                        });
    saveData_ = makeAction("SaveData", QStringLiteral("Сохранить"),
                           QStringLiteral("Сохранить файл данных регистратора"), QKeySequence::Save,
                           &MainWindow::SaveDataExecute);
    // Until a reading is loaded there is nothing to save (it would be an all-zero image) and
    // nothing to combine with a previous file.
    saveData_->setEnabled(false);
    bar->addSeparator();
    openPrev_ = makeAction("OpenPrev", QStringLiteral("Начало"),
                           QStringLiteral("Выбор файла данных начала отчетного периода"),
                           QKeySequence(Qt::CTRL | Qt::Key_B), &MainWindow::OpenPrevExecute);
    openPrev_->setEnabled(false);
    preview_ = ReportButton(bar, "tbPreview", QStringLiteral("Просмотр"),
                            QStringLiteral("Просмотр протоколов обработки информации РП"),
                            QKeySequence(Qt::Key_F3));
    print_ = ReportButton(bar, "tbPrint", QStringLiteral("Печать"),
                          QStringLiteral("Печать протоколов обработки информации РП"),
                          QKeySequence::Print);
    saveHtml_ = ReportButton(
        bar, "tbSaveHTML", QStringLiteral("HTML"),
        QStringLiteral("Сохранить протоколы обработки информации РП в файле формата HTML"),
        QKeySequence(Qt::CTRL | Qt::Key_H));
    savePdf_ = ReportButton(
        bar, "tbSavePDF", QStringLiteral("PDF"),
        QStringLiteral("Сохранить протоколы обработки информации РП в файле формата PDF"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    manual_ = new HelpLauncher(executable_, QString::fromLatin1(kWorkstationManual),
                               WorkstationHelpSections(), QString::fromLatin1(kWorkstationContents),
                               this);
    manual_->InstallF1();
    help_ = makeAction("Help", QStringLiteral("Справка"), QStringLiteral("Вызов файла справки"),
                       QKeySequence::HelpContents, &MainWindow::HelpExecute);
    bar->addSeparator();
    shutDown_ = makeAction("ShutDown", QStringLiteral("Выход"),
                           QStringLiteral("Прекращение работы программы"),
                           QKeySequence(Qt::ALT | Qt::Key_X), &QWidget::close);
}

// The section of the page or dialog in front; F1 in a modal dialog comes through the launcher's
// own filter, since this action waits while the dialog stands over the window.
void MainWindow::HelpExecute() {
    manual_->OpenForCurrent(this);
}

} // namespace kovl
