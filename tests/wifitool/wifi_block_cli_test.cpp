// kovl-cli wifi-block as a program: against kovl-cli simulate every block page is read as the
// editor reads it and written with exactly its bytes changed in the simulator's image; against
// a peer of our own the frames, the refusals before anything is sent (exit 2) and the failed
// exchanges, acknowledgements and read-backs (exit 5).

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "protocol/request_frames.h"
#include "tests/qtui/support/cli_run.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/simulate_process.h"

using namespace kovl;
using kovl::test::CliRun;
using kovl::test::Differences;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Reaction;
using kovl::test::ReadAll;
using kovl::test::RunCli;
using kovl::test::SimulateProcess;

namespace {

// Builds the arguments shared by `read` and `write`; callers append the rest with <<, which is `-o
// file` for a read and the bare file path for a write. The page goes in unchecked, so -1 or 100
// reaches the program itself, as the refusal tests need.
QStringList Block(const QString& action, quint16 port, int page) {
    return {QStringLiteral("wifi-block"), action,
            QStringLiteral("--host"),     QStringLiteral("127.0.0.1"),
            QStringLiteral("--port"),     QString::number(port),
            QStringLiteral("--page"),     QString::number(page)};
}

// Replaces what the file held and counts a short write as failure. The file is closed when the
// function returns, so a program started next finds the bytes on disk.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tests share one image and one scratch folder but start their own simulator or peer, so
// request and connection counts begin at zero in each. The shared image is not altered; a test
// that needs other bytes works on a copy.
class WifiBlockCliTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before the tests, and a failed check here stops them all. The image is also saved as a
    // file because the simulator is a separate program and takes a path, while FaultPeer takes the
    // object.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        image_ = test::DeviceTestImage();
        imagePath_ = dir_.filePath(QStringLiteral("served.bbu"));
        QVERIFY(test::SaveImage(*image_, imagePath_));
    }

    void everyBlockIsReadAndWrittenWithExactlyItsBytesChanged() {
        SimulateProcess simulator(imagePath_);
        QVERIFY(simulator.port() != 0);
        const QByteArray before = test::Bytes(*image_);
        // Collects the changes of all rounds of the loop, so the comparison at the end also finds
        // a later write that damaged a page written earlier.
        QByteArray expected = before;
        for (const int page : {0, 1, 2, 3, 4, 5, 6, 7, 22, 23}) {
            const QString file = dir_.filePath(QStringLiteral("page%1.bin").arg(page));
            const CliRun read = RunCli(Block(QStringLiteral("read"), simulator.port(), page)
                                       << QStringLiteral("-o") << file);
            QCOMPARE(read.exitCode, 0);
            QVERIFY2(read.err.isEmpty(), read.err.constData());
            // Block page n starts at n * 528 in the image, so page 22 is the 528 bytes from 11616
            // on.
            QCOMPARE(ReadAll(file), before.mid(page * 528, 528));
            // Page 7 can be read but not written: the refusal rows below expect exit 2 for a write
            // to it.
            if (page == 7)
                continue;
            // One byte of the block changed, as a script would change a setting.
            QByteArray changed = ReadAll(file);
            // The changed byte must be one that the read-back compares and that the device does
            // not set itself. Page 0 uses byte 20, well away from byte 66, a current reading that
            // may differ after a write.
            const int offset = page == 0 ? 20 : (page >= 22 ? 500 : 44);
            // XOR with a value other than zero changes the byte whatever it held, so each written
            // page is sure to differ from the original.
            changed[offset] = static_cast<char>(changed[offset] ^ 0x21);
            QVERIFY(WriteFile(file, changed));
            const CliRun write =
                RunCli(Block(QStringLiteral("write"), simulator.port(), page)
                       << file << QStringLiteral("--name") << QStringLiteral("Сидоров"));
            QCOMPARE(write.exitCode, 0);
            QVERIFY2(write.err.isEmpty(), write.err.constData());
            // For page 3 this is 3 * 528 + 44 = 1628. Only this one byte is carried over, so
            // anything else the write altered shows up as a difference.
            expected[page * 528 + offset] = changed[offset];
        }
        // The image is fetched from the running simulator after the last write, so the check sees
        // what was really stored and not what the program reported.
        const QByteArray after = test::ReadServedImage(simulator.port(), dir_.filePath("all.bbu"));
        QCOMPARE(Differences(expected, after), QStringList());
        // Ten pages are read and page 7 is skipped, which leaves nine changed bytes. Without this
        // check, writes that stored nothing could only be told from the first comparison.
        QCOMPARE(Differences(before, after).size(), 9);
    }

    // The block is written back as it was, since only the requests matter here. The peer must see
    // the write followed by one read-back, with no readiness request in between or before.
    void theWriteCarriesTheBlocksFrameAndTheName() {
        FaultPeer peer(*image_);
        const QString file = dir_.filePath(QStringLiteral("mode.bin"));
        QVERIFY(WriteFile(file, test::Bytes(*image_).mid(3 * 528, 528)));
        const CliRun run = RunCli(Block(QStringLiteral("write"), peer.port(), 3)
                                  << file << QStringLiteral("--name") << QStringLiteral("Сидоров"));
        QCOMPARE(run.exitCode, 0);
        // The count is checked before indexing: a failed QCOMPARE leaves the test, so
        // requests()[1] is not reached when the read-back is absent.
        QCOMPARE(peer.requests().size(), 2U);
        const ParsedRequest& write = peer.requests()[0];
        QCOMPARE(write.function, kFunctionWrite);
        QCOMPARE(write.page, 3);
        QCOMPARE(write.subCode, kWriteModeOrOptions);
        QCOMPARE(write.length(), 561);
        QCOMPARE(peer.requests()[1].function, kFunctionRead);
        // The read-back is a block read, which carries length 0; the page reads of wifi-read ask
        // for 529.
        QCOMPARE(peer.requests()[1].length(), 0);
    }

    // The rows sit at the edges of what is accepted: 8 and 24 come right after the readable pages
    // 0 to 7 and 22 to 23, and 527 and 529 enclose the one valid size of 528. Read rows do not use
    // the size column.
    void refusalsSendNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("size");
        QTest::newRow("read page 8") << "read" << 8 << 0;
        QTest::newRow("read page 24") << "read" << 24 << 0;
        QTest::newRow("read page -1") << "read" << -1 << 0;
        QTest::newRow("write page 7") << "write" << 7 << 528;
        QTest::newRow("write page 100") << "write" << 100 << 528;
        QTest::newRow("write 527 bytes") << "write" << 5 << 527;
        QTest::newRow("write 529 bytes") << "write" << 5 << 529;
        QTest::newRow("write 0 bytes") << "write" << 6 << 0;
    }
    void refusalsSendNothing() {
        QFETCH(QString, action);
        QFETCH(int, page);
        QFETCH(int, size);
        FaultPeer peer(*image_);
        QStringList arguments = Block(action, peer.port(), page);
        const QString file = dir_.filePath(QStringLiteral("refused.bin"));
        if (action == QStringLiteral("write")) {
            QVERIFY(WriteFile(file, QByteArray(size, '\x11')));
            arguments << file;
        } else {
            // Rows share this file name, so a leftover is removed first; otherwise the check that
            // a refused read creates no file would prove nothing.
            QFile::remove(file);
            arguments << QStringLiteral("-o") << file;
        }
        const CliRun run = RunCli(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        // Counts connections and not requests: page and size have to be refused before the program
        // even connects.
        QCOMPARE(peer.connections(), 0);
        if (action == QStringLiteral("read"))
            QVERIFY(!QFile::exists(file));
    }

    // Faults travel as int because a test data column needs a type known to Qt's meta-type system;
    // the plan casts them back. In the "stored wrongly" row the message names byte 100 though the
    // plan gives no offset, so the row rests on the default of that Reaction field.
    void failedExchangesExitFiveWithTheirMessage_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("garbled read") << "read" << int(Fault::Garble)
                                      << QStringLiteral("Ошибка контрольной суммы ответа "
                                                        "(страница 5): ");
        QTest::newRow("refused write")
            << "write" << int(Fault::Refuse)
            << QStringLiteral("Настройки не записаны в прибор! Прибор не подтвердил запись "
                              "(страница 5): AA BC C5");
        QTest::newRow("unanswered write")
            << "write" << int(Fault::Drop)
            << QStringLiteral("Настройки не записаны в прибор! Прибор не ответил за 1000 мс "
                              "(страница 5)");
        QTest::newRow("stored wrongly")
            << "write" << int(Fault::StoreWrongly)
            << QStringLiteral("Настройки не записаны в прибор! Данные в приборе отличаются от "
                              "записанных (страница 5): байт 100");
    }
    void failedExchangesExitFiveWithTheirMessage() {
        QFETCH(QString, action);
        QFETCH(int, fault);
        QFETCH(QString, message);
        FaultPeer peer(*image_);
        const bool writing = action == QStringLiteral("write");
        // Only the request under test is spoiled. When writing, the read-back is answered
        // normally, so in the "stored wrongly" row it is the honest read-back that reveals the
        // difference.
        peer.plan = [fault, writing](const ParsedRequest& request, int) {
            const bool target =
                writing ? request.function == kFunctionWrite : request.function == kFunctionRead;
            return target ? Reaction{static_cast<Fault>(fault)} : Reaction{};
        };
        const QString file = dir_.filePath(QStringLiteral("failed.bin"));
        QStringList arguments = Block(action, peer.port(), 5);
        if (writing) {
            QVERIFY(WriteFile(file, test::Bytes(*image_).mid(5 * 528, 528)));
            arguments << file;
        } else {
            QFile::remove(file);
            arguments << QStringLiteral("-o") << file;
        }
        const CliRun run = RunCli(arguments);
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        // A read that failed must not leave a file that a script could take for a block.
        if (!writing)
            QVERIFY(!QFile::exists(file));
    }

    // An offset with a message is a byte whose difference must fail the write; an offset with an
    // empty message is one the comparison leaves out. Page 0 shows both: byte 73 counts, byte 66
    // does not. The start of the message also depends on the page, for example "Режим №3" for page
    // 3.
    void aWriteIsComparedWholeButForTheDevicesOwnBytes_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("message"); // empty: the write passes
        QTest::newRow("mode 3, behind the record")
            << 3 << 100
            << QStringLiteral("Режим №3 не записан в прибор! Данные в приборе отличаются от "
                              "записанных (страница 3): байт 100");
        QTest::newRow("options, behind the block")
            << 5 << 300
            << QStringLiteral("Настройки не записаны в прибор! Данные в приборе отличаются от "
                              "записанных (страница 5): байт 300");
        QTest::newRow("normalisations, the version")
            << 0 << 73
            << QStringLiteral("Нормировки не записаны в прибор! Данные в приборе отличаются от "
                              "записанных (страница 0): байт 73");
        QTest::newRow("normalisations, a current reading") << 0 << 66 << QString();
        QTest::newRow("passport, the service life in years") << 6 << 342 << QString();
        QTest::newRow("passport, behind its fields") << 6 << 527 << QString();
    }
    void aWriteIsComparedWholeButForTheDevicesOwnBytes() {
        QFETCH(int, page);
        QFETCH(int, offset);
        QFETCH(QString, message);
        FaultPeer peer(*image_);
        // The peer changes one byte at `offset` while storing and then answers the read-back
        // plainly, so each row tests the comparison of exactly that byte.
        peer.plan = [offset](const ParsedRequest& request, int) {
            return request.function == kFunctionWrite ? Reaction{Fault::StoreWrongly, 0, offset}
                                                      : Reaction{};
        };
        const QString file = dir_.filePath(QStringLiteral("whole.bin"));
        QVERIFY(WriteFile(file, test::Bytes(*image_).mid(page * 528, 528)));
        // No --name is given here, so the rows that expect exit 0 also show that a write works
        // without it.
        const CliRun run = RunCli(Block(QStringLiteral("write"), peer.port(), page) << file);
        if (message.isEmpty()) {
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.err.isEmpty(), run.err.constData());
        } else {
            QCOMPARE(run.exitCode, 5);
            QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        }
    }

    void aShiftedReadIsNotSavedAndALinkToAnotherExtensionIsRefused() {
        // Looks for a page and stray bytes such that the page, shifted by them, still passes its
        // CRC. The checksum alone cannot reject such a reply, so the surplus bytes have to be
        // noticed.
        const auto shift = test::FindCrcPassingStray(*image_);
        QVERIFY(shift);
        // The shift is put on the block read of a block page that holds the same bytes.
        auto image = std::make_unique<RecorderImage>(*image_);
        // The page found need not be one that wifi-block reads, so its bytes are put on page 22.
        // This is done in a copy because the other tests use image_ as it is.
        std::copy_n(image_->page(shift->page).begin(), kPageSize, image->page(22).begin());
        FaultPeer peer(*image);
        // Only the first read of page 22 is shifted. A second one would be answered correctly, so
        // exit 5 also shows that the block read is not repeated.
        peer.plan = [&](const ParsedRequest& request, int earlier) {
            return request.function == kFunctionRead && request.page == 22 && earlier == 0
                       ? Reaction{Fault::Stray, 0, 0, shift->stray}
                       : Reaction{};
        };
        const QString file = dir_.filePath(QStringLiteral("shifted.bin"));
        QFile::remove(file);
        const CliRun shifted =
            RunCli(Block(QStringLiteral("read"), peer.port(), 22) << QStringLiteral("-o") << file);
        QCOMPARE(shifted.exitCode, 5);
        QVERIFY2(QString::fromUtf8(shifted.err)
                     .contains(QStringLiteral("Прибор прислал лишние байты (страница 22)")),
                 shifted.err.constData());
        QVERIFY(!QFile::exists(file));

        const QString notes = dir_.filePath(QStringLiteral("notes.txt"));
        QVERIFY(WriteFile(notes, "notes"));
        const QString link = dir_.filePath(QStringLiteral("page.bin"));
        // QFile::link does not replace an existing file, so an old link has to go first.
        QFile::remove(link);
        QVERIFY(QFile::link(notes, link));
        // The peer has already counted the shifted read, so the refusal is checked against the
        // count so far and not against zero.
        const int before = peer.connections();
        const CliRun linked =
            RunCli(Block(QStringLiteral("read"), peer.port(), 22) << QStringLiteral("-o") << link);
        QCOMPARE(linked.exitCode, 2);
        // The link's own name ends in .bin, but writing through it would have overwritten the text
        // file it leads to.
        QCOMPARE(ReadAll(notes), QByteArray("notes"));
        QCOMPARE(peer.connections(), before);
    }

    void anUnreachableDeviceExitsFive() {
        // The peer takes a free port and gives it up at the end of the inner block, which leaves a
        // port number where nothing listens any more.
        quint16 closed = 0;
        {
            FaultPeer gone(*image_);
            closed = gone.port();
        }
        const CliRun run = RunCli(Block(QStringLiteral("read"), closed, 0)
                                  << QStringLiteral("-o") << dir_.filePath("none.bin"));
        QCOMPARE(run.exitCode, 5);
        QVERIFY(run.err.contains("Невозможно подключиться к 127.0.0.1"));
    }

  private:
    // Removed with its content when the test object is destroyed, so files left by single tests
    // need no cleaning up.
    QTemporaryDir dir_;
    std::unique_ptr<RecorderImage> image_;
    QString imagePath_;
};

// Supplies main(). The .moc file has to be included below because a class with Q_OBJECT defined in
// a .cpp file gets its meta-object code from there.
QTEST_MAIN(WifiBlockCliTest)
#include "wifi_block_cli_test.moc"
