// What the window holds while a run of the reading device goes (psi-emu on a pseudo-terminal):
// nothing that opens, saves, combines or prints a reading, and every one of them back after the
// run; and the run's result stays in status panel 1 under the pointer that pressed the button.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "tests/qtui/support/modal_dialogs.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/program_folder.h"
#include "tests/workstation/support/window_on_emulator.h"
#include "workstation/dialogs/operator_dialog.h"
#include "workstation/main_window.h"

using namespace kovl;
using test::Find;

namespace {

QString Panel1(const MainWindow& window) {
    return Find<QLabel>(&window, "StatusPanel1")->text();
}

// The controls that must wait for the run: "Открыть", "Сохранить", "Начало" and the three
// document buttons; each with whether it is enabled now.
QList<bool> Held(const MainWindow& window) {
    QList<bool> enabled;
    for (const char* name : {"GetFromFile", "SaveData", "OpenPrev"})
        enabled << Find<QAction>(&window, name)->isEnabled();
    for (const char* name : {"tbPreview", "tbPrint", "tbSaveHTML"})
        enabled << Find<QToolButton>(&window, name)->isEnabled();
    return enabled;
}

const QList<bool> kAllOn(6, true);
const QList<bool> kAllOff(6, false);

} // namespace

class ReadingDeviceRunControlsTest : public QObject {
    Q_OBJECT

  private:
    test::ProgramFolder folder_;
    QString sample_;

    void Open(MainWindow& window, test::ScriptedPrompt& prompt) {
        test::OpenDataFile(window, prompt, sample_);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Held(window), kAllOn);
    }

  private slots:
    void initTestCase() {
        sample_ = folder_.PrepareWithSample();
        QVERIFY(!sample_.isEmpty());
    }

    // Every page of both runs moves the progress bar; at each the controls are looked at.
    void readAndWriteRunsHoldTheFileAndDocumentControls() {
        test::WindowOnEmulator device(folder_, {sample_.toStdString()});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Open(window, prompt);

        QList<QList<bool>> duringRun;
        auto* progress = Find<QProgressBar>(&window, "ProgressBar");
        connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
            if (value > 0)
                duringRun << Held(window);
        });
        Find<QAction>(&window, "GetFromCopyr")->trigger();
        QCOMPARE(Panel1(window), QStringLiteral("Данные загружены в программу"));
        QCOMPARE(duringRun.size(), static_cast<int>(kPageCount));
        QVERIFY(std::all_of(duringRun.begin(), duringRun.end(),
                            [](const QList<bool>& held) { return held == kAllOff; }));
        QCOMPARE(Held(window), kAllOn);

        duringRun.clear();
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(3);
        auto* program = Find<QCheckBox>(&window, "chbProgram");
        QTest::mouseClick(program, Qt::LeftButton, {}, QPoint(6, program->height() / 2));
        test::WhenModal<OperatorDialog>([](OperatorDialog& ident) {
            ident.eOperator->setText(QStringLiteral("Петров"));
            ident.ePassword->setText(QStringLiteral("*08232*"));
            Find<QPushButton>(&ident, "bOK")->click();
        });
        Find<QPushButton>(&window, "bPkrSave")->click();
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Данные успешно записаны в память!")});
        // Eight pages written, then the same eight read back and compared.
        QCOMPARE(duringRun.size(), 16);
        QVERIFY(std::all_of(duringRun.begin(), duringRun.end(),
                            [](const QList<bool>& held) { return held == kAllOff; }));
        QCOMPARE(Held(window), kAllOn);
        window.close();
    }

    // The pointer stays on "Загрузить": the button enabled again after the run must not put
    // its hint over the result; moving the pointer onto a button shows hints again.
    void theRunsResultStaysUnderThePointer() {
        test::WindowOnEmulator device(folder_, {sample_.toStdString(), "--short-page", "17"});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = Find<QToolBar>(&window, "ToolBar1");
        QWidget* load = bar->widgetForAction(Find<QAction>(&window, "GetFromCopyr"));
        QWidget* open = bar->widgetForAction(Find<QAction>(&window, "GetFromFile"));
        QTest::mouseMove(load);
        QTRY_COMPARE(Panel1(window), QStringLiteral("Загрузить данные из ПСИ"));

        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(prompt.messages.size(), 1); // the run failed at page 17
        QCOMPARE(Panel1(window), QStringLiteral("Данные не загружены в программу"));
        // The failure's box closes over the window, and the window system tells the button
        // under the pointer that the pointer entered it again.
        const QPointF inside(load->width() / 2.0, load->height() / 2.0);
        QEnterEvent enter(inside, inside, load->mapToGlobal(inside));
        QApplication::sendEvent(load, &enter);
        QCoreApplication::processEvents();
        QCOMPARE(Panel1(window), QStringLiteral("Данные не загружены в программу"));

        QTest::mouseMove(open);
        QTRY_COMPARE(Panel1(window), QStringLiteral("Открыть файл данных регистратора"));
        QTest::mouseMove(load);
        QTRY_COMPARE(Panel1(window), QStringLiteral("Загрузить данные из ПСИ"));
        window.close();
    }
};

QTEST_MAIN(ReadingDeviceRunControlsTest)
#include "reading_device_run_controls_test.moc"
