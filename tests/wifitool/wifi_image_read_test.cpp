// The whole-image runs of KOVL_WIFI: the read against kovl-cli simulate lands in "Data files"
// as the served image; against a peer of our own the repeats stay bounded, Отмена ends a read,
// failures leave no file; in factory mode a file goes into the device and every page is read
// back, and the recorder is cleared from page 7 on.

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

#include "model/data_file.h"
#include "protocol/page_exchanges.h"
#include "protocol/qt/tcp_link.h"
#include "qtui/text_conversion.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "tools/sample/sample_generator.h"

using namespace kovl;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::SimulateProcess;
using kovl::test::WifiFixture;

namespace {

// Runs the main window's whole-image read, write and clear against a simulator process or a
// FaultPeer, whose plan picks a reaction for each request, and judges them by file bytes, request
// counts and collected messages. initTestCase comes first: it saves the image the slots share and
// puts a script in place of the desktop's opener. RunToEnd takes the call that starts a run, while
// timers armed beforehand press buttons or sample the window in the middle of it. Answers for file
// and confirmation dialogs are likewise queued before the run that asks for them.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ImageBytes(const RecorderImage& image) {
    // This constructor copies the bytes, so the result may outlive the image, even a temporary
    // one.
    return QByteArray(reinterpret_cast<const char*>(image.bytes.data()),
                      static_cast<qsizetype>(image.bytes.size()));
}

// Reads the image over a connection of its own, apart from the window's code. A failed connection
// or page gives an empty array, never a part of the image, so the comparison with the file fails
// clearly.
QByteArray ServedImage(quint16 port) {
    TcpLink link;
    if (!link.Connect(QStringLiteral("127.0.0.1"), port, Milliseconds{5000}))
        return {};
    QByteArray bytes;
    for (std::size_t page = 0; page < kPageCount; ++page) {
        auto read = ReadImagePage(link, page);
        if (!read)
            return {};
        bytes.append(reinterpret_cast<const char*>(read.value().data()),
                     static_cast<qsizetype>(read.value().size()));
    }
    return bytes;
}

// Hidden and system files are listed too, so a leftover under a dot name would also break the
// checks that expect no file.
QStringList FilesIn(const std::filesystem::path& folder) {
    return QDir(FromPath(folder))
        .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool IsPageRead(const ParsedRequest& request, std::uint16_t page) {
    return request.function == kFunctionRead && request.subCode == kReadPage &&
           request.page == page;
}

// Counts reads of image pages whatever their number; other read requests, such as the readiness
// question, are left out by the sub-code.
int PageReads(const FaultPeer& peer) {
    int count = 0;
    for (const ParsedRequest& request : peer.requests())
        count += request.function == kFunctionRead && request.subCode == kReadPage ? 1 : 0;
    return count;
}

} // namespace

class WifiImageReadTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        image_ = NewSampleImage({7, false});
        imagePath_ = dir_.filePath(QStringLiteral("served.bbu"));
        QVERIFY(SaveDataFile(imagePath_.toStdString(), *image_).ok());
        // The opener of the desktop, replaced by a script that notes what it was given.
        opened_ = dir_.filePath(QStringLiteral("opened.txt"));
        const QString script = dir_.filePath(QStringLiteral("open.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script appends, so a line left from an earlier opening would spoil the next
        // comparison; slots remove the note for that reason. The note's path stands in single
        // quotes, which lets it contain spaces but not a quote. The shell's %s is untouched by
        // arg(), which replaces only numbered markers.
        file.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened_).toUtf8());
        // Closed before it is used: the text has to reach the disk, and Linux refuses to execute a
        // file that is still open for writing.
        file.close();
        // setPermissions replaces the whole set, so reading and writing are named along with the
        // right to execute.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner));
        qputenv("KOVL_OPEN_COMMAND", script.toUtf8());
    }

    void readsTheSimulatorsImageIntoDataFilesAndOpensTheFolder() {
        SimulateProcess simulator(imagePath_);
        QVERIFY(simulator.port() != 0);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(simulator.port()));
        // The window keeps answering while it reads.
        int ticks = 0;
        QTimer ticker;
        // Ticks come only while the event loop turns; a read that blocked the window's thread
        // would leave the count near zero.
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        bool sawProgress = false;
        QTimer watcher;
        // The flag latches: one sample is enough, but in that sample the bar must be visible, past
        // zero and scaled to 746 pages while the button panel is disabled.
        connect(&watcher, &QTimer::timeout, [&] {
            auto* bar = Find<QProgressBar>(&window, "progressBar");
            sawProgress =
                sawProgress || (bar->isVisible() && bar->value() > 0 && bar->maximum() == 746 &&
                                !Find<QWidget>(&window, "buttonPanel")->isEnabled());
        });
        watcher.start(50);
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        ticker.stop();
        watcher.stop();
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        // More than 10 ticks at 20 ms means the loop was alive for at least about 220 ms of the
        // run.
        QVERIFY(ticks > 10);
        QVERIFY(sawProgress);
        QVERIFY(!Find<QProgressBar>(&window, "progressBar")->isVisible());
        QVERIFY(Find<QWidget>(&window, "buttonPanel")->isEnabled());

        const QStringList files = FilesIn(window.dataFilesFolder());
        QCOMPARE(files.size(), 1);
        // Accepts a name such as tempfile_10.45_06.03.2017.bbu; the digits are checked for their
        // shape, not against the clock.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^tempfile_\\d\\d\\.\\d\\d_\\d\\d\\.\\d\\d\\.\\d{4}\\.bbu$"))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        const QString file = FromPath(window.dataFilesFolder()) + u'/' + files.first();
        QCOMPARE(FileBytes(file), ServedImage(simulator.port()));
        QCOMPARE(FromPath(window.lastReadFile()), file);
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiReadRegistr")));
        // The script runs as a separate process and may write its note after the read has ended,
        // so the comparison is retried. trimmed() drops the newline the script adds.
        QTRY_COMPARE(FileBytes(opened_).trimmed(), FromPath(window.dataFilesFolder()).toUtf8());
        QFile::remove(opened_);
    }

    void aPageThatKeepsFailingStopsTheReadWithAMessageAndNoFile() {
        FaultPeer peer(*image_);
        // The count of earlier requests is ignored, so page 40 is garbled each time and no repeat
        // can succeed.
        peer.plan = [](const ParsedRequest& request, int) {
            return IsPageRead(request, 40) ? Reaction{Fault::Garble} : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        // Two repeats come on top of the first request, which makes the 3 requests counted below
        // and named in the message.
        Find<QSpinBox>(&window, "repeatsSpin")->setValue(2);
        const QString earlier = FromPath(window.dataFilesFolder()) + QStringLiteral("/earlier.bbu");
        {
            // The block closes the file, and so flushes it, before the run starts. It stands for
            // an older reading in the same folder, which a failed run must neither remove nor
            // change.
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("an earlier reading");
        }
        QVERIFY(fixture.Connect(peer.port()));
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        QCOMPARE(peer.RequestsOf(kFunctionRead, kReadPage, 40), 3);
        QCOMPARE(peer.RequestsOf(kFunctionRead, kReadPage, 41), 0);
        QCOMPARE(fixture.prompt.messages.size(), 1);
        const QString message = fixture.prompt.messages.first();
        QVERIFY2(
            message.startsWith(QStringLiteral("Регистратор не прочитан: страница 40, запросов: 3")),
            qPrintable(message));
        QCOMPARE(FilesIn(window.dataFilesFolder()), QStringList{QStringLiteral("earlier.bbu")});
        QCOMPARE(FileBytes(earlier), QByteArray("an earlier reading"));
        QVERIFY(!fixture.labels.contains(QStringLiteral("WiFiReadRegistr")));
        QVERIFY(Find<QWidget>(&window, "buttonPanel")->isEnabled());
        QVERIFY(!window.runInProgress());
    }

    void aShiftedPageWhoseCrcPassesIsAskedForAgain() {
        // Looks for a page and a shifted reply whose check still passes, so the CRC alone cannot
        // reveal it. Without such a pair in the sample image the slot has nothing to test and
        // fails here.
        const auto shift = test::FindCrcPassingStray(*image_);
        QVERIFY(shift);
        FaultPeer peer(*image_);
        peer.plan = [&](const ParsedRequest& request, int earlier) {
            // Only the first reply for that page is the stray one; the repeat gets the proper
            // page. That gives the 2 requests expected below.
            return IsPageRead(request, shift->page) && earlier == 0
                       ? Reaction{Fault::Stray, 0, 0, shift->stray}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QCOMPARE(peer.RequestsOf(kFunctionRead, kReadPage, shift->page), 2);
        const QStringList files = FilesIn(window.dataFilesFolder());
        QCOMPARE(files.size(), 1);
        QCOMPARE(FileBytes(FromPath(window.dataFilesFolder()) + u'/' + files.first()),
                 ImageBytes(*image_));
        QFile::remove(opened_);
    }

    void cancelEndsAReadAndLeavesNoFile() {
        FaultPeer peer(*image_);
        peer.plan = [](const ParsedRequest& request, int) {
            // Slowed page replies keep the read under way when the timer fires; other requests are
            // answered as usual.
            return request.function == kFunctionRead && request.subCode == kReadPage
                       ? Reaction{Fault::Late, 10}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        // Armed before the run, because RunToEnd does not return until the run is over. A check
        // that fails inside the lambda leaves only the lambda, so cancel is then not pressed and
        // the read goes on.
        QTimer::singleShot(400, [&] {
            auto* cancel = Find<QPushButton>(&window, "cancelButton");
            QVERIFY(cancel->isVisible());
            QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
            cancel->click();
        });
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        QCOMPARE(fixture.prompt.messages, QStringList{QStringLiteral("Операция отменена")});
        QVERIFY(PageReads(peer) > 0);
        // Well under the 746 pages of a full read, so the run was cut short and did not merely
        // report a cancellation at its end.
        QVERIFY(PageReads(peer) < 200);
        QCOMPARE(FilesIn(window.dataFilesFolder()), QStringList());
    }

    void closingTheWindowEndsARunFirst() {
        FaultPeer peer(*image_);
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionRead && request.subCode == kReadPage
                       ? Reaction{Fault::Late, 10}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        bool stillOpenWhileRunning = false;
        QTimer::singleShot(300, [&] {
            window.close();
            // Sampled straight after close(): the window must still be there with its run going,
            // which shows that the close was put off and not carried out at once.
            stillOpenWhileRunning = window.isVisible() && window.runInProgress();
        });
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        QVERIFY(stillOpenWhileRunning);
        // Unlike the cancel button, closing the window ends the read without a message.
        QVERIFY(fixture.prompt.messages.isEmpty());
        // The window goes only after the run has wound up, possibly a little after RunToEnd
        // returns, hence the wait.
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(PageReads(peer) < 200);
        QCOMPARE(FilesIn(window.dataFilesFolder()), QStringList());
        QVERIFY(std::filesystem::exists(fixture.iniPath()));
    }

    void aDisconnectDuringAReadEndsItWithTheClosedLink() {
        FaultPeer peer(*image_);
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionRead && request.subCode == kReadPage
                       ? Reaction{Fault::Late, 5}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        // The button that connected now disconnects, and it has to stay usable during a read,
        // unlike the button panel.
        QTimer::singleShot(300, [&] { Find<QPushButton>(&window, "connectButton")->click(); });
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        QCOMPARE(fixture.prompt.messages.size(), 1);
        QVERIFY2(
            fixture.prompt.messages.first().startsWith(QStringLiteral("Связь с прибором прервана")),
            qPrintable(fixture.prompt.messages.first()));
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        QCOMPARE(FilesIn(window.dataFilesFolder()), QStringList());
    }

    void aDeviceThatIsNotReadyIsToldSo() {
        FaultPeer peer(*image_);
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionRead && request.subCode == kReadReadiness
                       ? Reaction{Fault::Refuse}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Прибор не готов! Повторите действие позже.")});
        // The readiness question comes before the first page, so a refusal leaves no page read at
        // all.
        QCOMPARE(PageReads(peer), 0);
    }

    void aFileIsWrittenIntoTheDeviceAndReadBack() {
        // The peer starts from a sample made with other arguments than image_, so equal bytes at
        // the end have to come from the write.
        FaultPeer peer(*NewSampleImage({1, false}));
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make(true);
        QVERIFY(fixture.Connect(peer.port()));
        // The file dialog and the question take their answers from these queues, which must be
        // filled before the run reaches them.
        fixture.prompt.openFiles.push_back(imagePath_);
        fixture.prompt.confirmations.push_back(true);
        QVERIFY(fixture.RunToEnd([&] { window.WriteFileIntoDevice(); }));
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QCOMPARE(fixture.prompt.confirmationTexts,
                 QStringList{QStringLiteral("Подтвердждаете запись данных в прибор? ")});
        QCOMPARE(ImageBytes(peer.image()), ImageBytes(*image_));
        // The first page, the identification page and the last one stand for the rest. One write
        // and one read of each means that the pages were read back and that none needed a repeat.
        for (const int page : {0, 6, 745}) {
            QCOMPARE(peer.RequestsOf(kFunctionWrite, kWritePage, static_cast<std::uint16_t>(page)),
                     1);
            QCOMPARE(peer.RequestsOf(kFunctionRead, kReadPage, static_cast<std::uint16_t>(page)),
                     1);
        }
    }

    void aDeviceThatStoresAPageWronglyIsCaught() {
        FaultPeer peer(*NewSampleImage({1, false}));
        peer.plan = [](const ParsedRequest& request, int) {
            // Only what is stored for page 123 goes wrong, so the fault comes to light when the
            // page is read back and compared.
            return request.function == kFunctionWrite && request.page == 123
                       ? Reaction{Fault::StoreWrongly}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make(true);
        QVERIFY(fixture.Connect(peer.port()));
        fixture.prompt.openFiles.push_back(imagePath_);
        fixture.prompt.confirmations.push_back(true);
        QVERIFY(fixture.RunToEnd([&] { window.WriteFileIntoDevice(); }));
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral(
                     "Данные в приборе отличаются от записанных (страница 123)\nбайт 100")});
    }

    void aFileOfTheWrongLengthIsRefusedBeforeAnythingIsSent() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make(true);
        QVERIFY(fixture.Connect(peer.port()));
        const QString shortFile = dir_.filePath(QStringLiteral("short.bbu"));
        {
            QFile file(shortFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1000, 'x'));
        }
        fixture.prompt.openFiles.push_back(shortFile);
        // Called directly, without RunToEnd, since the file is refused before a run begins.
        window.WriteFileIntoDevice();
        // The length named in the message is 746 pages of 528 bytes: 746 × 528 = 393 888.
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral(
                     "Размер файла: 1 000 байт; файл данных занимает ровно 393 888 байт.")});
        // The refusal comes before the question, so the user is not asked to confirm a write that
        // cannot happen.
        QVERIFY(fixture.prompt.confirmationTexts.isEmpty());
        QCOMPARE(peer.RequestsOf(kFunctionWrite, kWritePage, 0), 0);
    }

    void clearingWritesZerosFromPage7AfterItsQuestion() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make(true);
        QVERIFY(fixture.Connect(peer.port()));
        // The trailing space belongs to the text that is compared.
        const QString question = QStringLiteral(
            "Будет произведена очистка данных регистратора параметров, подтверждаете? ");

        fixture.prompt.confirmations.push_back(false);
        QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(fixture.prompt.confirmationTexts, QStringList{question});
        // Page 7 is the first that clearing would write, so no request for it means the refused
        // run did not start.
        QCOMPARE(peer.RequestsOf(kFunctionWrite, kWritePage, 7), 0);

        fixture.prompt.confirmations.push_back(true);
        QVERIFY(fixture.RunToEnd([&] { window.ClearRecorder(); }));
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        const QByteArray after = ImageBytes(peer.image());
        // 7 × 528 = 3696: bytes 0 to 3695 hold pages 0 to 6 and must stay as they were, and the
        // 390 192 bytes after them must be zero.
        const qsizetype firstCleared = 7 * static_cast<qsizetype>(kPageSize);
        QCOMPARE(after.left(firstCleared), ImageBytes(*image_).left(firstCleared));
        QCOMPARE(after.mid(firstCleared), QByteArray(after.size() - firstCleared, '\0'));
        // The two edges of the range: page 6 is the last one kept, page 745 the last one cleared.
        // Comparing bytes alone would miss a write that put the same content back into page 6.
        QCOMPARE(peer.RequestsOf(kFunctionWrite, kWritePage, 6), 0);
        QCOMPARE(peer.RequestsOf(kFunctionWrite, kWritePage, 745), 1);
    }

  private:
    // Holds the served image, the opener script and its note for all slots, and is removed with
    // the test object.
    QTemporaryDir dir_;
    std::unique_ptr<RecorderImage> image_;
    QString imagePath_;
    QString opened_;
};

QTEST_MAIN(WifiImageReadTest)
#include "wifi_image_read_test.moc"
