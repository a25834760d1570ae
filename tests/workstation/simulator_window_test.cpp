// The simulator in the workstation's window: the page's tab starts and stops the device, a
// client reads the file the window opened and writes into it, and the page's labels reach our
// test monitor.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include "model/data_file.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "qtui/text_conversion.h"
#include "simulator/qt/simulator_server.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/simulator_qt/support/wire_client.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/dialogs/ptk_board_picture.h"
#include "workstation/dialogs/ptk_setup_dialog.h"
#include "workstation/dialogs/sensor_setup_dialog.h"
#include "workstation/main_window.h"
#include "workstation/pages/simulator_page.h"

using namespace kovl;
using kovl::test::ReadUtf8;
using test::Find;
using test::Wire;
using test::WireOf;

// Drives a real MainWindow from outside: over TCP through a wire client, and through a separate
// monitor process whose log file is polled. Both tests rely on the environment variables and the
// sample file that initTestCase() prepares. The first goes through one long session in a single
// window, so its steps depend on each other's order; the second opens a new window for each
// settings file. Environment variables belong to the whole process, so each test puts back what it
// changes at its end.
class SimulatorWindowTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString samplePath_;
    // The same image that is saved under samplePath_, kept in memory as the expected content of
    // the served pages.
    std::unique_ptr<RecorderImage> sample_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Both folders are moved into the temporary directory before a window exists, so settings
        // and data kept under the XDG paths stay away from the user's own.
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        // Port 0 lets the system pick a free port, so the tests read the real number back from
        // serverPort().
        qputenv("KOVL_SIMULATOR_PORT", "0");
        qputenv("KOVL_SIMULATOR_ADDRESS", "127.0.0.1");
        sample_ = NewSampleImage({3, false});
        samplePath_ = dir_.filePath(QStringLiteral("sample.bbu"));
        QVERIFY(SaveDataFile(ToPath(samplePath_), *sample_));
    }

    void theSimulatorTabServesTheOpenedFileAndReportsToTheMonitor() {
        const QString log = dir_.filePath(QStringLiteral("labels.txt"));
        QProcess sentiv;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        sentiv.setProcessEnvironment(environment);
        sentiv.start(QStringLiteral(KOVL_SENTIV_PATH), {QStringLiteral("--log"), log});
        QVERIFY(sentiv.waitForStarted());
        // The monitor is a separate process and needs time to start; the window must not send
        // labels before it is ready. Either sign will do: its line on standard output or the log
        // file itself.
        QTRY_VERIFY_WITH_TIMEOUT(
            sentiv.readAllStandardOutput().contains("listening") || QFile::exists(log), 5000);
        qputenv("KOVL_MONITOR_WINDOW", "present");
        {
            // Declared before the window, so it is destroyed after it and can answer file dialogs
            // for the window's whole life. The surrounding block ends both before the monitor is
            // killed.
            test::ScriptedPrompt prompt;
            MainWindow window(CommandLine{}, ToPath(dir_.filePath(QStringLiteral("KOVL"))));
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("ПОСтарт")), 5000);
            // The answer has to be in place before the action is triggered, because the file is
            // asked for while trigger() runs.
            prompt.openFiles.push_back(samplePath_);
            Find<QAction>(&window, "GetFromFile")->trigger();
            QVERIFY(window.dataValid());

            auto* pages = Find<QTabWidget>(&window, "PageControl1");
            auto* page = window.findChild<SimulatorPage*>();
            QVERIFY(page);
            const int tab = pages->indexOf(page);
            QCOMPARE(pages->tabText(tab), QStringLiteral("Имитатор прибора"));
            // Opening a file does not start the device; selecting the tab does, and the port is
            // known only after that.
            QVERIFY(!page->server().isListening());
            pages->setCurrentIndex(tab);
            QVERIFY(page->server().isListening());
            const quint16 port = page->server().serverPort();

            test::WireClient client;
            QVERIFY(client.connectTo(port));
            // Page 5 is compared with the sample in memory, so the reply must come from the opened
            // file and not from some default image.
            client.send(Wire(ReadWholeImagePageRequest(5)));
            QCOMPARE(client.receive(static_cast<qsizetype>(kPageReplySize)),
                     WireOf(PageReply(sample_->page(5))));

            // A mode written by a client: in the window's image and in its dump.
            std::vector<std::uint8_t> mode(sample_->page(1).begin(), sample_->page(1).end());
            // XOR with 0x5A flips four bits, so the new byte differs from the old one whatever
            // that was; writing a fixed value could by chance change nothing.
            mode[17] = static_cast<std::uint8_t>(mode[17] ^ 0x5A);
            auto* dump = Find<QTableView>(&window, "sgRAM")->model();
            // Attached before the write, so the count covers the change made by the client and not
            // the earlier loading of the file.
            QSignalSpy repainted(dump, &QAbstractItemModel::dataChanged);
            client.send(Wire(WriteModeOrOptionsRequest(1)) +
                        WireOf(PageWithNameDataBlock(mode, "Иванов")));
            // The answer is awaited before the image and the dump are looked at: the checks below
            // need the write to be in place by the time it arrives.
            QCOMPARE(client.receive(3), QByteArray("\xAA\xBB\xC5", 3));
            QCOMPARE(window.image().bytes[PageOffset(1) + 17], mode[17]);
            QCOMPARE(repainted.count(), 1); // the rows of page 1
            QCOMPARE(repainted.first().at(0).toModelIndex().row(), 34);
            // The dump shows 16 bytes to a row, and the + 1 steps over the leading row and column.
            // Byte 17 of the page falls in column 17 % 16 + 1 = 2. The cell is two upper-case hex
            // digits, so a value of 10 would read 0A.
            const int row = static_cast<int>((PageOffset(1) + 17) / 16) + 1;
            QCOMPARE(dump->index(row, 17 % 16 + 1).data().toString(),
                     QStringLiteral("%1").arg(mode[17], 2, 16, QLatin1Char('0')).toUpper());
            QVERIFY(Find<QCheckBox>(page, "cbImitator")->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("Имитатор True")), 5000);

            // The device works on the mode chosen on "Режимы": status byte 8 is its index.
            const auto statusMode = [&client] {
                client.send(Wire(StatusRequestMonitoring()));
                const QByteArray status = client.receive(static_cast<qsizetype>(kStatusReplySize));
                // A reply too short to hold byte 8 gives -1, which matches no tab index, so the
                // comparison fails instead of reading past the end.
                return status.size() > 8 ? static_cast<int>(status[8]) : -1;
            };
            QCOMPARE(statusMode(), 0);
            // Index 2 must come back as 2 in the next status. Going back to 0 then shows that the
            // device follows every switch and not just the first.
            Find<QTabBar>(&window, "TabControl1")->setCurrentIndex(2);
            QCOMPARE(statusMode(), 2);
            Find<QTabBar>(&window, "TabControl1")->setCurrentIndex(0);
            QCOMPARE(statusMode(), 0);

            // The PTK setup with one board opened and closed.
            page->SetModalRunner([](QDialog& shown) {
                // The runner stands in for the modal loop, so the dialog is worked and closed
                // inside the callback and click() can return. The cast relies on bbPTK opening a
                // SensorSetupDialog.
                auto& setup = static_cast<SensorSetupDialog&>(shown);
                // Set before the click on the picture, since that click opens the board's dialog
                // and would otherwise wait for a user.
                setup.SetModalRunner([](QDialog& board) {
                    board.show();
                    board.reject();
                });
                setup.show();
                QTest::mouseClick(setup.sImage[1], Qt::LeftButton);
                setup.reject();
            });
            Find<QPushButton>(page, "bbPTK")->click();
            // The line end matters: closing the board logs PTK_CLOSE1, which does not end in
            // "PTK_CLOSE\n", so the wait lasts until the setup dialog itself has closed.
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).endsWith(QStringLiteral("PTK_CLOSE\n")), 5000);
            // Labels carry no terminator: the monitor logs them as they arrive, run together.
            const QString labels = ReadUtf8(log).remove(QLatin1Char('\n'));
            QVERIFY(labels.contains(QStringLiteral("PTK_CONFIGPTK_SHOW1PTK_CLOSE1PTK_CLOSE")));
            QVERIFY(labels.contains(QStringLiteral("DatchikInUse1_")));

            pages->setCurrentIndex(0);
            QVERIFY(!page->server().isListening());
            QVERIFY(!Find<QCheckBox>(page, "cbImitator")->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT(ReadUtf8(log).contains(QStringLiteral("Имитатор False")),
                                     5000);
            // Connecting to the port noted earlier shows that the socket is really closed, and not
            // merely that the server object says so.
            QTcpSocket refused;
            refused.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(!refused.waitForConnected(3000));
            QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
            window.close();
        }
        // Cleared only after the window is gone, so the variable holds for the window's whole life
        // and does not reach the next test.
        qunsetenv("KOVL_MONITOR_WINDOW");
        sentiv.kill();
        sentiv.waitForFinished();
    }

    // [Main] SimulatorAddress of KOVL.INI: an address opens the device there, anything else
    // leaves it on this computer and the page says so; closing keeps the key.
    void theSettingsFileNamesTheAddress() {
        // The address set in initTestCase() is taken away so that the settings file decides; it is
        // put back after the last case.
        qunsetenv("KOVL_SIMULATOR_ADDRESS");
        // noted tells whether the page must show a remark. An empty value falls back to this
        // computer like an unusable one, but without the remark.
        const struct {
            const char* value;
            QHostAddress address;
            bool noted;
        } cases[] = {
            {"127.0.0.2", QHostAddress(QStringLiteral("127.0.0.2")), false},
            {"вся сеть", QHostAddress(QHostAddress::LocalHost), true},
            {"", QHostAddress(QHostAddress::LocalHost), false},
        };
        for (const auto& c : cases) {
            // A new folder for each case, so no settings written by the previous window are
            // carried over.
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            const QString ini = folder.filePath(QStringLiteral("KOVL.INI"));
            {
                // The block closes the file, and so flushes it, before the window reads it.
                QFile file(ini);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // Windows-1251, as the program writes the file.
                file.write("[Main]\r\nSimulatorAddress=");
                // The literal in the table is UTF-8, so the one case with Cyrillic text is written
                // as its Windows-1251 bytes; the other values are plain ASCII and the same in both
                // encodings.
                file.write(c.noted ? QByteArray("\xE2\xF1\xFF \xF1\xE5\xF2\xFC")
                                   : QByteArray(c.value));
                file.write("\r\n");
            }
            test::ScriptedPrompt prompt;
            MainWindow window(CommandLine{}, ToPath(folder.filePath(QStringLiteral("KOVL"))));
            window.show();
            auto* pages = Find<QTabWidget>(&window, "PageControl1");
            auto* page = window.findChild<SimulatorPage*>();
            QVERIFY(page);
            pages->setCurrentIndex(pages->indexOf(page));
            QVERIFY(page->server().isListening());
            QCOMPARE(page->server().serverAddress(), c.address);
            auto* note = Find<QLabel>(page, "lAddressSetting");
            // isVisible() is true only when all parents are visible too, so the window must be
            // shown and the simulator's tab current before this check.
            QCOMPARE(note->isVisible(), c.noted);
            if (c.noted)
                QVERIFY(note->text().contains(QString::fromUtf8(c.value)));
            QCOMPARE(Find<QLabel>(page, "lListenAddress")->text(),
                     QStringLiteral("Адрес: %1:%2")
                         .arg(c.address.toString())
                         .arg(page->server().serverPort()));
            window.close();
            // Read after close(), when the window has had its chance to rewrite the settings.
            QFile file(ini);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("SimulatorAddress="));
        }
        qputenv("KOVL_SIMULATOR_ADDRESS", "127.0.0.1");
    }
};

QTEST_MAIN(SimulatorWindowTest)
#include "simulator_window_test.moc"
