// The mode editor at a laptop's size: "Режимы" in its service view fits the main window of a
// 1366 x 768 screen without a vertical scroll bar, "Применить" and "Отменить" whole in sight.
#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/program_folder.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

using namespace kovl;
using test::Find;

namespace {

// A 1366 x 768 screen less a task bar.
constexpr QSize kLaptopWindow(1366, 728);

// Whether `widget` lies whole inside the part of `area` that is in sight.
bool WholeInSight(const QScrollArea* area, const QWidget* widget) {
    const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return area->viewport()->rect().contains(shown) && widget->isVisible();
}

} // namespace

class ModesPageFitTest : public QObject {
    Q_OBJECT

  private slots:
    void theServiceViewFitsALaptop() {
        test::ProgramFolder program;
        const QString sample = program.PrepareWithSample();
        QVERIFY(!sample.isEmpty());
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), program.Executable());
        window.resize(kLaptopWindow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        prompt.openFiles.push_back(sample);
        Find<QAction>(&window, "GetFromFile")->trigger();
        QWidget* modes = Find<QWidget>(&window, "tsModes");
        Find<QTabWidget>(&window, "PageControl1")->setCurrentWidget(modes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(window.size(), kLaptopWindow);

        auto* area = modes->findChild<QScrollArea*>();
        QVERIFY(area);
        if (const QString folder = qEnvironmentVariable("KOVL_SCREENSHOT_DIR"); !folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/modes-fit.png"));
        QVERIFY2(!area->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("form %1 in %2")
                                .arg(area->widget()->minimumSizeHint().height())
                                .arg(area->viewport()->height())));
        for (const char* name : {"bbRegSet", "bbRegCancel"})
            QVERIFY2(WholeInSight(area, Find<QPushButton>(modes, name)), name);
    }
};

QTEST_MAIN(ModesPageFitTest)
#include "modes_page_fit_test.moc"
