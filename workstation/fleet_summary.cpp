#include "workstation/fleet_summary.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include <utility>

#include "analysis/format.h"
#include "workstation/dialogs/fleet_dialog.h"

namespace kovl {

void InstallFleetSummary(QMainWindow* window, QToolBar* bar, QAction* open,
                         const LocaleFormat& locale, const QString& dataFolder,
                         std::function<void(const QString& path)> openRecording) {
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("PopMenuOpen"));
    menu->setToolTipsVisible(true);
    auto* summary = menu->addAction(QStringLiteral("Сводка по парку…"));
    summary->setObjectName(QStringLiteral("FleetSummary"));
    const QString hint =
        QStringLiteral("Сводка по всем файлам данных папки: остаточный ресурс, наиболее "
                       "изношенные краны первыми");
    summary->setToolTip(hint);
    summary->setStatusTip(hint);
    summary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    summary->setShortcutContext(Qt::WindowShortcut);
    window->addAction(summary); // the shortcut works with the menu closed
    open->setMenu(menu);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(open))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        auto* opener = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), button);
        opener->setContext(Qt::WidgetShortcut);
        QObject::connect(opener, &QShortcut::activated, button, &QToolButton::showMenu);
    }

    auto dialog = std::make_shared<QPointer<FleetDialog>>();
    QObject::connect(
        summary, &QAction::triggered, window,
        [window, dialog, locale, dataFolder, openRecording = std::move(openRecording)] {
            if (!*dialog) {
                *dialog = new FleetDialog(locale, window);
                (*dialog)->SetStartFolder(dataFolder);
                QObject::connect(*dialog, &FleetDialog::openRequested, window,
                                 [window, openRecording](const QString& path) {
                                     openRecording(path);
                                     window->raise();
                                     window->activateWindow();
                                 });
            }
            FleetDialog* shown = *dialog;
            if (!shown->ChooseFolder() && shown->folder().isEmpty())
                return; // cancelled before anything was shown
            shown->show();
            shown->raise();
            shown->activateWindow();
        });
}

} // namespace kovl
