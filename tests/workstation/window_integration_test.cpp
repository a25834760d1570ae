// The workstation window end to end: labels reaching our monitor, documents from the toolbar,
// service access, the shortcuts and the hidden key sequence.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/documents_test_main.h"
#include "tests/workstation/support/program_folder.h"
#include "workstation/command_line.h"
#include "workstation/dialogs/installer_dialog.h"
#include "workstation/dialogs/operator_dialog.h"
#include "workstation/main_window.h"

using namespace kovl;

namespace {

using kovl::test::ReadUtf8;
using test::Find;

} // namespace

// Every test makes its own prompt and window on the stack, the prompt first so that the window is
// destroyed before it; only the folder and the sample file are shared. Tests drive the real
// widgets by object name and judge the result by the prompt's records, the files written or, for
// the labels, the log of a separate monitor process.
class WindowIntegrationTest : public QObject {
    Q_OBJECT

  private:
    test::ProgramFolder folder_;
    QString sample_;

  private slots:
    void initTestCase() {
        sample_ = folder_.PrepareWithSample();
        // PrepareWithSample() returns an empty path on failure, and a failed initTestCase() makes
        // Qt Test skip the tests that need the sample.
        QVERIFY(!sample_.isEmpty());
    }

    void labelsReachTheMonitor() {
        const QString log = folder_.FilePath(QStringLiteral("labels.txt"));
        QProcess sentiv;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set only in the child's environment, so the monitor opens no window on the desktop and
        // the platform of this process stays as it was.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        sentiv.setProcessEnvironment(environment);
        sentiv.start(QStringLiteral(KOVL_SENTIV_PATH), {QStringLiteral("--log"), log});
        QVERIFY(sentiv.waitForStarted());
        // The monitor has to be up before the window greets it. Either sign will do: its word on
        // standard output or the log file already existing.
        QTRY_VERIFY_WITH_TIMEOUT(
            sentiv.readAllStandardOutput().contains("listening") || QFile::exists(log), 5000);

        // The variable holds for the whole process, so it is set just before the window is made
        // and removed after it, leaving the other tests without a monitor.
        qputenv("KOVL_MONITOR_WINDOW", "present");
        {
            // The inner block ends the window and its prompt while the monitor is still running.
            test::ScriptedPrompt prompt;
            MainWindow window(CommandLine{}, folder_.Executable());
            window.show(); // "ПОСтарт": opens the connection, which then greets with it
            // The label crosses to another process and then to a file, so the log is polled for up
            // to 5 seconds. Each label is awaited before the next action, which ties it to the
            // step that caused it.
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("ПОСтарт")), 5000);
            test::OpenDataFile(window, prompt, sample_);
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("OpenFile")), 5000);
            Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(2);
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("Page2")), 5000);
            prompt.texts.push_back(std::nullopt); // the row-limit dialog cancelled
            Find<QToolButton>(&window, "tbPreview")->click();
            // The label is expected even though the row-limit dialog was cancelled.
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("OPER_SAVE")), 5000);
            window.close();
        }
        qunsetenv("KOVL_MONITOR_WINDOW");
        sentiv.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while its child
        // still runs.
        sentiv.waitForFinished();
    }

    void previewButtonWritesProtocolTwo() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        test::OpenDataFile(window, prompt, sample_);
        const QString temporary = QDir(QDir::tempPath()).filePath(QStringLiteral("$temp$.html"));
        // Removes what an earlier test may have left, so the file opened below can only come from
        // this click.
        QFile::remove(temporary);
        prompt.texts.push_back(QStringLiteral("3"));
        Find<QToolButton>(&window, "tbPreview")->click();
        // value(0) gives an empty string when nothing was asked, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(prompt.textCaptions.value(0), QStringLiteral("ПРОТОКОЛ №2"));
        QFile file(temporary);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The document is in windows-1251, so the checks work on raw bytes and not on decoded
        // text.
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("<!DOCTYPE HTML PUBLIC"));
        QVERIFY(bytes.contains("charset=windows-1251"));
        // The digit 2 is written as \x32 because a hex escape takes in every hex digit that
        // follows: a plain 2 after \xB9 would become part of that escape.
        QVERIFY(bytes.contains("\xCF\xD0\xCE\xD2\xCE\xCA\xCE\xCB \xB9\x32")); // "ПРОТОКОЛ №2"
        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.messages.join(u'\n')));
        window.close();
    }

    void accessPanelRevealsTheServiceGroups() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        auto* groups = Find<QGroupBox>(&window, "gbThresholds");
        auto* field = Find<QLineEdit>(&window, "PassEdit");
        // isHidden() tells whether the group itself is hidden; isVisible() would also be false
        // merely because a parent is not showing.
        QVERIFY(groups->isHidden());
        field->setText(QStringLiteral("неверно"));
        QTest::keyClick(field, Qt::Key_Return);
        // A wrong code changes nothing and says nothing: the groups stay hidden and no message
        // appears.
        QVERIFY(groups->isHidden());
        QVERIFY(prompt.messages.isEmpty());
        field->setText(QStringLiteral("*cyfdwf*")); // the default code, known to the operator
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!groups->isHidden());
        // Once the code is accepted, the panel that asked for it goes away.
        QVERIFY(Find<QWidget>(&window, "ServiceAccessPanel")->isHidden());
        window.close();
    }

    void shortcutsOfTheWindow() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        // Key shortcuts need a window that is really on screen, so the test waits for it before
        // sending any.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The dialog exists as a hidden child from the window's construction, so it can be found
        // before the shortcut shows it.
        auto* installer = window.findChild<InstallerDialog*>();
        QVERIFY(installer);
        QVERIFY(!installer->isVisible());
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(installer->isVisible());
        Find<QPushButton>(installer, "sBitBtn2")->click(); // "Отмена"
        QVERIFY(!installer->isVisible());

        // Ctrl+Alt+Space confirms the identification dialog with the default operator.
        auto* ident = window.findChild<OperatorDialog*>();
        QVERIFY(ident);
        // The first press goes to the main window while the dialog is hidden, and must not confirm
        // anything.
        QTest::keyClick(&window, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(ident->operatorName().isEmpty()); // not showing: nothing happens
        ident->Prepare(QStringLiteral("08232"), QString());
        // show() returns at once, unlike exec(), so the test can go on to press the keys and read
        // result() afterwards.
        ident->show();
        QVERIFY(QTest::qWaitForWindowExposed(ident));
        QTest::keyClick(ident, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(ident->result(), int(QDialog::Accepted));
        QCOMPARE(ident->operatorName(), QStringLiteral("Мастер"));
        QVERIFY(ident->serviceAccess());
        window.close();
    }

    void hiddenSequenceShowsItsMessage() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* target = Find<QTabWidget>(&window, "PageControl1");
        target->setFocus();
        // Eighteen of the nineteen keys, with Shift counted as a key press of its own. The last
        // one is held back to show that the message needs the full sequence.
        const Qt::Key keys[] = {Qt::Key_Z,     Qt::Key_K, Qt::Key_O, Qt::Key_V, Qt::Key_L,
                                Qt::Key_Shift, Qt::Key_S, Qt::Key_E, Qt::Key_R, Qt::Key_V,
                                Qt::Key_I,     Qt::Key_C, Qt::Key_E, Qt::Key_M, Qt::Key_A,
                                Qt::Key_S,     Qt::Key_T, Qt::Key_E};
        for (const Qt::Key key : keys)
            QTest::keyClick(target, key);
        QVERIFY(prompt.messages.isEmpty()); // one key short
        // The nineteenth key completes the sequence, and the message must appear exactly once.
        QTest::keyClick(target, Qt::Key_R);
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Взаимно! :)")});
        window.close();
    }
};

int main(int argc, char** argv) {
    // No locale is named, so these tests run under the one the environment gives.
    return kovl::test::RunDocumentsTest<WindowIntegrationTest>(argc, argv);
}

#include "window_integration_test.moc"
