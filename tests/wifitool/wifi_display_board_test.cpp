// The display board of KOVL_WIFI: the indicators' texts and colour from the status, the pace
// of the alert, mute, a failed poll, the mouse and the close button.

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/pictures.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "tools/sample/sample_generator.h"
#include "wifitool/alert_sound.h"
#include "wifitool/display_board.h"

using namespace kovl;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::WifiFixture;

namespace {

// Sets the first sensor load apart from the other three, so a case can put the highest load either
// in the first place or elsewhere. The indicator values stay fixed, so the expected texts do not
// depend on the loads.
StatusRecord Loads(std::int16_t first, std::int16_t others) {
    StatusRecord record;
    record.sensorLoad = {first, others, others, others};
    record.indicator1 = 1234;
    record.indicator2 = 705;
    return record;
}

} // namespace

// Each test gets a new peer and a new connected window from init(). A test puts a record into
// peer_->status or a rule into peer_->plan, then calls Tick() itself or lets the board's own
// ticking run, and looks at the indicators, the sound's request count or the peer's request
// counts.
class WifiDisplayBoardTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The expected texts have a decimal comma, as in "12,3", which the Russian locale gives on
        // any machine.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        image_ = NewSampleImage({4, false});
    }

    void init() {
        peer_ = std::make_unique<FaultPeer>(*image_);
        fixture_ = std::make_unique<WifiFixture>();
        fixture_->Make();
        // The window has to exist before it can connect. A QVERIFY that fails in init() makes
        // QtTest skip the test function, so no test runs without a link.
        QVERIFY(fixture_->Connect(peer_->port()));
    }
    void cleanup() {
        // The reverse of init(): the window and its connection go while the peer they talk to
        // still exists.
        fixture_.reset();
        peer_.reset();
    }

    void opensBorderlessMaximisedAndBlack() {
        WifiMainWindow& window = fixture_->window();
        Find<QPushButton>(&window, "boardButton")->click();
        DisplayBoard& board = window.board();
        QVERIFY(board.isVisible());
        QVERIFY(board.isModal());
        QVERIFY(board.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(board.windowState() & Qt::WindowMaximized);
        QCOMPARE(board.palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(board.ticking());
        QCOMPARE(Find<QWidget>(&board, "boardBar")->height(), kBoardBarHeight);
        Find<QToolButton>(&board, "boardCloseButton")->click();
        QVERIFY(!board.isVisible());
        QVERIFY(!board.ticking());
        QVERIFY(fixture_->labels.contains(QStringLiteral("Tablo")));
    }

    void indicatorsShowTheStatusAndIndicator1TheWorstLoad() {
        DisplayBoard& board = fixture_->window().board();
        const struct {
            std::int16_t first, others;
            // The loads behind the third case are {5000, 11200, 11200, 11200}. The first alone
            // would be green, so red shows that the highest of the four decides. The last case
            // keeps a negative load green.
            QColor colour;
        } cases[] = {{8999, 5000, QColor(0x00, 0xFF, 0x00)},
                     {10999, 5000, QColor(Qt::yellow)},
                     {5000, 11200, QColor(Qt::red)},
                     {-150, -150, QColor(0x00, 0xFF, 0x00)}};
        for (const auto& c : cases) {
            peer_->status = EncodeStatusRecord(Loads(c.first, c.others));
            // Tick() has polled and updated the indicators by the time it returns, so the checks
            // need no waiting.
            board.Tick();
            QCOMPARE(board.indicator1Color(), c.colour);
            QCOMPARE(board.indicator1().palette().color(QPalette::WindowText), c.colour);
        }
        // Indicator 1 takes its colour from the sensor loads but its number from the record: 1234
        // is 12.34, shown as 12,3. For indicator 2, 705 is 7.05, rounded up to 7,1.
        QCOMPARE(board.indicator1().text(), QStringLiteral("12,3"));
        QCOMPARE(board.indicator2().text(), QStringLiteral("7,1"));
        // A screen reader reads the load too.
        QCOMPARE(board.indicator1().accessibleDescription(), QStringLiteral("12,3"));
        QCOMPARE(board.indicator2().accessibleDescription(), QStringLiteral("7,1"));
        QVERIFY(!board.showsNoLink());

        // With an error bit set, indicator 1 shows the error number in place of 12,3, so 13
        // becomes E-13.
        StatusRecord failing = Loads(11200, 0);
        failing.bits[kStatusErrors2] = 0x01;
        failing.errorNumber = 13;
        peer_->status = EncodeStatusRecord(failing);
        board.Tick();
        QCOMPARE(board.indicator1().text(), QStringLiteral("E-13"));
        QCOMPARE(board.indicator1Color(), QColor(Qt::red));
    }

    void theAlertSoundsEverySecondTickOnRedAndNotWhenMuted() {
        DisplayBoard& board = fixture_->window().board();
        peer_->status = EncodeStatusRecord(Loads(5000, 5000));
        for (int i = 0; i < 4; ++i)
            board.Tick();
        QCOMPARE(board.sound().requests(), 0); // green never sounds
        peer_->status = EncodeStatusRecord(Loads(11200, 5000));
        // requests() counts up over the board's life, so the red ticks are measured from here.
        const int before = board.sound().requests();
        for (int i = 0; i < 8; ++i)
            board.Tick();
        // Eight ticks at one sound in two would give 4. One is missing because the count begun
        // under green must first run out.
        QCOMPARE(board.sound().requests() - before, 3); // the first after the next reload
        Find<QToolButton>(&board, "soundButton")->click();
        QVERIFY(board.muted());
        const int muted = board.sound().requests();
        for (int i = 0; i < 8; ++i)
            board.Tick();
        QCOMPARE(board.sound().requests(), muted);
        Find<QToolButton>(&board, "soundButton")->click();
        QVERIFY(!board.muted());
    }

    void aFailedPollStopsTheBoardUntilItOpensAgain() {
        WifiMainWindow& window = fixture_->window();
        // A short interval lets the three keep-alives awaited below come well within their
        // timeout.
        window.session().setKeepAliveInterval(50);
        window.OpenBoard();
        DisplayBoard& board = window.board();
        QVERIFY(board.ticking());
        // Status requests alone are dropped. The rest get the default reaction, so the link itself
        // stays up.
        peer_->plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionStatus ? Reaction{Fault::Drop} : Reaction{};
        };
        // Tick() is not called here: the board's own timer has to poll, miss the answer and stop
        // itself.
        QTRY_VERIFY_WITH_TIMEOUT(!board.ticking(), 5000);
        // No number, all lamps off: "Нет связи", also for a screen reader.
        QVERIFY(board.showsNoLink());
        for (BoardIndicator* indicator : {&board.indicator1(), &board.indicator2()}) {
            QCOMPARE(indicator->text(), QStringLiteral("Нет связи"));
            QCOMPARE(indicator->accessibleDescription(), QStringLiteral("Нет связи"));
            QCOMPARE(indicator->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        }
        // The colour the board reports must not stay green either, or a lost link would look like
        // a normal load.
        QVERIFY(board.indicator1Color() != QColor(0x00, 0xFF, 0x00));
        kovl::test::Picture(&board, QStringLiteral("board-no-link"));
        // Stopped for good: the link stays free for the keep-alives, and no status is asked.
        const int statuses = peer_->RequestsOf(kFunctionStatus, 0, 0);
        const int keepAlives = window.session().core().keepAlivesSent();
        // Three more keep-alives prove that time has passed on a live link. Without them an
        // unchanged status count would mean nothing.
        QTRY_VERIFY_WITH_TIMEOUT(window.session().core().keepAlivesSent() >= keepAlives + 3, 5000);
        QCOMPARE(peer_->RequestsOf(kFunctionStatus, 0, 0), statuses);
        QVERIFY(!board.ticking());
        board.close();
        // The peer answers status requests again before the board reopens, so ticking is not
        // stopped by the old rule.
        peer_->plan = nullptr;
        window.OpenBoard();
        QVERIFY(board.ticking());
        board.close();
    }

    void theMouseHidesAndShowsTheIndicators() {
        WifiMainWindow& window = fixture_->window();
        window.OpenBoard();
        DisplayBoard& board = window.board();
        QTest::mouseClick(&board.indicator1(), Qt::RightButton);
        QVERIFY(!board.indicator1().isVisible());
        QVERIFY(board.indicator2().isVisible());
        // The last one shown stays: a right click on it brings the other back.
        QTest::mouseClick(&board.indicator2(), Qt::RightButton);
        QVERIFY(board.indicator1().isVisible());
        QVERIFY(board.indicator2().isVisible());
        // With both shown again, the same right click on indicator 2 now hides it, and a left
        // click on the remaining one brings it back.
        QTest::mouseClick(&board.indicator2(), Qt::RightButton);
        QVERIFY(!board.indicator2().isVisible());
        QTest::mouseClick(&board.indicator1(), Qt::LeftButton);
        QVERIFY(board.indicator2().isVisible());
        QVERIFY(board.windowState() & Qt::WindowMaximized);
        // Escape takes the board out of the maximised state but leaves it open, so it is closed
        // explicitly.
        QTest::keyClick(&board, Qt::Key_Escape);
        QVERIFY(!(board.windowState() & Qt::WindowMaximized));
        QVERIFY(board.isVisible());
        board.close();
    }

    void theAlertIsAShortWavOfTheResources() {
        QFile wav(QStringLiteral(":/sounds/PIK.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        QVERIFY(bytes.startsWith("RIFF"));
        // Bytes 4 to 7 of a RIFF file hold its size, so the check skips them and takes the form
        // type and first chunk name from 8 to 15.
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QVERIFY(bytes.size() > 1000);
        QVERIFY(bytes.size() < 64 * 1024);
        // QFile names a resource with ":/" and a URL with "qrc:/", so both paths must point to the
        // same file.
        QCOMPARE(QString::fromLatin1(kAlertSoundUrl), QStringLiteral("qrc:/sounds/PIK.wav"));
    }

    void theDigitsFillTheirPanel() {
        BoardIndicator indicator;
        indicator.show();
        indicator.resize(2000, 400);
        // Lets the resize event arrive before the digit size is read.
        QApplication::processEvents();
        // Here the height limits the digits: 300 is three quarters of 400, while a quarter of the
        // width would allow 500.
        QCOMPARE(indicator.digitSize(), 300);
        indicator.resize(800, 400);
        QApplication::processEvents();
        // The height is unchanged, but now the width limits them: a quarter of 800 is 200.
        QCOMPARE(indicator.digitSize(), 200);
    }

  private:
    // Built once in initTestCase() and used for every peer, while the other two members are
    // replaced for each test.
    std::unique_ptr<RecorderImage> image_;
    std::unique_ptr<FaultPeer> peer_;
    std::unique_ptr<WifiFixture> fixture_;
};

QTEST_MAIN(WifiDisplayBoardTest)
#include "wifi_display_board_test.moc"
