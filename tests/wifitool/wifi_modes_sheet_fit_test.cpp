// The Wi-Fi tool's mode sheet at a laptop's size, against kovl-cli simulate: the parameter editor
// of a 1366 x 768 screen shows the whole mode editor without a vertical scroll bar, with
// "Применить" and "Записать режим в КОВЛ" whole in sight.
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "model/data_file.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/parameter_editor.h"

using namespace kovl;
using kovl::test::Find;

namespace {

// A 1366 x 768 screen less a task bar.
constexpr QSize kLaptopWindow(1366, 728);

// Takes the widget's rectangle in viewport coordinates, so the scroll position counts. The test
// isVisible() alone isn't enough, because a widget scrolled out of the viewport still reports
// true; contains() demands the whole rectangle, so a button cut by one pixel row fails.
bool WholeInSight(const QScrollArea* area, const QWidget* widget) {
    const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return widget->isVisible() && area->viewport()->rect().contains(shown);
}

} // namespace

class WifiModesSheetFitTest : public QObject {
    Q_OBJECT

  private slots:
    void theModeSheetFitsALaptop() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath(QStringLiteral("served.bbu"));
        QVERIFY(test::SaveImage(*test::DeviceTestImage(), image));
        // The image must be on disk before its path is handed over. The folder is declared before
        // the simulator and so is destroyed after it, which keeps the served file in place while
        // the process runs.
        test::SimulateProcess simulator(image);
        QVERIFY(simulator.port() != 0);
        test::WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(simulator.port()));
        Find<QPushButton>(&main, "editorButton")->click();
        ParameterEditor& editor = main.editor();
        editor.resize(kLaptopWindow);
        Find<QPushButton>(&editor, "modesButton")->click();
        QCOMPARE(editor.currentSheet()->objectName(), QStringLiteral("modesSheet"));
        // Opening the sheet and resizing leave layout requests in the event queue. Delivering them
        // now settles the geometry and the scroll bars before anything is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Qt enlarges a window whose layout needs more room, so a size other than 1366 x 728 here
        // means the contents don't fit.
        QCOMPARE(editor.size(), kLaptopWindow);

        QWidget* sheet = editor.currentSheet();
        auto* area = sheet->findChild<QScrollArea*>();
        QVERIFY(area);
        // Grabbed ahead of the fit checks, so that a failing run leaves a picture too.
        if (const QString folder = qEnvironmentVariable("KOVL_SCREENSHOT_DIR"); !folder.isEmpty())
            editor.grab().save(folder + QStringLiteral("/wifi-modes-fit.png"));
        // On failure the message gives the height the form needs against the height it gets.
        QVERIFY2(!area->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("form %1 in %2")
                                .arg(area->widget()->minimumSizeHint().height())
                                .arg(area->viewport()->height())));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        for (const char* name : {"bbRegSet", "bbRegWrite"})
            QVERIFY2(WholeInSight(area, Find<QPushButton>(sheet, name)), name);
    }
};

QTEST_MAIN(WifiModesSheetFitTest)
#include "wifi_modes_sheet_fit_test.moc"
