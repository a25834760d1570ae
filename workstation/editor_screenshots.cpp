#include "workstation/editor_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "workstation/main_window.h"
#include "workstation/pages/modes_page.h"

namespace kovl {
namespace {

// Shows the page `name` inside its page controls, outermost first, and saves the window.
void SavePage(MainWindow& window, const char* name, const QString& path) {
    QWidget* page = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!page)
        return;
    for (QWidget* child = page; child && child != &window; child = child->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(
            child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(child) >= 0)
            tabs->setCurrentWidget(child);
    }
    QApplication::processEvents();
    window.grab().save(path, "PNG");
}

} // namespace

bool ScheduleEditorScreenshots(MainWindow& window) {
    const QString folder = qEnvironmentVariable("KOVL_SCREENSHOT_EDITORS");
    if (folder.isEmpty())
        return false;
    if (QScreen* screen = window.screen())
        window.resize(screen->availableGeometry().size());
    QTimer::singleShot(1500, &window, [&window, folder] {
        const QString file = qEnvironmentVariable("KOVL_SCREENSHOT_OPEN");
        if (!file.isEmpty())
            window.OpenChosenFile(file);
        const QDir out(folder);
        if (auto* modes = window.findChild<ModesPage*>())
            modes->SetProgramParametersSelected(true);
        SavePage(window, "tsModes", out.filePath(QStringLiteral("modes.png")));
        SavePage(window, "tsGlobalSettings", out.filePath(QStringLiteral("global-settings.png")));
        SavePage(window, "tsPorts", out.filePath(QStringLiteral("io-ports.png")));
        SavePage(window, "tsExtraSettings", out.filePath(QStringLiteral("extra-settings.png")));
        QApplication::quit();
    });
    return true;
}

} // namespace kovl
