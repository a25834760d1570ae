// kovl-cli wifi-read and wifi-status as programs: against kovl-cli simulate the file is the
// served image; against a peer of our own that drops, garbles, cuts, delays and closes, the
// repeats stay bounded, failures exit 5 with a message and leave no file behind.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <memory>

#include "model/data_file.h"
#include "protocol/crc8.h"
#include "protocol/page_exchanges.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/replies.h"
#include "tests/qtui/support/cli_run.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tools/sample/sample_generator.h"

using kovl::test::CliRun;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Reaction;
using kovl::test::RunCli;
using kovl::test::SimulateProcess;

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so tests that need the
// file compare its size or its content with something that is not empty.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the bytes, so the result stays valid without the image.
QByteArray ImageBytes(const kovl::RecorderImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.bytes.data()),
                      static_cast<qsizetype>(image.bytes.size()));
}

// Every page the simulator now serves, read with bare page reads (no readiness, which would
// stamp the date of reading again).
QByteArray ServedImage(quint16 port) {
    // Any failure, in connecting or on a single page, gives an empty result. That cannot equal a
    // complete image, so a broken transfer fails the caller's comparison instead of passing with
    // part of the pages.
    kovl::TcpLink link;
    if (!link.Connect(QStringLiteral("127.0.0.1"), port, kovl::Milliseconds{5000}))
        return {};
    QByteArray bytes;
    for (std::size_t page = 0; page < kovl::kPageCount; ++page) {
        auto read = kovl::ReadImagePage(link, page);
        if (!read)
            return {};
        bytes.append(reinterpret_cast<const char*>(read.value().data()),
                     static_cast<qsizetype>(read.value().size()));
    }
    return bytes;
}

// With the default of -1 the option is left out and the program's own number of repeats applies,
// while 0 is passed on and asks for none.
QStringList ReadArguments(quint16 port, const QString& output, int retries = -1) {
    QStringList arguments = {QStringLiteral("wifi-read"),
                             QStringLiteral("--host"),
                             QStringLiteral("127.0.0.1"),
                             QStringLiteral("--port"),
                             QString::number(port),
                             QStringLiteral("-o"),
                             output};
    if (retries >= 0)
        arguments << QStringLiteral("--retries") << QString::number(retries);
    return arguments;
}

// Files in the folder besides `keep`: temporaries of an atomic write would show here.
QStringList OtherFiles(const QString& folder, const QStringList& keep) {
    // Hidden and system files are listed too, because a temporary file may well have a name that
    // starts with a dot.
    QStringList others;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!keep.contains(name))
            others << name;
    return others;
}

// All three fields are needed: readiness is also a read and differs only in its subcode.
bool IsPageRead(const kovl::ParsedRequest& request, std::uint16_t page) {
    return request.function == kovl::kFunctionRead && request.subCode == kovl::kReadPage &&
           request.page == page;
}

} // namespace

// The tests share the sample image unchanged and make their own peers. Those that check for
// leftover files use a folder of their own, because dir_ collects the output of the others.
class WifiCliTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The same image is kept in memory for the peers and for comparisons, and saved as a file
        // for the simulator, which is another program.
        image_ = kovl::NewSampleImage({3, false});
        imagePath_ = dir_.filePath(QStringLiteral("served.bbu"));
        QVERIFY(kovl::SaveDataFile(imagePath_.toStdString(), *image_).ok());
    }

    void readsTheServedImageByteForByte() {
        SimulateProcess simulator(imagePath_);
        QVERIFY(simulator.port() != 0);
        const QString output = dir_.filePath(QStringLiteral("read.bbu"));
        const CliRun run = RunCli(ReadArguments(simulator.port(), output));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QByteArray read = FileBytes(output);
        QCOMPARE(read.size(), static_cast<qsizetype>(kovl::kImageSize));
        // Fetched after the program's run, because its readiness request makes the simulator
        // change the date in the image; fetched earlier, the two would differ in those bytes.
        QCOMPARE(read, ServedImage(simulator.port()));
        // The simulator stamped the date of reading at readiness; the rest is the file it serves.
        const QByteArray served = FileBytes(imagePath_);
        // The stamp is the first five bytes of the service page. Everything before it and
        // everything from stamp + 5 on must equal the file on disk.
        const qsizetype stamp = static_cast<qsizetype>(kovl::kServicePage * kovl::kPageSize);
        QCOMPARE(read.left(stamp), served.left(stamp));
        QCOMPARE(read.mid(stamp + 5), served.mid(stamp + 5));
    }

    void pausesAfterReadinessThenReadsEveryPageOnce() {
        FaultPeer peer(*image_);
        const QString output = dir_.filePath(QStringLiteral("plain.bbu"));
        const CliRun run = RunCli(ReadArguments(peer.port(), output));
        QCOMPARE(run.exitCode, 0);
        // This peer does not stamp a date, so the whole file can be compared, unlike the
        // simulator's.
        QCOMPARE(FileBytes(output), ImageBytes(*image_));
        const auto& requests = peer.requests();
        // One readiness request plus one for each page. The check comes before the indexing below,
        // which relies on that number.
        QCOMPARE(requests.size(), kovl::kPageCount + 1);
        QCOMPARE(requests[0].subCode, kovl::kReadReadiness);
        for (std::size_t page = 0; page < kovl::kPageCount; ++page) {
            // Readiness takes index 0, so page n is request n + 1; this checks the order as well
            // as the pages.
            QVERIFY(IsPageRead(requests[page + 1], static_cast<std::uint16_t>(page)));
            // 529 is the page's 528 bytes and one CRC byte, the layout the late reply in the next
            // test is built with.
            QCOMPARE(requests[page + 1].length(), 529);
        }
        // Measures the time between the readiness request and the first page read. The limit of 45
        // makes sure that the pause is really kept and not only that the requests come in order.
        QVERIFY(peer.requestTimes()[1] - peer.requestTimes()[0] >= 45);
    }

    void recoversFromFaultsThatPassAndIgnoresALateReply() {
        FaultPeer peer(*image_);
        // A reply of the wrong content that comes after its time-out must never be taken for
        // the reply to the repeat.
        QByteArray marker(529, static_cast<char>(0xEE));
        // The marker gets a correct CRC, so the checksum would accept it and only its late arrival
        // can keep it out of the file.
        marker[528] = static_cast<char>(
            kovl::Crc8(reinterpret_cast<const std::uint8_t*>(marker.constData()), kovl::kPageSize));
        peer.plan = [marker](const kovl::ParsedRequest& request, int earlier) {
            // Only the first request for a page is spoiled. The repeat is answered normally, so a
            // single repeat is enough to recover.
            if (request.function != kovl::kFunctionRead || request.subCode != kovl::kReadPage ||
                earlier > 0)
                return Reaction{};
            // Pages 30 and 31 are neighbours and both late, so a reply left over from one could
            // also be taken for the other. The delays differ so that the marker arrives at
            // different points of the repeat.
            switch (request.page) {
            case 3:
                return Reaction{Fault::Garble};
            case 9:
                return Reaction{Fault::Drop};
            case 20:
                return Reaction{Fault::Cut, 0, 300};
            case 30:
                return Reaction{Fault::Late, 1400, 0, marker};
            case 31:
                return Reaction{Fault::Late, 1050, 0, marker};
            default:
                return Reaction{};
            }
        };
        const QString output = dir_.filePath(QStringLiteral("recovered.bbu"));
        // One repeat allows two requests per page. A late marker counted as a failed repeat would
        // therefore end the run with an error.
        const CliRun run = RunCli(ReadArguments(peer.port(), output, 1));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(FileBytes(output), ImageBytes(*image_));
        // Exactly two requests each: the repeat took place, and it was not needed a second time.
        for (const int page : {3, 9, 20, 30, 31})
            QCOMPARE(peer.RequestsOf(kovl::kFunctionRead, kovl::kReadPage,
                                     static_cast<std::uint16_t>(page)),
                     2);
        // Page 4 follows a page that was repeated and must itself be asked for only once.
        QCOMPARE(peer.RequestsOf(kovl::kFunctionRead, kovl::kReadPage, 4), 1);
    }

    // A row with n repeats expects n + 1 requests, so these give 3, 6, 2 and 1; the last shows
    // that 0 really turns repeats off.
    void aPageThatKeepsFailingEndsTheReadAfterItsRepeats_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("retries");
        QTest::newRow("dropped") << static_cast<int>(Fault::Drop) << 2;
        QTest::newRow("garbled") << static_cast<int>(Fault::Garble) << 5;
        QTest::newRow("cut") << static_cast<int>(Fault::Cut) << 1;
        QTest::newRow("garbled, no repeats") << static_cast<int>(Fault::Garble) << 0;
    }
    void aPageThatKeepsFailingEndsTheReadAfterItsRepeats() {
        QFETCH(int, fault);
        QFETCH(int, retries);
        FaultPeer peer(*image_);
        // Page 17 fails however often it was asked for before, so the read can end only by using
        // up its repeats.
        peer.plan = [fault](const kovl::ParsedRequest& request, int) {
            return IsPageRead(request, 17) ? Reaction{static_cast<Fault>(fault), 0, 200}
                                           : Reaction{};
        };
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("target.bbu"));
        // An earlier reading under the same name stays exactly as it was.
        {
            QFile earlier(output);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier reading");
        }
        // Set three days back, so that even a rewrite with the same content would show in the
        // time. The file is closed before this, because closing it later could stamp it anew.
        const auto earlierTime =
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(72);
        std::filesystem::last_write_time(output.toStdString(), earlierTime);
        // Read back through QFileInfo instead of being converted from earlierTime, so that
        // rounding by the file system affects both sides of the later comparison alike.
        const QDateTime modified = QFileInfo(output).lastModified();

        const CliRun run = RunCli(ReadArguments(peer.port(), output, retries));
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("страница 17")),
                 run.err.constData());
        // With 2 repeats page 17 is asked for three times. That page 18 is not asked for at all
        // shows that the read ends there instead of skipping the page.
        QCOMPARE(peer.RequestsOf(kovl::kFunctionRead, kovl::kReadPage, 17), retries + 1);
        QCOMPARE(peer.RequestsOf(kovl::kFunctionRead, kovl::kReadPage, 18), 0);
        QCOMPARE(FileBytes(output), QByteArray("earlier reading"));
        QCOMPARE(QFileInfo(output).lastModified(), modified);
        // Only the earlier reading may remain, so a temporary file of the failed run counts as an
        // error.
        QCOMPARE(OtherFiles(folder.path(), {QStringLiteral("target.bbu")}), QStringList());
    }

    // The CRC accepts the shifted page, so the program has to reject it for another reason. Two
    // requests for the page show that it did, and the saved file comes from the second reply.
    void aShiftedPageWhoseCrcPassesIsNeverSaved() {
        const auto shift = kovl::test::FindCrcPassingStray(*image_);
        QVERIFY(shift);
        FaultPeer peer(*image_);
        peer.plan = [&](const kovl::ParsedRequest& request, int earlier) {
            return IsPageRead(request, shift->page) && earlier == 0
                       ? Reaction{Fault::Stray, 0, 0, shift->stray}
                       : Reaction{};
        };
        const QString output = dir_.filePath(QStringLiteral("shifted.bbu"));
        const CliRun run = RunCli(ReadArguments(peer.port(), output, 1));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(FileBytes(output), ImageBytes(*image_));
        QCOMPARE(peer.RequestsOf(kovl::kFunctionRead, kovl::kReadPage, shift->page), 2);
    }

    void aPeerThatOnlySendsNoiseEndsTheReadWithinTenSeconds() {
        // Ready, then no page answered and a byte every 500 ms.
        FaultPeer peer(*image_);
        peer.plan = [](const kovl::ParsedRequest& request, int earlier) {
            if (request.function != kovl::kFunctionRead || request.subCode != kovl::kReadPage)
                return Reaction{};
            // Only the first request for page 0 is met with noise; its repeat is dropped. If each
            // byte received started the time-out afresh, the first request would never end, so the
            // wait has to be limited as a whole.
            return earlier == 0 && request.page == 0 ? Reaction{Fault::Noise, 500}
                                                     : Reaction{Fault::Drop};
        };
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("noise.bbu"));
        QElapsedTimer took;
        took.start();
        // The longer limit of 30 seconds lets a slow program finish, so that the elapsed time
        // below is what fails and its value is printed.
        const CliRun run = RunCli(ReadArguments(peer.port(), output, 1), 30000);
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(run.exitCode, 5);
        // With one repeat the message must count two requests for page 0.
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("страница 0, запросов: 2")),
                 run.err.constData());
        QCOMPARE(OtherFiles(folder.path(), {}), QStringList());
    }

    void aClosedConnectionEndsTheReadAtOnceWithoutAFile() {
        FaultPeer peer(*image_);
        // The connection is closed in the middle of the transfer. Repeating is of no use then, so
        // the message must speak of the broken link and the program must not wait through its
        // repeats.
        peer.plan = [](const kovl::ParsedRequest& request, int) {
            return IsPageRead(request, 50) ? Reaction{Fault::Close} : Reaction{};
        };
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("cut.bbu"));
        QElapsedTimer took;
        took.start();
        const CliRun run = RunCli(ReadArguments(peer.port(), output));
        QCOMPARE(run.exitCode, 5);
        QVERIFY(took.elapsed() < 10000);
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("Связь с прибором прервана")),
                 run.err.constData());
        QCOMPARE(OtherFiles(folder.path(), {}), QStringList());
    }

    void aDeviceThatIsNotReadyIsToldAndNothingIsRead() {
        FaultPeer peer(*image_);
        peer.plan = [](const kovl::ParsedRequest& request, int) {
            // Only the readiness request is refused. The single request counted below then shows
            // that no page was asked for afterwards.
            return request.subCode == kovl::kReadReadiness &&
                           request.function == kovl::kFunctionRead
                       ? Reaction{Fault::Refuse}
                       : Reaction{};
        };
        QTemporaryDir folder;
        const CliRun run =
            RunCli(ReadArguments(peer.port(), folder.filePath(QStringLiteral("x.bbu"))));
        QCOMPARE(run.exitCode, 5);
        QVERIFY(QString::fromUtf8(run.err).contains(
            QStringLiteral("Прибор не готов! Повторите действие позже.")));
        QCOMPARE(peer.requests().size(), std::size_t{1});
        QCOMPARE(OtherFiles(folder.path(), {}), QStringList());
    }

    void anUnreachableDeviceIsNamed() {
        // Listening on port 0 makes the system pick a free port; after close() nothing answers
        // there, so the connection fails.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        QTemporaryDir folder;
        const CliRun run = RunCli(ReadArguments(port, folder.filePath(QStringLiteral("x.bbu"))));
        QCOMPARE(run.exitCode, 5);
        // Only the start is compared, which leaves room for a reason after the address and port.
        QVERIFY(QString::fromUtf8(run.err).startsWith(
            QStringLiteral("Невозможно подключиться к 127.0.0.1 на порт %1").arg(port)));
    }

    void aTargetThatMustNotBeWrittenIsRefusedBeforeAnythingIsSent() {
        FaultPeer peer(*image_);
        QTemporaryDir folder;
        const CliRun wrongExtension =
            RunCli(ReadArguments(peer.port(), folder.filePath(QStringLiteral("x.txt"))));
        QCOMPARE(wrongExtension.exitCode, 2);
        // The folder has the right extension, so the name alone does not decide: the program must
        // see that this is no file to write.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub.bbu")));
        const CliRun aFolder =
            RunCli(ReadArguments(peer.port(), folder.filePath(QStringLiteral("sub.bbu"))));
        QCOMPARE(aFolder.exitCode, 2);
        // A link named .bbu that leads to a text file, and a folder that is not there: found
        // before the transfer, not after it.
        const QString notes = folder.filePath(QStringLiteral("notes.txt"));
        {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("notes");
        }
        QVERIFY(QFile::link(notes, folder.filePath(QStringLiteral("link.bbu"))));
        const CliRun aLink =
            RunCli(ReadArguments(peer.port(), folder.filePath(QStringLiteral("link.bbu"))));
        QCOMPARE(aLink.exitCode, 2);
        QCOMPARE(FileBytes(notes), QByteArray("notes"));
        const CliRun noFolder =
            RunCli(ReadArguments(peer.port(), folder.filePath(QStringLiteral("none/x.bbu"))));
        // A folder that does not exist gives exit 4, whereas a wrong kind of target gives 2.
        QCOMPARE(noFolder.exitCode, 4);
        QVERIFY2(QString::fromUtf8(noFolder.err).contains(QStringLiteral("нет папки")),
                 noFolder.err.constData());
        // Checked once for all four runs: none of them may have connected, let alone read a page.
        QCOMPARE(peer.connections(), 0);
    }

    void statusPrintsTheMonitoringWindowsTexts() {
        FaultPeer peer(*image_);
        kovl::StatusRecord record;
        record.adc = {12000, 13000, 0, 65535};
        // 1050 is shown as "10,5", that is divided by 100 and with a decimal comma.
        record.sensorLoad = {1050, 0, 0, 0};
        // Modes count from 0 in the record and from 1 on the screen, so 1 is shown as "2".
        record.currentMode = 1;
        // 0x05 has bits 0 and 2 set, so in the list of outputs items 0 and 2 must be checked and
        // item 1 not.
        record.bits[kovl::kStatusOutputs] = 0x05;
        // 0x02 is bit 1 alone, which is the second item of the list "Ошибки 1".
        record.bits[kovl::kStatusErrors1] = 0x02;
        record.errorNumber = 13;
        peer.status = kovl::EncodeStatusRecord(record);
        const CliRun run = RunCli({QStringLiteral("wifi-status"), QStringLiteral("--host"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                   QString::number(peer.port())});
        QCOMPARE(run.exitCode, 0);
        // Output that is not valid JSON gives an empty object here, so the caption check below
        // fails on it.
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json[QStringLiteral("caption")].toString(), QStringLiteral("Прямая связь"));
        const QJsonObject values = json[QStringLiteral("values")].toObject();
        QCOMPARE(values[QStringLiteral("Датчик 1 АЦП=")].toString(), QStringLiteral("12000"));
        // The keys are the window's own texts, spacing included: sensor 4 has a blank before "=",
        // sensor 1 has none. A key that does not match gives an empty string and fails the
        // comparison.
        QCOMPARE(values[QStringLiteral("Датчик 4 АЦП =")].toString(), QStringLiteral("65535"));
        QCOMPARE(values[QStringLiteral("Нагрузка на Д1,% =")].toString(), QStringLiteral("10,5"));
        QCOMPARE(values[QStringLiteral("Режим=")].toString(), QStringLiteral("2"));
        QCOMPARE(values[QStringLiteral("Индикатор 1=")].toString(), QStringLiteral("E-13"));
        // The number is checked because the lines above look at only some of the values.
        QCOMPARE(values.size(), 15);
        const QJsonArray lists = json[QStringLiteral("lists")].toArray();
        QCOMPARE(lists.size(), 8);
        const QJsonObject outputs = lists[0].toObject();
        QCOMPARE(outputs[QStringLiteral("caption")].toString(), QStringLiteral("Выходы"));
        const QJsonArray items = outputs[QStringLiteral("items")].toArray();
        QCOMPARE(items[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Выход 1"));
        QVERIFY(items[0].toObject()[QStringLiteral("checked")].toBool());
        QVERIFY(!items[1].toObject()[QStringLiteral("checked")].toBool());
        QVERIFY(items[2].toObject()[QStringLiteral("checked")].toBool());
        const QJsonObject errors = lists[5].toObject();
        QCOMPARE(errors[QStringLiteral("caption")].toString(), QStringLiteral("Ошибки 1"));
        QVERIFY(errors[QStringLiteral("items")]
                    .toArray()[1]
                    .toObject()[QStringLiteral("checked")]
                    .toBool());
    }

    void aGarbledStatusIsAFailureNotValues() {
        FaultPeer peer(*image_);
        peer.plan = [](const kovl::ParsedRequest&, int) { return Reaction{Fault::Garble}; };
        const CliRun run = RunCli({QStringLiteral("wifi-status"), QStringLiteral("--host"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                   QString::number(peer.port())});
        QCOMPARE(run.exitCode, 5);
        // Nothing may go to standard output on failure, so a script that parses it does not
        // mistake a damaged record for readings.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("Ошибка CRC ")),
                 run.err.constData());
    }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<kovl::RecorderImage> image_;
    QString imagePath_;
};

// These tests use sockets and child processes but no widgets, so an application object without a
// GUI is enough and no display is needed.
QTEST_GUILESS_MAIN(WifiCliTest)
#include "wifi_cli_test.moc"
