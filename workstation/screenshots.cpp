#include "workstation/screenshots.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include "simulator/qt/simulator_server.h"
#include "workstation/TfMain.h"
#include "workstation/dialogs/TfOper.h"
#include "workstation/pages/operational_page.h"
#include "workstation/pages/simulator_page.h"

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

// The simulator page in a window of the given size, with the simulation switched on and ticked
// once so the panel shows what the sample makes of it.
void SaveSimulator(TfMain& window, const QString& path, const QSize& size) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* simulator = window.findChild<SimulatorPage*>();
    if (!pages || !simulator)
        return;
    if (size.isValid())
        window.resize(size);
    pages->setCurrentIndex(pages->indexOf(simulator));
    simulator->server().setSimulationOn(true);
    simulator->server().runSensorTick();
    simulator->server().runModelTick();
    QApplication::processEvents();
    window.grab().save(path, "PNG");
}

QSize SizeFrom(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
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
        const QString simulator = qEnvironmentVariable("KOVL_SCREENSHOT_SIMULATOR");
        if (!simulator.isEmpty())
            SaveSimulator(window, simulator,
                          SizeFrom(qEnvironmentVariable("KOVL_SCREENSHOT_SIMULATOR_SIZE")));
        QApplication::quit();
    });
}

} // namespace kovl
