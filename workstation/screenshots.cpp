#include "workstation/screenshots.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include "workstation/TfMain.h"
#include "workstation/dialogs/TfOper.h"
#include "workstation/pages/operational_page.h"

namespace kovl {
namespace {

void SavePage(TfMain& window, int page, const QString& path) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    if (!pages)
        return;
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    window.grab().save(path, "PNG");
}

void SaveViewer(TfMain& window, const QString& path) {
    auto* operational = window.findChild<OperationalPage*>();
    if (!operational || window.results().lvLast.empty())
        return;
    operational->SetViewerRunner([path](TfOper& viewer) {
        viewer.resize(1100, 700);
        viewer.show();
        QApplication::processEvents();
        viewer.grab().save(path, "PNG");
    });
    const OperationalRow& newest = window.results().lvLast.front();
    operational->OpenViewerFor(newest.caption, newest.hasOperation);
}

} // namespace

void ScheduleScreenshots(TfMain& window) {
    const QString main = qEnvironmentVariable("KOVL_SCREENSHOT");
    if (main.isEmpty())
        return;
    QTimer::singleShot(1500, &window, [&window, main] {
        window.grab().save(main, "PNG");
        const QString statistics = qEnvironmentVariable("KOVL_SCREENSHOT_STATISTICS");
        if (!statistics.isEmpty())
            SavePage(window, 1, statistics);
        const QString viewer = qEnvironmentVariable("KOVL_SCREENSHOT_VIEWER");
        if (!viewer.isEmpty())
            SaveViewer(window, viewer);
        QApplication::quit();
    });
}

} // namespace kovl
