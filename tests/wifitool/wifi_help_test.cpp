// F1 and "Справка" in KOVL_WIFI open its manual at the window in front, through the desktop
// opener's stand-in: the main window, the options, the whole read, monitoring, the board, the
// editor's sheets, load tuning. The manual lies next to the program with every section and
// picture the program points at.

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "device/session_texts.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/opener_recorder.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/display_board.h"
#include "wifitool/help_sections.h"
#include "wifitool/load_tuning_window.h"
#include "wifitool/monitoring_window.h"
#include "wifitool/parameter_editor.h"

using namespace kovl;
using namespace kovl::test;

namespace {

// Walks through the tool's windows, presses F1 or clicks the help button in each, and compares the
// fragment of the URL that reached the opener recorder with the section expected there. A separate
// check reads the manual from the build's binary folder and looks in it for anchors, message texts
// and picture files. The windows that need a device get it from a simulator process serving the
// image saved in initTestCase. The manual is copied into the fixture's folder before the walk,
// because OpenedSection accepts only a destination there.
const QDir kBin(QStringLiteral(KOVL_BIN_DIR));

} // namespace

class WifiHelpTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir scratch_;
    QString imagePath_;

    // The section the stand-in was sent to, in the manual next to `executable`.
    static QString OpenedSection(OpenerRecorder& opener, const WifiFixture& fixture) {
        const QString opened = opener.Opened();
        // The two bracketed results cannot equal a section name, so a failed comparison prints
        // what happened instead: nothing was opened, or some other place was.
        if (opened.isEmpty())
            return QStringLiteral("<nothing opened>");
        const QUrl destination = OpenerRecorder::Destination(opened);
        if (destination.toLocalFile() != QDir(fixture.folder()).filePath(kWifiManual))
            return QStringLiteral("<opened ") + destination.toString() + u'>';
        return destination.fragment();
    }

    static void PressF1(QWidget* widget) {
        // Activation and focus are granted by the window system some time after the request, hence
        // the two waits before the key. A wait that fails returns from this helper only; the
        // caller still goes on to its own comparison.
        widget->activateWindow();
        QTRY_VERIFY(widget->window()->isActiveWindow());
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        QTest::keyClick(widget, Qt::Key_F1);
    }

  private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        // Set before the first fixture or simulator exists, and inherited by child processes
        // started later, so cached files land in the scratch folder and not in the user's own.
        qputenv("XDG_CACHE_HOME", scratch_.filePath(QStringLiteral("cache")).toUtf8());
        imagePath_ = scratch_.filePath(QStringLiteral("tuning.bbu"));
        QVERIFY(SaveImage(*DeviceTestImage(1), imagePath_));
    }

    void theManualLiesNextToTheProgram() {
        QFile manual(kBin.filePath(kWifiManual));
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
        const QString html = QString::fromUtf8(manual.readAll());
        QVERIFY(html.contains(QStringLiteral("id=\"%1\"").arg(kWifiContents)));
        for (const HelpSection& section : WifiHelpSections())
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(Q(section.anchor))),
                     section.anchor.data());
        // What each failure message means: the ones the tool shows most often are there.
        for (const char* message :
             {"Невозможно подключиться к", "Прибор не готов! Повторите действие позже.",
              "Регистратор не прочитан", "Данные в приборе отличаются от записанных",
              "Ошибка при входе служебный режим!", "Выбранный режим не задан",
              device::kLinkLostMessage, device::kLinkLostInServiceModeMessage,
              device::kNotConnectedMessage})
            QVERIFY2(html.contains(QString::fromUtf8(message)), message);
        int pictures = 0;
        for (const QRegularExpressionMatch& match :
             QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).globalMatch(html)) {
            // A source is resolved against the program's folder, so a picture given by a web
            // address fails here as well as one that was not copied.
            QVERIFY2(QFileInfo(kBin.filePath(match.captured(1))).isFile(),
                     qPrintable(match.captured(1)));
            ++pictures;
        }
        // Without a lower bound the loop above would pass on a manual in which the pattern matches
        // nothing.
        QVERIFY(pictures >= 8);
    }

    void f1AndTheButtonOpenTheWindowInFront() {
        SimulateProcess simulator(imagePath_);
        QVERIFY(simulator.port() != 0);
        WifiFixture fixture;
        QVERIFY(
            QFile::copy(kBin.filePath(kWifiManual), QDir(fixture.folder()).filePath(kWifiManual)));
        OpenerRecorder opener(fixture.folder());
        WifiMainWindow& main = fixture.Make();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        Find<QToolButton>(&main, "helpButton")->click();
        // The contents are expected both from the button and from F1 while no device is connected.
        QCOMPARE(OpenedSection(opener, fixture), QString::fromLatin1(kWifiContents));
        PressF1(Find<QPushButton>(&main, "connectButton"));
        QCOMPARE(OpenedSection(opener, fixture), QString::fromLatin1(kWifiContents));

        main.OpenOptions();
        PressF1(Find<QWidget>(&main, "addressEdit"));
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("options"));
        main.CloseOptions();

        QVERIFY(fixture.Connect(simulator.port()));
        PressF1(Find<QPushButton>(&main, "readButton"));
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("reading"));

        main.OpenMonitoring();
        PressF1(&main.monitoring());
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("monitoring"));
        main.monitoring().close();

        main.OpenBoard();
        PressF1(&main.board());
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("board"));
        main.board().close();

        main.OpenEditor();
        ParameterEditor& editor = main.editor();
        Find<QPushButton>(&editor, "modesButton")->click();
        PressF1(Find<QWidget>(&editor, "modeTabs"));
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("editor-modes"));
        // Between these two presses only the active window and the focus change; the button is not
        // clicked. The answer still goes from the sheet's section to the editor's general one, so
        // the focused widget has a say in the choice.
        PressF1(Find<QPushButton>(&editor, "identificationButton"));
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("editor"));
        editor.close();

        main.OpenTuning();
        PressF1(&main.tuning());
        QCOMPARE(OpenedSection(opener, fixture), QStringLiteral("tuning"));
        main.tuning().close();
        // Checked once at the end: a message raised at an earlier step of the walk is still in the
        // list and fails here with its text.
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
    }

    // Without the manual the user is told where it was looked for; nothing is opened.
    void aMissingManualIsSaid() {
        WifiFixture fixture;
        OpenerRecorder opener(fixture.folder());
        WifiMainWindow& main = fixture.Make();
        Find<QToolButton>(&main, "helpButton")->click();
        QCOMPARE(fixture.prompt.messages.size(), 1);
        QVERIFY(fixture.prompt.messages.front().contains(QString::fromLatin1(kWifiManual)));
        // The message alone would not show that the opener was left alone, so the note it would
        // leave is looked for too.
        QVERIFY(!QFile::exists(QDir(fixture.folder()).filePath(QStringLiteral("opened.txt"))));
    }
};

QTEST_MAIN(WifiHelpTest)
#include "wifi_help_test.moc"
