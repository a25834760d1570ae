// The parameter editor against a peer that garbles, drops, refuses and stores wrongly: the
// direct-link caption with both CRCs, the block's messages, every write's acknowledgement and
// read-back checked and reported with the block's name, and no status poll or keep-alive ever
// between a write's header and its data block.

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "model/cp1251.h"
#include "model/identification_page.h"
#include "model/normalisation_block.h"
#include "model/service_page.h"
#include "model/text_field.h"
#include "protocol/crc8.h"
#include "qtui/prompt.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/clock_sheet.h"
#include "wifitool/monitoring_window.h"
#include "wifitool/parameter_editor.h"

using namespace kovl;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::WifiFixture;

namespace {

QPushButton* Button(QWidget* window, const char* name) {
    return Find<QPushButton>(window, name);
}

// Matches a page read of one page. A clock read has another sub-code and does not match, so a
// fault planned with this leaves the clock sheet working.
bool IsRead(const ParsedRequest& request, std::uint16_t page) {
    return request.function == kFunctionRead && request.subCode == kReadPage &&
           request.page == page;
}

// Matches a write of any kind, so one plan covers the pages, the clock and the limiter
// information.
bool IsWrite(const ParsedRequest& request) {
    return request.function == kFunctionWrite;
}

// The two CRCs are matched as any two upper-case hex bytes, since their values depend on the
// garbled data. The anchors make sure that nothing else stands in the caption.
const QRegularExpression kCrcCaption(QStringLiteral(
    "^Ошибка прямой связи! Перезапустите прибор КОВЛ!   [0-9A-F]{2} и [0-9A-F]{2}$"));

} // namespace

// Each test builds its own FaultPeer and then a WifiFixture, so the window goes before the peer it
// is connected to. The peer asks its plan for a Reaction to each request, and a default Reaction
// means a normal answer. The fixture's prompt records the messages and hands out queued
// confirmations, so no dialog waits for a user.
class WifiEditorFaultsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        image_ = test::DeviceTestImage();
        MutableBytes page7 = image_->page(kServicePage);
        // Gives the service page a clock setting: the timestamp, then straight after it the
        // 32-byte name field. The eClockSet field is then not empty after opening, which the tests
        // need to tell whether a failed read clears it.
        WriteTimestamp(page7, kClockSettingOffset, MakeTimestamp(1, 2, 2020, 9, 30));
        WriteTextField(page7, kClockSettingOffset + kTimestampSize, 32, "Иванов");
    }

    // Each row pairs a block's button with the page it reads. An empty message means that the
    // caption alone reports the garbled read; the mode block also shows a message.
    void aGarbledReadHidesTheSheetsAndShowsBothCrcs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("identification") << "identificationButton" << 6 << QString();
        QTest::newRow("mode") << "modesButton" << 1
                              << QStringLiteral("Режим не загружен! Повторите действие ещё раз.");
        QTest::newRow("normalisation") << "normalisationButton" << 0 << QString();
        QTest::newRow("options") << "optionsButton" << 5 << QString();
    }
    // An answer with a wrong CRC counts as a fault of the direct link, so more is withdrawn than
    // the block asked for: the sheet already open and the last operations go as well. Compare a
    // read that does not come, which leaves both in place.
    void aGarbledReadHidesTheSheetsAndShowsBothCrcs() {
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(QString, message);
        FaultPeer peer(*image_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer);
        // Must hold before the fault, or the empty field checked below would prove nothing.
        QVERIFY(!Find<QLineEdit>(&editor, "eClockSet")->text().isEmpty());
        // A sheet shown before goes too.
        Button(&editor, "clockButton")->click();
        QVERIFY(editor.currentSheet() != nullptr);
        peer.plan = [page](const ParsedRequest& request, int) {
            return IsRead(request, static_cast<std::uint16_t>(page)) ? Reaction{Fault::Garble}
                                                                     : Reaction{};
        };
        // The read ends within click(), so the caption can be checked at once.
        Button(&editor, button.toLatin1().constData())->click();
        QVERIFY2(kCrcCaption.match(editor.windowTitle()).hasMatch(),
                 qPrintable(editor.windowTitle()));
        QVERIFY(editor.currentSheet() == nullptr);
        QVERIFY(Find<QLineEdit>(&editor, "eClockSet")->text().isEmpty());
        QCOMPARE(fixture.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
        // The next proper read shows the sheet and the normal caption.
        peer.plan = nullptr;
        // The same button recovers the editor, without a new connection or reopening the window.
        Button(&editor, button.toLatin1().constData())->click();
        QCOMPARE(editor.windowTitle(), QStringLiteral("Изменение параметров"));
        QVERIFY(editor.currentSheet() != nullptr);
    }

    // Unlike a garbled read, a missing answer gives a message for all four blocks: the block's own
    // first sentence and a shared tail.
    void aReadThatDoesNotComeShowsTheBlocksMessage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral(
            " Повторите действие ещё раз. Если не поможет, то перезапустите прибор КОВЛ.");
        QTest::newRow("identification")
            << "identificationButton" << 6 << QStringLiteral("Информация не загружена!") + tail;
        QTest::newRow("mode") << "modesButton" << 1 << QStringLiteral("Режим не загружен!") + tail;
        QTest::newRow("normalisation")
            << "normalisationButton" << 0 << QStringLiteral("Нормировки не загружены!") + tail;
        QTest::newRow("options") << "optionsButton" << 5
                                 << QStringLiteral("Настройки не загружены!") + tail;
    }
    void aReadThatDoesNotComeShowsTheBlocksMessage() {
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(QString, message);
        FaultPeer peer(*image_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer);
        // A sheet shown before, and the last operations read.
        Button(&editor, "clockButton")->click();
        // Kept to check later that the very same sheet is still shown, not merely some sheet.
        QWidget* shown = editor.currentSheet();
        QVERIFY(shown != nullptr);
        const QString clockSet = Find<QLineEdit>(&editor, "eClockSet")->text();
        QVERIFY(!clockSet.isEmpty());
        peer.plan = [page](const ParsedRequest& request, int) {
            return IsRead(request, static_cast<std::uint16_t>(page)) ? Reaction{Fault::Drop}
                                                                     : Reaction{};
        };
        Button(&editor, button.toLatin1().constData())->click();
        // Waits, because the message can come only after the editor has given up on the answer.
        QTRY_COMPARE(fixture.prompt.messages, QStringList{message});
        QCOMPARE(fixture.prompt.messageTitles, QStringList{QStringLiteral("Изменение параметров")});
        QCOMPARE(fixture.prompt.messageIcons, QList<Prompt::Icon>{Prompt::Icon::Warning});
        // The message, and nothing else changes.
        QCOMPARE(editor.currentSheet(), shown);
        QCOMPARE(Find<QLineEdit>(&editor, "eClockSet")->text(), clockSet);
    }

    // The rows follow a write through its stages: an acknowledgement that refuses, none at all,
    // and a good one followed by a read-back that differs. The text after the line break carries
    // the detail: the bytes received, how many of the 3 came, or the byte that differs.
    void aWriteThatIsNotAcknowledgedOrNotStoredSaysSo_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        // The fault travels as an int, so the enum need not be known to Qt's meta-type system. The
        // plan casts it back.
        QTest::newRow("refused") << static_cast<int>(Fault::Refuse)
                                 << QStringLiteral("Идентификационная информация не записана в "
                                                   "прибор! Прибор не подтвердил запись (страница "
                                                   "6)\nAA BC C5");
        QTest::newRow("no answer")
            << static_cast<int>(Fault::Drop)
            << QStringLiteral("Идентификационная информация не записана в прибор! Прибор не "
                              "ответил за 1000 мс (страница 6)\nполучено 0 из 3 байт");
        QTest::newRow("stored wrongly")
            << static_cast<int>(Fault::StoreWrongly)
            << QStringLiteral("Идентификационная информация не записана в прибор! Данные в "
                              "приборе отличаются от записанных (страница 6)\nбайт 100");
    }
    void aWriteThatIsNotAcknowledgedOrNotStoredSaysSo() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        FaultPeer peer(*image_);
        // May be set before the editor opens, because it touches writes alone and the reads of
        // opening get normal answers.
        peer.plan = [fault](const ParsedRequest& request, int) {
            return IsWrite(request) ? Reaction{static_cast<Fault>(fault)} : Reaction{};
        };
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer);
        Button(&editor, "identificationButton")->click();
        // The answer has to be queued before the click, which runs the whole write up to its
        // message.
        fixture.prompt.confirmations.push_back(true);
        Button(&editor, "bIdentWrite")->click();
        // Compares the whole list, so a second message about the same write would fail too.
        QCOMPARE(fixture.prompt.messages, QStringList{message});
    }

    // Refuses one write from each of the remaining blocks in a single session. That also shows
    // that a failed write does not keep the next block from being opened and written.
    void theOtherBlocksNameThemselvesWhenNotAcknowledged() {
        FaultPeer peer(*image_);
        peer.plan = [](const ParsedRequest& request, int) {
            return IsWrite(request) ? Reaction{Fault::Refuse} : Reaction{};
        };
        WifiFixture fixture;
        // Factory mode is on in each test here that opens the limiter information sheet.
        ParameterEditor& editor = Open(fixture, peer, true);
        Button(&editor, "modesButton")->click();
        // The button is pressed with Shift held. click() cannot carry a modifier, so a real mouse
        // event is sent.
        QTest::mouseClick(Button(&editor, "bbRegSet"), Qt::LeftButton, Qt::ShiftModifier);
        Button(&editor, "bbRegWrite")->click();
        Button(&editor, "normalisationButton")->click();
        // Emits the table's signal directly instead of imitating a double click, whose effect
        // depends on the platform's style.
        emit Find<QTableWidget>(&editor, "lvNormir")->cellActivated(0, 0);
        Button(&editor, "bNormirApply")->click();
        Button(&editor, "bNormirWrite")->click();
        Button(&editor, "optionsButton")->click();
        Button(&editor, "bbGlobalSet")->click();
        Button(&editor, "bbOptionsWrite")->click();
        Button(&editor, "clockButton")->click();
        Button(&editor, "bSyncClock")->click();
        Button(&editor, "informationButton")->click();
        Button(&editor, "bWriteInfo")->click();
        // This message reports a success, not a failed write, so it is taken out before the rest
        // are compared.
        fixture.prompt.messages.removeAll(QStringLiteral("Режим сконфигурирован!"));
        QStringList starts;
        // Keeps the text before the first exclamation mark, which names the block, and drops the
        // reason and page number checked in the test above.
        for (const QString& shown : fixture.prompt.messages)
            starts << shown.section(u'!', 0, 0);
        // The messages must come in the order of the clicks, one for each block. The limiter
        // information also gives just one, though its text takes two pages.
        QCOMPARE(starts, (QStringList{QStringLiteral("Режим №1 не записан в прибор"),
                                      QStringLiteral("Нормировки не записаны в прибор"),
                                      QStringLiteral("Настройки не записаны в прибор"),
                                      QStringLiteral("Часы прибора не установлены"),
                                      QStringLiteral("Информация об ограничителе не записана в "
                                                     "прибор")}));
        // The write buttons stay for another try.
        QVERIFY(Button(&editor, "bNormirWrite")->isEnabled());
    }

    // Makes the background traffic as dense as possible, does one write and then searches the
    // peer's request log. A foreign request between header and block would be taken as data, so
    // the stored value is checked as well as the order of requests.
    void noPollNorKeepAliveComesBetweenAWritesHeaderAndItsBlock() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        // Set before connecting, so keep-alives are frequent from the start of the link.
        main.session().setKeepAliveInterval(2);
        QVERIFY(fixture.Connect(peer.port()));
        // The monitoring poll as fast as it goes, before and after the write.
        Find<QSpinBox>(&main, "intervalSpin")->setValue(3);
        main.monitoring().SetPolling(true);
        Button(&main, "editorButton")->click();
        ParameterEditor& editor = main.editor();
        Button(&editor, "normalisationButton")->click();
        auto* list = Find<QTableWidget>(&editor, "lvNormir");
        // Row 3 is the value at offset 14 of page 0: 8 bytes come before the list and three 16-bit
        // values take 6 more. The stored page is read there below.
        emit list->cellActivated(3, 0);
        Find<QLineEdit>(&editor, "Q100")->setText(QStringLiteral("20000"));
        Button(&editor, "bNormirApply")->click();
        fixture.prompt.confirmations.push_back(true);
        // Runs the event loop, so polls and keep-alives really go out before the write.
        QTest::qWait(100);
        // The log is searched for the write from this index on.
        const std::size_t first = peer.requests().size();
        Button(&editor, "bNormirWrite")->click();
        // No message means that the write was acknowledged and its read-back matched.
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        // Gives the poll time to resume, which the count after the write depends on.
        QTest::qWait(100);
        main.monitoring().SetPolling(false);

        // The peer took the block right after the header: the page it stored is the one sent.
        QCOMPARE(ReadI16(peer.image().page(0), 8 + 6), 20000);
        const auto& requests = peer.requests();
        // The size stands for "not found", so the check after the loop fails if no write was
        // logged, before the index is used.
        std::size_t write = requests.size();
        for (std::size_t i = first; i < requests.size(); ++i)
            if (IsWrite(requests[i]))
                write = i;
        QVERIFY(write < requests.size());
        // The write, then its read-back, then the poll again.
        QVERIFY(IsRead(requests[write + 1], 0));
        int pollsAfter = 0;
        // Starts at write + 2, past the write itself and its read-back.
        for (std::size_t i = write + 2; i < requests.size(); ++i)
            pollsAfter += requests[i].function == kFunctionStatus ? 1 : 0;
        QVERIFY(pollsAfter > 0);
        int pollsBefore = 0;
        int keepAlives = 0;
        for (std::size_t i = 0; i < write; ++i) {
            pollsBefore += requests[i].function == kFunctionStatus ? 1 : 0;
            keepAlives += requests[i].function == kFunctionKeepAlive ? 1 : 0;
        }
        // Both kinds of traffic must have been running before the write, or their absence inside
        // it would prove nothing.
        QVERIFY(pollsBefore > 0);
        QVERIFY(keepAlives > 0);
    }

    // The same demand for two other kinds of write: the clock, sent as one payload, and the
    // information text, sent as pages. Their content is compared byte by byte, so a request
    // slipped in between would show up as wrong data.
    void theClockAndTheLimiterInformationGoWholeWhileThePollRuns() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make(true);
        main.session().setKeepAliveInterval(2);
        // The name given on connecting is the one expected after the time in the clock payload.
        QVERIFY(fixture.Connect(peer.port(), QStringLiteral("Сидоров")));
        Find<QCheckBox>(&main, "confirmWritesBox")->setChecked(false);
        Find<QSpinBox>(&main, "intervalSpin")->setValue(3);
        main.monitoring().SetPolling(true);
        Button(&main, "editorButton")->click();
        ParameterEditor& editor = main.editor();
        // A fixed time in place of the computer's makes the payload predictable. It is set before
        // the clock sheet opens.
        editor.clockSheet().SetComputerClock(
            [] { return QDateTime(QDate(2030, 1, 6), QTime(7, 8, 9)); });
        Button(&editor, "clockButton")->click();
        QTest::qWait(50);
        Button(&editor, "bSyncClock")->click();
        Button(&editor, "informationButton")->click();
        // The line break typed as "\n" is stored as CR LF, so the text takes 7 + 2 + 4 = 13 bytes
        // in the device.
        Find<QPlainTextEdit>(&editor, "memoInfo")->setPlainText(QStringLiteral("КОВЛ-02\nКран"));
        QTest::qWait(50);
        Button(&editor, "bWriteInfo")->click();
        QTest::qWait(50);
        main.monitoring().SetPolling(false);
        // Both writes have to pass their own checks before the peer's copy is examined.
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));

        // The clock payload as built: 9 s, 8 min, 7 h, 6 January (30), a Sunday, the name.
        QCOMPARE(peer.clockWrites.size(), 1U);
        const QByteArray clock = peer.clockWrites.front();
        // The year goes as two digits, so 2030 gives 30, which is 0x1E. The last of the seven
        // bytes is the day of the week, with 1 for Sunday.
        QCOMPARE(clock.left(7), QByteArray("\x09\x08\x07\x06\x01\x1E\x01", 7));
        // CP1251 takes one byte per letter, so the seven-letter name fills bytes 7 to 13.
        QCOMPARE(clock.mid(7, 7), QByteArray::fromStdString(Utf8ToCp1251("Сидоров")));
        // The two pages of the text, whole, in the order written.
        const std::string text = Utf8ToCp1251("КОВЛ-02\r\nКран");
        QVERIFY(std::equal(text.begin(), text.end(),
                           reinterpret_cast<const char*>(peer.image().page(22).data())));
        // A zero right after the 13 bytes ends the text, so nothing of an older, longer text can
        // show behind it.
        QCOMPARE(peer.image().page(22)[text.size()], 0);
        // The text fits on the first page, and the second must still begin with a zero rather than
        // hold old text.
        QCOMPARE(peer.image().page(23)[0], 0);
        int polls = 0;
        for (const ParsedRequest& request : peer.requests())
            polls += request.function == kFunctionStatus ? 1 : 0;
        // Confirms that the poll was really running during this test.
        QVERIFY(polls > 0);
    }

    // Closes the connection at a clock read that the open clock sheet makes by itself, so no click
    // starts the failure. The session reports the loss once, through the main window, and the
    // editor stops without a message of its own.
    void aLostLinkStopsTheEditorAndOnlyTheMainWindowSaysIt() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer);
        Button(&editor, "clockButton")->click();
        auto* deviceTime = Find<QLineEdit>(&editor, "deviceTime");
        // Needed so that the empty field after the loss means it was cleared.
        QVERIFY(!deviceTime->text().isEmpty());
        // The device goes at the next clock read.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionRead && request.subCode == kReadClock
                       ? Reaction{Fault::Close}
                       : Reaction{};
        };
        QTRY_VERIFY_WITH_TIMEOUT(fixture.window().session().linkLost(), 5000);
        QCOMPARE(fixture.prompt.messages, QStringList{QStringLiteral("Связь с прибором потеряна")});
        QVERIFY(editor.isVisible());
        // A time left standing would look like the device's present time.
        QVERIFY(deviceTime->text().isEmpty());
        QVERIFY(!editor.clockSheet().running());
        // The editor stays open, but no block can be read and the clock cannot be set over the
        // dead link.
        QVERIFY(!Find<QWidget>(&editor, "blockButtons")->isEnabled());
        QVERIFY(!Button(&editor, "bSyncClock")->isEnabled());
    }

    // Strings stored in the device must appear character for character. A QLabel guesses the
    // format of its text by default, so each label must either be fixed to plain text or hold a
    // text that Qt would not take for markup.
    void deviceTextsAreShownAsTextNeverAsMarkup() {
        // An image of its own, since the texts written here would otherwise reach the other tests
        // through image_.
        auto image = test::DeviceTestImage();
        WriteTextField(image->page(6), 0, 32, "<b>РП</b><img src=x>");
        WriteTextField(image->page(22), 0, 528, "<h1>Кран</h1>&amp;");
        FaultPeer peer(*image);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer, true);
        Button(&editor, "identificationButton")->click();
        QCOMPARE(Find<QLineEdit>(&editor, "eRegType")->text(),
                 QStringLiteral("<b>РП</b><img src=x>"));
        Button(&editor, "informationButton")->click();
        QCOMPARE(Find<QPlainTextEdit>(&editor, "memoInfo")->toPlainText(),
                 QStringLiteral("<h1>Кран</h1>&amp;"));
        // No label of the window would take a text as markup.
        for (QLabel* label : editor.findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()),
                     qPrintable(label->text()));
    }

  private:
    // Makes the window, connects it and opens the editor. The returned reference belongs to the
    // fixture's window, so it must not be used after the fixture is gone.
    ParameterEditor& Open(WifiFixture& fixture, FaultPeer& peer, bool factoryMode = false) {
        WifiMainWindow& main = fixture.Make(factoryMode);
        if (!fixture.Connect(peer.port()))
            qFatal("not connected");
        // Each write asked and answered Yes, so the tests speak of what the device did.
        Find<QCheckBox>(&main, "confirmWritesBox")->setChecked(false);
        Button(&main, "editorButton")->click();
        return main.editor();
    }

    // Shared by the tests and filled once in initTestCase(). A test that needs other contents
    // builds its own image.
    std::unique_ptr<RecorderImage> image_;
};

QTEST_MAIN(WifiEditorFaultsTest)
#include "wifi_editor_faults_test.moc"
