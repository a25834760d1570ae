// The test monitor client against the real sentiv monitor on loopback.

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "protocol/qt/monitor_window_lookup.h"
#include "protocol/qt/test_monitor_client.h"
#include "tests/qtui/support/file_contents.h"

using kovl::test::ReadUtf8;

// Each test that needs a peer starts its own sentiv process and judges what was sent by the log
// that process writes. Tests wait for the log with QTRY_COMPARE, as labels reach it through a
// socket and another process.
class TestMonitorTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(dir_.isValid());
        logPath_ = dir_.filePath(QStringLiteral("labels.log"));
        // The directory outlives the single test, so without this the labels of the previous test
        // would still be in the log and the exact comparisons would fail.
        QFile::remove(logPath_);
    }

    // Runs after a failed test too, so no monitor is left holding the port that the next one must
    // listen on. Tests that started none leave monitor_ empty.
    void cleanup() {
        if (monitor_) {
            monitor_->kill();
            monitor_->waitForFinished(3000);
            monitor_.reset();
        }
    }

    void startLabelComesFirstThenTheLabels() {
        StartMonitor();
        kovl::TestMonitorClient client(QStringLiteral("ПОСтарт"), [] { return true; });

        // The first label only opens the connection; it is dropped, not queued.
        client.Send(QStringLiteral("Page0"));
        QVERIFY(client.IsOpen());
        QTRY_COMPARE(ReadUtf8(logPath_), QStringLiteral("ПОСтарт\n"));
        QVERIFY(client.IsConnected());

        client.Send(QStringLiteral("OpenFile"));
        QTRY_COMPARE(ReadUtf8(logPath_), QStringLiteral("ПОСтарт\nOpenFile\n"));
    }

    void noMonitorWindowClosesTheConnectionAndSendsNothing() {
        StartMonitor();
        bool windowShown = true;
        // The flag is captured by reference, so the test can make the window vanish and return
        // while the client lives.
        kovl::TestMonitorClient client(QStringLiteral("ПОСтарт"), [&] { return windowShown; });
        client.Send(QStringLiteral("Page0"));
        QTRY_COMPARE(ReadUtf8(logPath_), QStringLiteral("ПОСтарт\n"));

        windowShown = false;
        client.Send(QStringLiteral("OpenFile"));
        QVERIFY(!client.IsOpen());
        // Had "OpenFile" gone out, it would arrive before the second start label.
        windowShown = true;
        client.Send(QStringLiteral("Reopen")); // reconnects, dropped
        QTRY_COMPARE(ReadUtf8(logPath_), QStringLiteral("ПОСтарт\nПОСтарт\n"));
    }

    void absentOverrideWinsOverEverything() {
        qputenv("KOVL_MONITOR_WINDOW", "absent");
        QVERIFY(!kovl::MonitorWindowExists());
        qputenv("KOVL_MONITOR_WINDOW", "present");
        QVERIFY(kovl::MonitorWindowExists());
        qunsetenv("KOVL_MONITOR_WINDOW");

        kovl::TestMonitorClient client(QStringLiteral("ПОСтарт"));
        // Set after the client is built: the window must be looked up when a label is sent, not
        // once in the constructor.
        qputenv("KOVL_MONITOR_WINDOW", "absent");
        client.Send(QStringLiteral("OpenFile"));
        qunsetenv("KOVL_MONITOR_WINDOW");
        QVERIFY(!client.IsOpen());
    }

    void withoutListenerSendNeitherBlocksNorFails() {
        kovl::TestMonitorClient client(QStringLiteral("ПОСтарт"), [] { return true; });
        client.Send(QStringLiteral("OpenFile"));
        // Open covers an attempt still under way; IsConnected is true only once the peer has
        // accepted.
        QVERIFY(client.IsOpen()); // connecting in the background
        // Refused on loopback: the socket falls back to closed and the next label retries.
        QTRY_VERIFY(!client.IsOpen());
        client.Send(QStringLiteral("OpenFile"));
        QVERIFY(client.IsOpen());
        QVERIFY(!client.IsConnected());
    }

    // Runs only on an X server (e.g. under xvfb-run with QT_QPA_PLATFORM=xcb).
    void monitorWindowIsFoundOnX11() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("not running on X11");
        // With the override gone, the lookup has to search the display itself.
        qunsetenv("KOVL_MONITOR_WINDOW");
        QVERIFY(!kovl::MonitorWindowExists());
        StartMonitor(QStringLiteral("xcb"));
        QTRY_VERIFY(kovl::MonitorWindowExists());
        monitor_->kill();
        monitor_->waitForFinished(3000);
        QTRY_VERIFY(!kovl::MonitorWindowExists());
    }

  private:
    void StartMonitor(const QString& platform = QStringLiteral("offscreen")) {
        monitor_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        monitor_->setProcessEnvironment(env);
        // Errors go straight to the test's own output, while standard output stays readable for
        // the wait below.
        monitor_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        monitor_->start(QStringLiteral(KOVL_SENTIV_PATH), {QStringLiteral("--log"), logPath_});
        QVERIFY2(monitor_->waitForStarted(5000), qPrintable(monitor_->errorString()));
        // sentiv says so once it listens; before that a connection would be refused.
        QByteArray output;
        // Each try appends what has newly arrived, so the word is found even when it comes in two
        // pieces. The wait also ends when the process exits, instead of running to its timeout;
        // the check after it tells the two outcomes apart.
        QTRY_VERIFY2((output += monitor_->readAllStandardOutput()).contains("listening") ||
                         monitor_->state() != QProcess::Running,
                     "sentiv did not start listening");
        QVERIFY2(monitor_->state() == QProcess::Running, "sentiv could not listen on 33568");
    }

    QTemporaryDir dir_;
    QString logPath_;
    std::unique_ptr<QProcess> monitor_;
};

QTEST_MAIN(TestMonitorTest)
#include "test_monitor_test.moc"
