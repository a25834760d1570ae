// The toolbar of the main window and the actions without a page of their own.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>

#include "qtui/desktop_opener.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/main_window.h"

namespace kovl {
namespace {

// The tool tip pops up beside the control; Qt sends the status tip to the window as an event when
// the pointer enters or leaves, which is how a hint can reach panel 1.
void SetHint(QAction* action, const QString& hint) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

// Builds a button that is a widget of its own, not an action, so name, hints and shortcut are set
// on it directly. It starts disabled because there is nothing to report on yet; EnableAfterLoad
// and OpenPrevExecute enable it.
QToolButton* ReportButton(QToolBar* bar, const char* name, const QString& caption,
                          const QString& hint, const QKeySequence& shortcut) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleName(caption);
    // This has to follow setText, which resets a button's shortcut to the mnemonic of its caption.
    button->setShortcut(shortcut);
    // The bar's own style reaches the buttons it makes for actions; a widget added by hand needs
    // the style set here.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setEnabled(false);
    // The button was created without a parent; adding it makes the bar its owner.
    bar->addWidget(button);
    return button;
}

} // namespace

// Calls below run in the order the controls stand on the bar. This must run before
// WireServiceOperations, which passes these actions and buttons on to the reading device runner.
void MainWindow::CreateActions() {
    QToolBar* bar = addToolBar(QStringLiteral("Панель инструментов"));
    // WireServiceOperations finds the bar by this name to get the button of "Загрузить", so the
    // two strings must stay equal.
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The handler type is left open so that both members of MainWindow and QWidget::close fit. The
    // window owns the action; the bar shows it.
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
    help_ = makeAction("Help", QStringLiteral("Справка"), QStringLiteral("Вызов файла справки"),
                       QKeySequence::HelpContents, &MainWindow::HelpExecute);
    bar->addSeparator();
    // Leaving through close() sends the same close event as the frame's close button, so
    // closeEvent runs either way.
    shutDown_ = makeAction("ShutDown", QStringLiteral("Выход"),
                           QStringLiteral("Прекращение работы программы"),
                           QKeySequence(Qt::ALT | Qt::Key_X), &QWidget::close);
}

// The help file is expected in the folder of the executable, whatever the current directory is.
// Testing for it first lets the message give the full path; a failure to open an existing file is
// reported with the opener's own text.
void MainWindow::HelpExecute() {
    const QString help = FromPath(executable_.parent_path() / "registrator.html");
    // isFile() is also false for a folder of that name, not just for a missing file.
    if (!QFileInfo(help).isFile()) {
        ShowFailure(this, QStringLiteral("Файл справки не найден: ") + help);
        return;
    }
    const Status opened = OpenWithDesktop(help);
    if (!opened)
        ShowFailure(this, Q(opened.message()));
}

} // namespace kovl
