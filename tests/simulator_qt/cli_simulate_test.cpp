// kovl-cli simulate as a program: the contract its peers' wire tests rely on.

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

#include "model/data_file.h"
#include "model/normalisation_block.h"
#include "protocol/crc8.h"
#include "protocol/request_frames.h"
#include "simulator/device_simulator.h"
#include "tests/simulator_qt/support/wire_client.h"
#include "tools/sample/sample_generator.h"

using kovl::test::Wire;
using kovl::test::WireClient;
using kovl::test::WireOf;

namespace {

// Runs the kovl-cli executable as a child process and checks what another program sees of it: the
// line it prints, the bytes it sends over TCP and its exit code. Tests that need a live server
// call Start, which reads the port from the first output line, talk to it through a WireClient and
// end it with a signal. Tests of starts that must fail call RunToEnd, which waits for the process
// to exit by itself. The sample files and the image behind them are made once and shared, so tests
// must leave them unchanged.
constexpr int kStopWithinMs = 5000;

// The process sits behind a pointer because a QProcess can be neither copied nor moved, while
// Start returns this struct by value. Destroying it kills a process that still runs, so a test
// that fails early leaves no server behind.
struct Simulate {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    // Stays 0 when the process did not start or its first line did not match, which is how Start
    // reports failure.
    quint16 port = 0;
    QString listeningLine;
};

} // namespace

class CliSimulateTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this once, before the first test. If a check fails here, the tests are not run.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        image_ = kovl::NewSampleImage({1, false});
        samplePath_ = dir_.filePath(QStringLiteral("sample.bbu"));
        QVERIFY(kovl::SaveDataFile(samplePath_.toStdString(), *image_).ok());
        auto other = std::make_unique<kovl::RecorderImage>(*image_);
        // Only this byte differs from the good image, so the exit code 3 expected for this file
        // comes from the version alone.
        other->bytes[kovl::kDataVersionOffset] = 3;
        wrongVersionPath_ = dir_.filePath(QStringLiteral("version.bbu"));
        QVERIFY(kovl::SaveDataFile(wrongVersionPath_.toStdString(), *other).ok());
    }

    void servesTheImageFileByteForByteAndStopsOnSigint() {
        Simulate sim = Start({"--port", "0"});
        QVERIFY(sim.port != 0);
        QCOMPARE(sim.listeningLine, QStringLiteral("listening on 127.0.0.1:%1").arg(sim.port));
        QFile file(samplePath_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        WireClient client;
        QVERIFY(client.connectTo(sim.port));
        // Pages 0 and 745 are the two ends of the range, since 746 below gets no reply. Page 745
        // starts at byte 745 * 528 = 393360 of the file.
        for (const int page : {0, 1, 6, 7, 22, 300, 745}) {
            client.send(Wire(kovl::ReadWholeImagePageRequest(static_cast<std::uint16_t>(page))));
            // A page reply is the 528 bytes of the page and one CRC byte over them, 529 in all.
            const QByteArray reply = client.receive(529);
            QCOMPARE(reply.left(528), bytes.mid(page * 528, 528));
            QCOMPARE(static_cast<std::uint8_t>(reply[528]),
                     kovl::Crc8(reinterpret_cast<const std::uint8_t*>(reply.constData()), 528));
        }
        // Not answered: the acknowledgement of the write below is the next reply.
        client.send(OneReceiveBuffer(Wire(kovl::ReadWholeImagePageRequest(746))));

        // Written in memory, served back, the file left as it was.
        std::vector<std::uint8_t> page(kovl::kPageSize, 0x6B);
        // TCP may deliver the request and its data as one read event or as two; the
        // acknowledgement must be the same three bytes either way.
        client.send(Wire(kovl::WritePageRequest(30)));
        client.send(WireOf(kovl::PageDataBlock(page)));
        QCOMPARE(client.receive(3), QByteArray("\xAA\xBB\xC5", 3));
        client.send(Wire(kovl::ReadWholeImagePageRequest(30)));
        QCOMPARE(client.receive(529).left(528), QByteArray(528, 0x6B));
        // The file is opened afresh while the server still runs and compared with the bytes read
        // before the write.
        QFile again(samplePath_);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), bytes);

        StopsWithExitZero(sim, SIGINT);
    }

    void stopsOnSigterm() {
        Simulate sim = Start({"--port", "0", "--run"});
        QVERIFY(sim.port != 0);
        StopsWithExitZero(sim, SIGTERM);
    }

    void aRequestFollowedByJunkIsAnsweredOnce() {
        Simulate sim = Start({"--port", "0"});
        WireClient client;
        QVERIFY(client.connectTo(sim.port));
        // Two valid requests and then junk in one read event: only the first may be answered.
        QByteArray event = Wire(kovl::ReadWholeImagePageRequest(2));
        event += Wire(kovl::ReadWholeImagePageRequest(3));
        event += QByteArray(100, '\x33');
        client.send(OneReceiveBuffer(event));
        QCOMPARE(client.receive(529).left(528), PageBytes(2));
        // Page 3 was not served: the next reply is that of the next request.
        client.send(Wire(kovl::ReadWholeImagePageRequest(4)));
        QCOMPARE(client.receive(529).left(528), PageBytes(4));
        client.send(Wire(kovl::ReadWholeImagePageRequest(3)));
        QCOMPARE(client.receive(529).left(528), PageBytes(3));
        StopsWithExitZero(sim, SIGINT);
    }

    void listensWhereBindSays() {
        Simulate sim = Start({"--port", "0", "--bind", "127.0.0.2"});
        QVERIFY(sim.port != 0);
        QCOMPARE(sim.listeningLine, QStringLiteral("listening on 127.0.0.2:%1").arg(sim.port));
        QTcpSocket there;
        there.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), sim.port);
        QVERIFY(there.waitForConnected(5000));
        QTcpSocket elsewhere; // the default address is not served
        elsewhere.connectToHost(QHostAddress::LocalHost, sim.port);
        // A failed wait could also be a timeout, so the error is checked too: the connection must
        // be refused outright.
        QVERIFY(!elsewhere.waitForConnected(5000));
        QCOMPARE(elsewhere.error(), QAbstractSocket::ConnectionRefusedError);
        StopsWithExitZero(sim, SIGINT);

        Simulate named = Start({"--port", "0", "--bind", "localhost"});
        QCOMPARE(named.listeningLine, QStringLiteral("listening on 127.0.0.1:%1").arg(named.port));
        StopsWithExitZero(named, SIGINT);
    }

    void modeAndRunShapeTheStatus() {
        // Uses a connection of its own for one request. When it cannot connect it returns an empty
        // array, which the size check in the caller then reports.
        const auto status = [](Simulate& sim) {
            WireClient client;
            if (!client.connectTo(sim.port))
                return QByteArray();
            client.send(Wire(kovl::StatusRequestMonitoring()));
            return client.receive(64);
        };
        Simulate idle = Start({"--port", "0"});
        const QByteArray idleStatus = status(idle);
        QCOMPARE(idleStatus.size(), 64);
        QCOMPARE(idleStatus[8], '\0'); // mode 1 by default
        // Bytes 9 to 16 hold four 16-bit track bar positions, all zero as long as the simulation
        // has not been started.
        QCOMPARE(idleStatus.mid(9, 8), QByteArray(8, '\0'));
        StopsWithExitZero(idle, SIGINT);

        Simulate running = Start({"--port", "0", "--mode", "3", "--run"});
        const QByteArray runningStatus = status(running);
        QCOMPARE(runningStatus.size(), 64);
        // The status counts modes from 0, the command line from 1, so --mode 3 is sent as 2.
        QCOMPARE(runningStatus[8], '\2');
        // Prepared: every track bar on its zero point of mode 3.
        const auto block = kovl::DecodeNormalisationBlock(image_->page(kovl::kNormalisationPage));
        for (int k = 0; k < 4; ++k) {
            // Low byte first: 0x28 then 0x23 gives 0x2328 = 9000. The inner casts matter because
            // char may be signed, and a byte of 0x80 or more would then fill the upper bits with
            // ones.
            const auto adc = static_cast<std::uint16_t>(
                static_cast<std::uint8_t>(runningStatus[9 + 2 * k]) |
                (static_cast<std::uint8_t>(runningStatus[10 + 2 * k]) << 8));
            QCOMPARE(adc, static_cast<std::uint16_t>(block[2][static_cast<std::size_t>(k)].zero));
        }
        StopsWithExitZero(running, SIGINT);
    }

    void aPortInUseIsExitFour() {
        QTcpServer occupant;
        // Port 0 lets the system pick a free port, which stays taken until the occupant goes out
        // of scope.
        QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
        const auto result = RunToEnd({"--port", QString::number(occupant.serverPort())});
        QCOMPARE(result.exitCode, 4);
        QVERIFY(result.err.contains(QString::number(occupant.serverPort())));
        QVERIFY(!result.out.contains(QStringLiteral("listening")));
    }

    void imageErrorsKeepTheirExitCodes() {
        const auto missing = RunToEnd({"--port", "0"}, dir_.filePath(QStringLiteral("none.bbu")));
        QCOMPARE(missing.exitCode, 4);
        QVERIFY(!missing.err.isEmpty());
        const auto version = RunToEnd({"--port", "0"}, wrongVersionPath_);
        QCOMPARE(version.exitCode, 3);
        QVERIFY(!version.err.isEmpty());
    }

    void badArgumentsAreUsageErrors() {
        QCOMPARE(RunToEnd({"--port", "0", "--bind", "not-an-address"}).exitCode, 2);
        QCOMPARE(RunToEnd({"--port", "0", "--mode", "5"}).exitCode, 2);
        // 70000 is above 65535, the highest TCP port.
        QCOMPARE(RunToEnd({"--port", "70000"}).exitCode, 2);
    }

  private:
    // An event of exactly the device's receive buffer. The simulator takes at most that much per
    // read event, and loopback delivers one send whole, so whatever is sent next starts an
    // event of its own and its reply is the next one unless this event was answered too.
    static QByteArray OneReceiveBuffer(QByteArray event) {
        // An event longer than the buffer would be cut here, so callers must pass shorter ones.
        event.resize(static_cast<qsizetype>(kovl::kReceiveBufferSize), '\0');
        return event;
    }

    struct Finished {
        // Remains -1 when the process had to be killed, which matches none of the exit codes the
        // tests expect.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Reads the image in memory, not the server's copy, so it gives the page as it was before any
    // write over the wire.
    QByteArray PageBytes(int page) const {
        return QByteArray(
            reinterpret_cast<const char*>(image_->page(static_cast<std::size_t>(page)).data()),
            528);
    }

    // Returns a value, so it cannot use QVERIFY, which leaves the function with a bare return.
    // Each failure returns early with port 0 instead.
    Simulate Start(const QStringList& options) {
        Simulate sim;
        sim.process->start(QStringLiteral(KOVL_CLI_PATH),
                           QStringList{"simulate", "--image", samplePath_} + options);
        if (!sim.process->waitForStarted(5000))
            return sim;
        // Waits for a whole line, since output may arrive in parts. qWaitFor keeps the event loop
        // running meanwhile.
        if (!QTest::qWaitFor([&] { return sim.process->canReadLine(); }, 5000))
            return sim;
        sim.listeningLine = QString::fromUtf8(sim.process->readLine()).trimmed();
        // The port is whatever follows the last colon; with --port 0 this line is the only place
        // where a test learns it.
        const auto match = QRegularExpression(QStringLiteral("^listening on [^ ]+:(\\d+)$"))
                               .match(sim.listeningLine);
        if (match.hasMatch())
            sim.port = static_cast<quint16>(match.captured(1).toUInt());
        return sim;
    }

    void StopsWithExitZero(Simulate& sim, int signal) {
        QElapsedTimer stopping;
        stopping.start();
        ::kill(static_cast<pid_t>(sim.process->processId()), signal);
        QVERIFY(sim.process->waitForFinished(kStopWithinMs));
        QVERIFY(stopping.elapsed() < kStopWithinMs);
        // A process that dies of an unhandled signal is reported as CrashExit, so this shows that
        // the program caught the signal and left by itself.
        QCOMPARE(sim.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.process->exitCode(), 0);
    }

    Finished RunToEnd(const QStringList& options, const QString& image = {}) {
        QProcess process;
        process.start(QStringLiteral(KOVL_CLI_PATH),
                      QStringList{"simulate", "--image", image.isEmpty() ? samplePath_ : image} +
                          options);
        Finished finished;
        if (!process.waitForFinished(kStopWithinMs)) {
            process.kill();
            // Waits for the killed process to end before the QProcess is destroyed.
            process.waitForFinished();
            return finished;
        }
        finished.exitCode = process.exitCode();
        finished.out = QString::fromUtf8(process.readAllStandardOutput());
        finished.err = QString::fromUtf8(process.readAllStandardError());
        return finished;
    }

    // Removes the folder and the files in it when the test object is destroyed.
    QTemporaryDir dir_;
    QString samplePath_;
    QString wrongVersionPath_;
    std::unique_ptr<kovl::RecorderImage> image_;
};

QTEST_GUILESS_MAIN(CliSimulateTest)
#include "cli_simulate_test.moc"
