// The main window of KOVL_WIFI: its states and heights, the settings file, the connection and
// the adjuster's authorisation, the options panel, the keep-alive and the factory shortcuts.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "model/ini_file.h"
#include "qtui/chart_widget.h"
#include "qtui/looks.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/pictures.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "tools/sample/sample_generator.h"
#include "wifitool/monitoring_window.h"

using namespace kovl;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::WifiFixture;

namespace {

// Fixes the type to QPushButton. The options buttons are QToolButtons and are looked up with Find
// directly.
QPushButton* Button(WifiMainWindow& window, const char* name) {
    return Find<QPushButton>(&window, name);
}

// Counts what the peer has received, which may lag behind what the window has sent. Where the
// exact moment matters, the lock test below uses keepAlivesSent() of the session core instead.
int KeepAlives(const FaultPeer& peer) {
    int count = 0;
    for (const ParsedRequest& request : peer.requests())
        count += request.function == kFunctionKeepAlive ? 1 : 0;
    return count;
}

// Listening on port 0 lets the system pick a free port. The probe closes when it goes out of
// scope, so the returned number has no listener and a connection to it is refused.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Each test makes its own WifiFixture, which holds the window, the settings file and a scripted
// prompt. Text answers are taken from prompt.texts in the order the window asks, name first and
// then code; with no answer queued, the window behaves as if the adjuster had given none. A test
// that needs a device adds a FaultPeer and gives the window its port, either through
// fixture.Connect, which also authorises, or through SetAddress and a click on the connect button.
class WifiMainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test. Each peer below is built from *image_, so the pointer must
    // be set here.
    void initTestCase() { image_ = NewSampleImage({5, false}); }

    // With false the window comes up as at a first start, with the default service code hash
    // checked below. The tests that authorise use the plain fixture, where kTestCode is accepted.
    void firstStartHasTheDefaultsAndOnlyTheConnectRow() {
        WifiFixture fixture(false);
        WifiMainWindow& window = fixture.Make();
        QCOMPARE(window.windowTitle(), QStringLiteral("KOVL-Online Wi-Fi"));
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 192.168.4.1"));
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        QVERIFY(!Find<QWidget>(&window, "buttonPanel")->isVisible());
        QVERIFY(Find<QToolButton>(&window, "optionsButton")->isVisible());
        QCOMPARE(Find<QSpinBox>(&window, "portSpin")->value(), 8888);
        QCOMPARE(Find<QSpinBox>(&window, "intervalSpin")->value(), 300);
        QCOMPARE(Find<QSpinBox>(&window, "repeatsSpin")->value(), 20);
        QVERIFY(Find<QCheckBox>(&window, "confirmWritesBox")->isChecked());
        QVERIFY(Find<QCheckBox>(&window, "skinnedBox")->isChecked());
        QCOMPARE(window.settings().skinIndex, 0);
        QCOMPARE(window.settings().serviceCodeHash, std::string(kDefaultServiceCodeHash));
        // Both folders must already exist once the window is made, before anything has been saved
        // into them.
        QVERIFY(std::filesystem::is_directory(window.dataFolder()));
        QVERIFY(std::filesystem::is_directory(window.dataFilesFolder()));
        QCOMPARE(QString::fromStdString(window.dataFolder().filename().string()),
                 QStringLiteral("data"));
        QCOMPARE(QString::fromStdString(window.dataFilesFolder().filename().string()),
                 QStringLiteral("Data files"));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiStart")));
    }

    // Changes the settings through their widgets, closes the window, and reads the file from disk
    // rather than asking the window, so a value that was accepted but not saved is caught.
    void closingWritesEveryKeyButNeverTheAccessCode() {
        WifiFixture fixture;
        {
            WifiMainWindow& window = fixture.Make();
            auto* name = Find<QLineEdit>(&window, "adjusterNameEdit");
            name->setText(QStringLiteral("  Петров П.П.  "));
            // setText() does not emit editingFinished(), which QLineEdit sends on Enter or loss of
            // focus, so it is emitted by hand. The blanks around the name must be gone from the
            // file.
            emit name->editingFinished();
            fixture.SetAddress(QStringLiteral("10.0.0.7"), 9001);
            Find<QSpinBox>(&window, "intervalSpin")->setValue(1500);
            Find<QSpinBox>(&window, "repeatsSpin")->setValue(4);
            Find<QCheckBox>(&window, "confirmWritesBox")->setChecked(false);
            Find<QCheckBox>(&window, "rememberPositionBox")->setChecked(false);
            // One step from look 0, the default index, gives the 1 expected under NumSkin.
            Find<QPushButton>(&window, "nextLookButton")->click();
            window.move(40, 50);
            window.close();
        }
        // In the reads below the fallback differs from the expected value, such as true where
        // false is expected or -1 for a position. A key missing from the file therefore fails the
        // comparison instead of passing by its default.
        const IniFile ini = IniFile::Load(fixture.iniPath()).value();
        QCOMPARE(QString::fromStdString(ini.ReadString("Main", "NName", "")),
                 QStringLiteral("Петров П.П."));
        QCOMPARE(ini.ReadString("Main", "Host", ""), std::string("10.0.0.7"));
        QCOMPARE(ini.ReadInteger("Main", "Port", 0), 9001);
        QCOMPARE(ini.ReadInteger("Main", "Interval", 0), 1500);
        QCOMPARE(ini.ReadInteger("Main", "Repeats", 0), 4);
        // Key and widget names differ: Check is confirmWritesBox, OnMemo is rememberPositionBox
        // and Skin is skinnedBox, which was left checked.
        QCOMPARE(ini.ReadBool("Main", "Check", true), false);
        QCOMPARE(ini.ReadBool("Main", "OnMemo", true), false);
        QCOMPARE(ini.ReadBool("Main", "Skin", false), true);
        QCOMPARE(ini.ReadInteger("Skin", "NumSkin", -1), 1);
        // The position is written even with rememberPositionBox unchecked. It is compared with the
        // window's real position and not with 40 and 50, since the window system may place the
        // window elsewhere.
        QCOMPARE(ini.ReadInteger("Main", "Left", -1), fixture.window().pos().x());
        QCOMPARE(ini.ReadInteger("Main", "Top", -1), fixture.window().pos().y());
        // The hash the administrator put there stays; the code itself is nowhere.
        QVERIFY(
            ServiceCodeMatches(QString::fromStdString(ini.ReadString("Main", "ServiceCode", "")),
                               kovl::test::kTestCode));
        QFile file(QString::fromStdString(fixture.iniPath().string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is searched, not single keys, so the code would be found under any name.
        // It is decoded from CP1251 first, because the search is for Unicode text.
        QVERIFY(!FromCp1251(file.readAll().toStdString()).contains(kovl::test::kTestCode));

        // Read back at the next start.
        fixture.Destroy();
        // A second window on the same settings file stands for the next start of the program.
        WifiMainWindow& again = fixture.Make();
        QCOMPARE(again.windowTitle(), QStringLiteral("Наладчик: Петров П.П."));
        QCOMPARE(Button(again, "connectButton")->text(), QStringLiteral("Подключиться к 10.0.0.7"));
        QCOMPARE(Find<QSpinBox>(&again, "repeatsSpin")->value(), 4);
    }

    void aStoredPositionOffTheDesktopIsPulledBack() {
        WifiFixture fixture;
        {
            // The position is put into the file before Make(), because the window reads its
            // settings when it is made.
            IniFile ini = IniFile::Load(fixture.iniPath()).value();
            ini.WriteInteger("Main", "Top", 50000);
            ini.WriteInteger("Main", "Left", 60000);
            QVERIFY(ini.Save(fixture.iniPath()).ok());
        }
        WifiMainWindow& window = fixture.Make();
        const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(window.pos().y() < desktop.bottom());
        QVERIFY(window.pos().x() < desktop.right());
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the + 1.
        // On a desktop of 1080 rows from 0, bottom() is 1079, and a window 300 high may start at
        // 780 at the latest: 780 + 300 = 1080.
        QVERIFY(window.pos().y() + window.sizeHint().height() <= desktop.bottom() + 1);
    }

    // Walks through the states Idle, Authorised, Options, Authorised, FactoryWrite and Idle on one
    // connection, and compares heights with each other instead of with fixed numbers, which would
    // depend on fonts and style. The window is made with factory mode on, or the Ctrl+Alt+R step
    // would not work.
    void heightsFollowTheStates() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make(true);
        // Lets pending layout and resize events run, so that the height noted next is the settled
        // one.
        QApplication::processEvents();
        const int idle = window.height();
        QVERIFY(fixture.Connect(peer.port()));
        // The resize may arrive later than the change of state, so the height is waited for.
        QTRY_VERIFY(window.height() > idle);
        const int authorised = window.height();
        QVERIFY(Find<QWidget>(&window, "buttonPanel")->isVisible());
        QVERIFY(!Button(window, "writeFileButton")->isVisible());

        window.OpenOptions();
        QApplication::processEvents();
        QCOMPARE(window.state(), WifiMainWindow::State::Options);
        QVERIFY(Find<QWidget>(&window, "optionsPanel")->isVisible());
        QVERIFY(!Button(window, "connectButton")->isVisible());
        // Closing the options returns to Authorised, the state they were opened from, and to the
        // same height.
        Find<QToolButton>(&window, "optionsCloseButton")->click();
        QApplication::processEvents();
        QCOMPARE(window.state(), WifiMainWindow::State::Authorised);
        QTRY_COMPARE(window.height(), authorised);
        QVERIFY(fixture.labels.contains(QStringLiteral("Options")));

        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(window.state(), WifiMainWindow::State::FactoryWrite);
        QVERIFY(Button(window, "writeFileButton")->isVisible());
        QTRY_VERIFY(window.height() > authorised);

        // While connected the same button disconnects. From FactoryWrite this must lead directly
        // to Idle and take the extra row away.
        Button(window, "connectButton")->click();
        QApplication::processEvents();
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        QTRY_COMPARE(window.height(), idle);
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 127.0.0.1"));
    }

    // The counterpart of the heights test: the same device and authorisation, but Make(false).
    void withoutFactoryModeItsShortcutsDoNothing() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make(false);
        QVERIFY(fixture.Connect(peer.port()));
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(window.state(), WifiMainWindow::State::Authorised);
        QVERIFY(!Button(window, "writeFileButton")->isVisible());
        // Neither a question nor a write of page 7 may come from either shortcut, so both the
        // prompt and the peer's request log are checked.
        QVERIFY(fixture.prompt.confirmationTexts.isEmpty());
        QCOMPARE(peer.RequestsOf(kFunctionWrite, kWritePage, 7), 0);
    }

    void aFailedConnectionNamesTheAddressAsTyped() {
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        const quint16 port = ClosedPort();
        fixture.SetAddress(QStringLiteral(" 127.0.0.1 "), port);
        Button(window, "connectButton")->click();
        // The doubled blanks are intended: one belongs to the sentence and one was typed with the
        // address. The message shows the text as entered, not the trimmed form.
        QCOMPARE(fixture.prompt.messages,
                 QStringList{
                     QStringLiteral("Невозможно подключиться к  127.0.0.1  на порт %1").arg(port)});
        QVERIFY(!window.session().connected());
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiConnect")));

        // The same address with its blanks reaches a device: they are trimmed for the connection.
        FaultPeer peer(*image_);
        fixture.SetAddress(QStringLiteral(" 127.0.0.1 "), peer.port());
        // Queued in the order of the two prompts. Swapped, the code would be taken as the name.
        fixture.prompt.texts = {QStringLiteral("Иванов"), kovl::test::kTestCode};
        Button(window, "connectButton")->click();
        QVERIFY(window.session().authorised());
    }

    // Follows one window through four connections: no name given, a wrong code, the right code,
    // and a reconnect after that. The steps build on each other, because the name and the accepted
    // code are remembered between them.
    void theAdjusterIsAskedForNameAndCodeAndAWrongCodeLeavesOnlyDisconnect() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        fixture.SetAddress(QStringLiteral("127.0.0.1"), peer.port());

        // No name: connected, nothing else.
        Button(window, "connectButton")->click();
        // No text is queued, so the name prompt brings nothing, and the code must not be asked for
        // after it.
        QCOMPARE(fixture.prompt.textCaptions, QStringList{QStringLiteral("Введите ФИО наладчика")});
        QVERIFY(window.session().connected());
        QVERIFY(!window.session().authorised());
        QCOMPARE(Button(window, "connectButton")->text(), QStringLiteral("Отключиться"));
        // Connected but not authorised still counts as Idle; the panel depends on authorisation,
        // not on the link.
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        Button(window, "connectButton")->click();
        QVERIFY(!window.session().connected());

        // A wrong code: the message, still only disconnect.
        fixture.prompt.textCaptions.clear();
        // The captions are cleared before each step, so a comparison sees only the prompts of that
        // connection.
        fixture.prompt.texts = {QStringLiteral("Сидоров"), QStringLiteral("неверно")};
        Button(window, "connectButton")->click();
        QCOMPARE(fixture.prompt.textCaptions, (QStringList{QStringLiteral("Введите ФИО наладчика"),
                                                           QStringLiteral("Введите код доступа")}));
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Введите правильный код доступа!")});
        QVERIFY(window.session().connected());
        QVERIFY(!window.session().authorised());
        // The name is kept although the code was wrong, which is why the next connection asks for
        // the code alone.
        QCOMPARE(window.windowTitle(), QStringLiteral("Наладчик: Сидоров"));
        // The call goes past the hidden button panel, so the refusal has to come from
        // OpenMonitoring itself.
        window.OpenMonitoring();
        QVERIFY(!window.monitoring().isVisible());
        Button(window, "connectButton")->click();

        // The next connect asks for the code again; the right one authorises.
        fixture.prompt.textCaptions.clear();
        fixture.prompt.texts = {kovl::test::kTestCode};
        Button(window, "connectButton")->click();
        QCOMPARE(fixture.prompt.textCaptions, QStringList{QStringLiteral("Введите код доступа")});
        QVERIFY(window.session().authorised());
        QCOMPARE(window.state(), WifiMainWindow::State::Authorised);
        QVERIFY(fixture.labels.contains(QStringLiteral("vadura")));
        // The code is never a label, a caption or a prompt's initial text.
        for (const QString& label : fixture.labels)
            QVERIFY(!label.contains(kovl::test::kTestCode));
        // filter() finds the code as part of a longer text as well, not only as a whole entry.
        QVERIFY(fixture.prompt.textInitials.filter(kovl::test::kTestCode).isEmpty());

        // Accepted once, not asked again after a disconnect.
        Button(window, "connectButton")->click();
        fixture.prompt.textCaptions.clear();
        // The queue of answers is empty by now, so a repeated question would leave the session
        // unauthorised and fail the last check.
        Button(window, "connectButton")->click();
        QVERIFY(fixture.prompt.textCaptions.isEmpty());
        QVERIFY(window.session().authorised());
    }

    // The title shows that the blank name replaced the earlier one, and the prompt at the next
    // connection shows that it is not taken for a name.
    void aNameOfBlanksCountsAsNone() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        auto* name = Find<QLineEdit>(&window, "adjusterNameEdit");
        name->setText(QStringLiteral("Кузнецов"));
        emit name->editingFinished();
        QCOMPARE(window.windowTitle(), QStringLiteral("Наладчик: Кузнецов"));
        name->setText(QStringLiteral("    "));
        emit name->editingFinished();
        QCOMPARE(window.windowTitle(), QStringLiteral("KOVL-Online Wi-Fi"));
        // Connect answers both prompts, so it succeeds either way; the first caption is what
        // proves that the name was asked for.
        QVERIFY(fixture.Connect(peer.port()));
        QCOMPARE(fixture.prompt.textCaptions.first(), QStringLiteral("Введите ФИО наладчика"));
    }

    void resetPutsTheDefaultAddressBack() {
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        fixture.SetAddress(QStringLiteral("10.1.1.1"), 8888);
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 10.1.1.1"));
        window.OpenOptions();
        Find<QPushButton>(&window, "addressResetButton")->click();
        QCOMPARE(Find<QLineEdit>(&window, "addressEdit")->text(), QStringLiteral("192.168.4.1"));
        QVERIFY(fixture.labels.contains(QStringLiteral("IPDef")));
        // The connect button is hidden while the options are open, so its text is checked after
        // closing them.
        window.CloseOptions();
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 192.168.4.1"));
    }

    void anAddressGivenOnTheCommandLineIsUsedAsIfTyped() {
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        window.UseAddress(QStringLiteral("127.0.0.1"), 9999);
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 127.0.0.1"));
        QCOMPARE(Find<QSpinBox>(&window, "portSpin")->value(), 9999);
        window.UseAddress(QStringLiteral("1234567890123456789"), 8888);
        QCOMPARE(Find<QLineEdit>(&window, "addressEdit")->text(),
                 QStringLiteral("123456789012345"));
    }

    // Covers three phases on one window: connected without authorisation, authorised, and
    // authorised with the panel locked.
    void theKeepAliveGoesOnlyWhileAuthorisedAndThePanelIsFree() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        // Shortened so that several keep-alives fall within the waits below.
        window.session().setKeepAliveInterval(30);
        fixture.SetAddress(QStringLiteral("127.0.0.1"), peer.port());
        Button(window, "connectButton")->click(); // no name given: not authorised
        QVERIFY(window.session().connected());
        // Connected but not authorised: nothing is scheduled that could send one.
        QVERIFY(!window.session().core().NextWakeUp().has_value());
        // Disconnects, so that fixture.Connect can start a fresh connection and authorise it.
        Button(window, "connectButton")->click();
        QCOMPARE(KeepAlives(peer), 0);

        QVERIFY(fixture.Connect(peer.port()));
        QTRY_VERIFY_WITH_TIMEOUT(KeepAlives(peer) >= 2, 3000);

        // None while the panel is locked, counted where they are sent; they go on after it.
        device::Session& core = window.session().core();
        // -1 means not unlocked yet; a real count is 0 or more, so the wait below can tell the two
        // apart.
        int atUnlock = -1;
        // The count is taken inside the countdown signal, at the moment it reaches 0. Read after
        // the wait, it could already include keep-alives sent since the unlock. The connection is
        // made before the lock, so no countdown step is missed.
        connect(&window.session(), &DeviceSession::panelCountdown, &window, [&](int seconds) {
            if (seconds == 0)
                atUnlock = core.keepAlivesSent();
        });
        window.LockPanelFor(1000);
        // Read before the event loop runs again, so no timer can send a keep-alive between the
        // lock and this count.
        const int atLock = core.keepAlivesSent();
        QVERIFY(!Find<QWidget>(&window, "buttonPanel")->isEnabled());
        QCOMPARE(window.statusText(), QStringLiteral("Подождите 1 с…"));
        QTRY_VERIFY_WITH_TIMEOUT(atUnlock >= 0, 5000);
        QCOMPARE(atUnlock, atLock);
        QTRY_VERIFY_WITH_TIMEOUT(core.keepAlivesSent() > atLock, 5000);
        // At most atLock of the received ones were sent before the lock, so one more at the peer
        // proves that a later one arrived.
        QTRY_VERIFY_WITH_TIMEOUT(KeepAlives(peer) >= atLock + 1, 5000);
        QVERIFY(Find<QWidget>(&window, "buttonPanel")->isEnabled());
        QCOMPARE(window.statusText(), QString());
    }

    // Reads a whole image with a short keep-alive interval and then searches the peer's request
    // log, where a keep-alive between the pages would show up by its position.
    void noKeepAliveDuringAWholeImageRead() {
        FaultPeer peer(*image_);
        // Slow pages, so the read outlasts many keep-alive periods.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionRead && request.subCode == kReadPage
                       ? Reaction{Fault::Late, 2}
                       : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        window.session().setKeepAliveInterval(20);
        QVERIFY(fixture.Connect(peer.port()));
        // Proves that keep-alives were running before the read, so their absence during it means
        // something.
        QTRY_VERIFY_WITH_TIMEOUT(KeepAlives(peer) >= 1, 3000);
        QVERIFY(fixture.RunToEnd([&] { window.ReadRecorder(); }));
        const auto& requests = peer.requests();
        // Each match overwrites the index, so the loops leave the last readiness request and the
        // last request for page 745.
        std::size_t readiness = 0;
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (requests[i].function == kFunctionRead && requests[i].subCode == kReadReadiness)
                readiness = i;
        std::size_t lastPage = 0;
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (requests[i].function == kFunctionRead && requests[i].page == 745)
                lastPage = i;
        // Pages 0 to 745 take at least 746 requests. With the first one right after the readiness
        // request, page 745 comes no earlier than readiness + 746. The check also fails if page
        // 745 was never requested, since lastPage then stays 0.
        QVERIFY(lastPage > readiness + 745);
        for (std::size_t i = readiness; i <= lastPage; ++i)
            QVERIFY(requests[i].function != kFunctionKeepAlive);
        QTRY_VERIFY_WITH_TIMEOUT(KeepAlives(peer) >= 2, 3000); // and back afterwards
    }

    void aPeerThatClosesDisconnects() {
        // Held by pointer so that the peer can be destroyed in the middle of the test while the
        // window lives on.
        auto peer = std::make_unique<FaultPeer>(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer->port()));
        // Destroying the peer closes its end of the connection. The window must notice this
        // without any action by the user.
        peer.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!window.session().connected(), 3000);
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 127.0.0.1"));
    }

    // The peer stays connected but stops answering status requests, so the loss has to be found by
    // time and not by a closed socket. The test then checks what the main window and the
    // monitoring window each show, and that a new connection clears it.
    void aLostLinkIsSaidOnceAndTheWindowsStop() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        monitoring.SetPolling(true);
        QTRY_VERIFY_WITH_TIMEOUT(monitoring.pollCounter() >= 2, 5000);
        // Noted before the answers stop, so that a chart emptied by the loss would be caught
        // later.
        const auto points = monitoring.chart().State().series.at(0).points.size();
        // The device stops answering: for 5 s no status comes.
        peer.plan = [](const ParsedRequest& request, int) {
            // Requests of other kinds are still answered; the missing status alone must count as a
            // lost link.
            return request.function == kFunctionStatus ? Reaction{Fault::Drop} : Reaction{};
        };
        // The spy is set up before the wait and kept to the end, so a second announcement would be
        // counted as well.
        QSignalSpy shown(&window, &WifiMainWindow::linkLostShown);
        // The limit leaves room for the 5 s of silence and the time needed to notice it.
        QVERIFY(shown.wait(15000));
        const QString said = QStringLiteral("Связь с прибором потеряна");
        QCOMPARE(fixture.prompt.messages, QStringList{said});
        QCOMPARE(fixture.prompt.messageTitles, QStringList{QStringLiteral("KOVL-Online Wi-Fi")});
        QCOMPARE(fixture.prompt.messageIcons, QList<Prompt::Icon>{Prompt::Icon::Warning});
        QCOMPARE(window.statusText(), said);
        QVERIFY(Find<QLabel>(&window, "statusLabel")->isVisible());
        QCOMPARE(window.state(), WifiMainWindow::State::Idle);
        QCOMPARE(Button(window, "connectButton")->text(),
                 QStringLiteral("Подключиться к 127.0.0.1"));
        // Monitoring keeps its chart, says it stopped, and shows no value as live.
        QVERIFY(monitoring.isVisible());
        QVERIFY(!monitoring.polling());
        // At least as many, not exactly: a last status may still add a point before the link is
        // given up.
        QVERIFY(monitoring.chart().State().series.at(0).points.size() >= points);
        QCOMPARE(monitoring.chart().State().title, QString::fromUtf8(kChartStoppedTitle));
        QCOMPARE(monitoring.windowTitle(), QStringLiteral("Нет связи"));
        // The value cell must be empty, so that the last reading is not mistaken for a current
        // one.
        QCOMPARE(Find<QTableWidget>(&monitoring, "leftValues")->item(0, 1)->text(), QString());
        QVERIFY(!Find<QCheckBox>(&monitoring, "pollBox")->isEnabled());
        kovl::test::Picture(&window, QStringLiteral("main-link-lost"));
        kovl::test::Picture(&monitoring, QStringLiteral("monitoring-stopped"));
        // Once: nothing more is said, nothing more is sent.
        QVERIFY(!window.session().core().NextWakeUp().has_value());
        QCOMPARE(shown.count(), 1);
        monitoring.close();

        // Connected again, the status line is clear.
        peer.plan = nullptr;
        // The peer object is the same one, now without a plan, so its answers are normal again.
        QVERIFY(fixture.Connect(peer.port()));
        QCOMPARE(window.statusText(), QString());
        QVERIFY(!Find<QLabel>(&window, "statusLabel")->isVisible());
    }

    void theNamePromptHasNoTextOfItsOwn() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        fixture.SetAddress(QStringLiteral("127.0.0.1"), peer.port());
        fixture.prompt.texts = {QStringLiteral("Иванов"), kovl::test::kTestCode};
        Button(window, "connectButton")->click();
        QCOMPARE(fixture.prompt.textCaptions.first(), QStringLiteral("Введите ФИО наладчика"));
        // The caption carries the whole question, so the label of the first prompt, the one for
        // the name, is empty.
        QCOMPARE(fixture.prompt.textLabels.first(), QString());
        QVERIFY(window.session().authorised());
    }

    // Checks the index arithmetic first and then that the looks really differ on screen.
    void fourLooksInTurnAndThePlainOne() {
        QCOMPARE(NextLook(0), 1);
        QCOMPARE(NextLook(3), 0);
        // Indexes wrap in both directions: -1 becomes 3 and 9 becomes 9 - 2 x 4 = 1. A bare % in
        // C++ would give -1 for the first, which is no valid look.
        QCOMPARE(LookIndex(-1), 3);
        QCOMPARE(LookIndex(9), 1);
        // Read before the loop changes the application's style, as the reference for the last
        // check.
        const QString plain = QApplication::style()->name();
        QStringList seen;
        for (int look = 0; look < kLookCount; ++look) {
            ApplyLook(true, look);
            // Style name and window colour together identify a look, so two looks may share a
            // style if their colours differ.
            seen << QApplication::style()->name() +
                        QApplication::palette().color(QPalette::Window).name();
        }
        // Two looks with the same style and colour would collapse into one entry and leave fewer
        // than kLookCount.
        seen.removeDuplicates();
        QCOMPARE(seen.size(), kLookCount);
        ApplyLook(false, 2);
        // With skins off the plain style must come back, although a look index of 2 was passed
        // along.
        QCOMPARE(QApplication::style()->name(), plain);
    }

  private:
    std::unique_ptr<RecorderImage> image_;
};

QTEST_MAIN(WifiMainWindowTest)
#include "wifi_main_window_test.moc"
