// "Нормировка датчиков": against kovl-cli simulate the zero and nominal points land at page 0
// offset 16 x mode + 2 x sensor (+ 8); against a peer of our own the entry and its failures,
// the sensor choice, the relays, a mode change on the device, the recalculation, the E-13 case,
// the 10-failures rule and the leave with the panel locked.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/status_record.h"
#include "qtui/prompt.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/pictures.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/service_mode_window.h"

using namespace kovl;
using kovl::test::Differences;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::SimulateProcess;
using kovl::test::WifiFixture;

namespace {

// Ticks are driven by the tests; the waits kept short.
ServiceModeTimings FastTimings() {
    // The tick of an hour keeps the window's own timer from firing during a test, so the test
    // decides through TickThrough() when an exchange takes place. The two short waits just save
    // time.
    ServiceModeTimings timings;
    timings.tick = Milliseconds{3600 * 1000};
    timings.afterEntry = Milliseconds{20};
    timings.afterPoint = Milliseconds{20};
    return timings;
}

// One tick, waited for until it is through.
bool TickThrough(ServiceModeWindow& window) {
    // The count is taken before Tick(), because its growth is what shows that the tick has ended.
    // qWaitFor() runs the event loop meanwhile and gives up after 10 s. A tick whose exchange
    // failed is counted too, which the test of ten failures relies on.
    const int before = window.ticks();
    window.Tick();
    return QTest::qWaitFor([&] { return window.ticks() > before; }, 10000);
}

// Entered and opened, waited for.
bool Entered(ServiceModeWindow& window) {
    // Waits for the window to show. A refused entry leaves it hidden, so this would use up its 10
    // s and return false; enteringFailsOrOpensIdle() waits for the entered signal instead.
    window.Enter();
    return QTest::qWaitFor([&] { return window.isVisible(); }, 10000);
}

// The service commands the peer received: (page, sensor, action, relays).
struct Command {
    // The tests meet three forms: {0, sensor, 0, relays} stays in the service mode, action 1 or 2
    // in its place takes the zero or the nominal point, and {1, 0, 0, 0} leaves. Sensors count
    // from 0.
    int page, sensor, action, relays;
    bool operator==(const Command&) const = default;
};
// Keeps the order of arrival, so back() is the latest command; it needs at least one, which an
// entry provides. The general request fields are reused: subCode is the sensor, lengthLow the
// action and lengthHigh the relay byte.
std::vector<Command> Commands(const FaultPeer& peer) {
    std::vector<Command> commands;
    for (const ParsedRequest& r : peer.requests())
        if (r.function == kFunctionService)
            commands.push_back({r.page, r.subCode, r.lengthLow, r.lengthHigh});
    return commands;
}

// Searches the whole history of the peer, not just the last command, so false means the action has
// not been sent at any time so far.
bool Took(const FaultPeer& peer, int action) {
    for (const Command& command : Commands(peer))
        if (command.action == action)
            return true;
    return false;
}

// toInt() gives 0 for an empty or unreadable field, so a field not yet filled fails the comparison
// with the nonzero points.
int ShownNumber(ServiceModeWindow& window, const char* field) {
    return Find<QLineEdit>(&window, field)->text().toInt();
}

} // namespace

// The first test checks the stored bytes in the simulator; the others use FaultPeer, whose status
// bytes and plan can be changed in mid-test and which keeps the requests it received. The window
// notes a wish for a sensor or a point and carries it out in the next tick, so tests tick once to
// send and once more to see page 0 read again. Relay changes do not wait for a tick.
class WifiServiceModeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void theZeroAndNominalPointsLandAtTheirOffsetsInTheSimulator() {
        const auto image = test::DeviceTestImage(2);
        const QString path = dir_.filePath(QStringLiteral("service.bbu"));
        QVERIFY(test::SaveImage(*image, path));
        SimulateProcess simulator(
            path, {QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("--run")});
        QVERIFY(simulator.port() != 0);
        // The simulated sensors, as a test bench sets them.
        TcpLink bench;
        QVERIFY(bench.Connect(QStringLiteral("127.0.0.1"), simulator.port(), Milliseconds{5000}));
        // The values are for sensors 1 to 4 in this order. Those used below differ from the points
        // already stored, 12345 against a zero point of 8000 for instance, so a point taken can be
        // told from the old one.
        QVERIFY(bench.Write(SimulatedSensorsRequest({12345, 13456, 8300, 15000})));

        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(simulator.port()));
        // With the box off the point buttons store without asking, so no answers are queued here;
        // thePointsAskFirstNamingTheSensorAndTheCode() covers the other case.
        Find<QCheckBox>(&main, "confirmWritesBox")->setChecked(false);
        ServiceModeWindow& service = main.serviceMode();
        // The entry's own 2 s: the simulator's sensor ticks read the new positions meanwhile.
        ServiceModeTimings timings = FastTimings();
        timings.afterEntry = ServiceModeTimings{}.afterEntry;
        service.SetTimings(timings);
        Find<QPushButton>(&main, "serviceModeButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(service.isVisible(), 10000);
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiServiceOn")));
        // Modes and sensors count from 0 inside and from 1 on the form: modeAtEntry() 1 appears in
        // eMode as "2", and sensor 0 as "Д1".
        QCOMPARE(service.modeAtEntry(), 1);
        QCOMPARE(service.selectedSensor(), 0);

        // The number fields are checked after a tick, since it is the tick that reads page 0 and
        // the live code.
        QVERIFY(TickThrough(service));
        QCOMPARE(ShownNumber(service, "eZero"), 8000);
        QCOMPARE(ShownNumber(service, "eNominal"), 16000);
        QCOMPARE(Find<QLineEdit>(&service, "eMode")->text(), QStringLiteral("2"));
        QCOMPARE(Find<QLineEdit>(&service, "eNominalLoad")->text(), QStringLiteral("5"));
        QCOMPARE(service.liveText(), QStringLiteral("2  Д1:12345"));

        Find<QPushButton>(&service, "bNol")->click();
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiBtn1")));
        QVERIFY(TickThrough(service)); // the zero point
        QVERIFY(TickThrough(service)); // page 0 again
        QCOMPARE(ShownNumber(service, "eZero"), 12345);

        // Sensor 3 is not in use: from sensor 2 the choice goes on to sensor 4, a winch of its own
        // whose bar stays where the bench put it.
        Find<QPushButton>(&service, "bVibor")->click();
        QVERIFY(TickThrough(service));
        QCOMPARE(service.selectedSensor(), 1);
        Find<QPushButton>(&service, "bVibor")->click();
        QVERIFY(TickThrough(service));
        // The index goes 0 -> 1 -> 3, passing over 2, which is sensor 3.
        QCOMPARE(service.selectedSensor(), 3);
        QCOMPARE(service.liveText(), QStringLiteral("2  Д4:15000"));
        Find<QPushButton>(&service, "bNominal")->click();
        // As with the zero point, the first tick stores and the second reads the page again.
        QVERIFY(TickThrough(service));
        QVERIFY(TickThrough(service));
        QCOMPARE(ShownNumber(service, "eNominal"), 15000);

        service.close();
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiServiceOff")));
        QVERIFY(main.panelLocked());
        // 8000 is 0x1F40 and 12345 is 0x3039: both bytes of sensor 1's zero point differ, so it
        // accounts for two of the four offsets expected below.
        const QByteArray after = test::ReadServedImage(simulator.port(), dir_.filePath("s.bbu"));
        // Mode 2: sensor 1's zero point at 16 x 1 + 2 x 0, sensor 4's nominal at 16 + 8 + 6.
        QCOMPARE(Differences(test::Bytes(*image), after).join(' '),
                 QStringLiteral("0:16 0:17 0:30 0:31"));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(after.constData());
        QCOMPARE(ReadI16(ConstBytes(bytes, 528), 16), 12345);
        QCOMPARE(ReadI16(ConstBytes(bytes, 528), 30), 15000);
    }

    void enteringFailsOrOpensIdle_data() {
        // Each row spoils one of the three exchanges of the entry: the service command, the status
        // or the mode page. Without an acknowledgement the window stays closed; with a garbled
        // answer to either later read it opens but does not tick. The captions of these two differ
        // just by the space at the end.
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no acknowledgement") << int{kFunctionService} << int(Fault::Drop) << false
                                            << QStringLiteral("Нормировка датчиков");
        QTest::newRow("garbled status")
            << int{kFunctionStatus} << int(Fault::Garble) << true << QStringLiteral("Ошибка CRC!");
        QTest::newRow("garbled mode page")
            << int{kFunctionRead} << int(Fault::Garble) << true << QStringLiteral("Ошибка CRC! ");
    }
    void enteringFailsOrOpensIdle() {
        QFETCH(int, function);
        QFETCH(int, fault);
        QFETCH(bool, opens);
        QFETCH(QString, caption);
        FaultPeer peer(*test::DeviceTestImage(1));
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        // Set after Prepare() has connected, so the fault meets the entry and not the connection.
        // Requests of other functions get the default reaction.
        peer.plan = [function, fault](const ParsedRequest& request, int) {
            return request.function == function ? Reaction{static_cast<Fault>(fault)} : Reaction{};
        };
        // The spy has to exist before the press, or a signal emitted during click() would be
        // missed.
        QSignalSpy entered(&service, &ServiceModeWindow::entered);
        Find<QPushButton>(&fixture.window(), "serviceModeButton")->click();
        // The signal comes in both outcomes, unlike a visible window, and its argument tells
        // whether the window opened.
        QTRY_COMPARE_WITH_TIMEOUT(entered.count(), 1, 10000);
        QCOMPARE(entered.first().first().toBool(), opens);
        QCOMPARE(service.isVisible(), opens);
        QCOMPARE(service.entryFailed(), !opens);
        QCOMPARE(service.windowTitle(), caption);
        QVERIFY(!service.ticking());
        if (!opens) {
            QCOMPARE(fixture.prompt.messages,
                     QStringList{QStringLiteral("Ошибка при входе служебный режим! Вход не "
                                                "выполнен, перезапустите форму.")});
            // Nothing to leave.
            QVERIFY(!fixture.window().panelLocked());
        }
    }

    void theSensorChoiceSkipsSensorsNotInUseAndTheRelaysGoAtOnce() {
        auto image = test::DeviceTestImage(1);
        // A capacity of 0 marks a sensor as not in use, here sensor 2. The record is changed
        // before the peer is built from the image.
        ModeRecord mode = DecodeModeRecord(image->page(1));
        mode.channelCapacities = {5.0f, 0.0f, 3.0f, 4.0f};
        EncodeModeRecord(mode, image->page(1));
        FaultPeer peer(*image);
        // The lowest bit is relay 1: 0x05 is binary 101, and relay 8 is 0x80. On entry the window
        // sets its boxes from this byte.
        peer.status[2] = 0x05; // relays 1 and 3 on
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        QCOMPARE(Find<QCheckBox>(&service, "cbRelay1")->isChecked(), true);
        QCOMPARE(Find<QCheckBox>(&service, "cbRelay3")->isChecked(), true);
        QCOMPARE(service.relayByte(), 0x05);
        service.RequestNextSensor();
        QVERIFY(TickThrough(service));
        QCOMPARE(service.selectedSensor(), 2); // sensor 1 -> sensor 3

        // click() toggles, so the two boxes set on entry go off, 0x05 -> 0x04 -> 0x00, and relay 8
        // then makes 0x80.
        for (const char* name : {"cbRelay1", "cbRelay3"})
            Find<QCheckBox>(&service, name)->click();
        Find<QCheckBox>(&service, "cbRelay8")->click();
        QCOMPARE(service.relayByte(), 0x80);
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiReles")));
        // No tick lies in between: the command is already with the peer after the press. It
        // carries the chosen sensor, index 2, along with the relays.
        QCOMPARE(Commands(peer).back(), (Command{0, 2, 0, 0x80}));
        QVERIFY(TickThrough(service));
        // After a tick the last command must still carry the new relay byte; an older one would
        // undo the press.
        QCOMPARE(Commands(peer).back(), (Command{0, 2, 0, 0x80}));
    }

    void aModeChangeOnTheDeviceEntersAgainWithTheNewMode() {
        auto image = test::ModeChangeImage();
        FaultPeer peer(*image);
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        QVERIFY(TickThrough(service));
        QCOMPARE(ShownNumber(service, "eZero"), 8000);
        // Byte 8 of the status is the device's mode, counted from 0. When a tick finds it
        // different from the mode at entry, the window has to enter again, because the points it
        // shows belong to the old mode.
        peer.status[8] = 1;
        QVERIFY(TickThrough(service));
        // Entered again: command, wait, status, the new mode's page.
        QTRY_COMPARE(service.modeAtEntry(), 1);
        // The form is filled by the next tick: mode 2's points 9000 and 19000 must replace those
        // of mode 1.
        QVERIFY(TickThrough(service));
        QCOMPARE(ShownNumber(service, "eZero"), 9000);
        QCOMPARE(ShownNumber(service, "eNominal"), 19000);
        QCOMPARE(Find<QLineEdit>(&service, "eMode")->text(), QStringLiteral("2"));
    }

    void theRecalculatedNominalPointIsWritten() {
        auto image = test::DeviceTestImage(1);
        NormalisationBlock block = DecodeNormalisationBlock(image->page(0));
        block[0][0] = {10000, 20000};
        EncodeNormalisationBlock(block, image->page(0));
        // A 10 t sensor: its nominal load.
        ModeRecord mode = DecodeModeRecord(image->page(1));
        // The sensor's 10 t and the crane's 20 t are set apart so that a mix-up shows: the
        // calculation checked below gives 22500 with 10, but would give 35000 with 20.
        mode.channelCapacities[0] = 10.0f;
        mode.craneCapacity = 20.0f;
        EncodeModeRecord(mode, image->page(1));
        FaultPeer peer(*image);
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        QVERIFY(TickThrough(service));
        auto* recalculate = Find<QPushButton>(&service, "bPeres4et");
        // Off while no real load is given, off again with "0", and on with "8".
        QVERIFY(!recalculate->isEnabled());
        QCOMPARE(recalculate->toolTip(), QStringLiteral("Выполнить пересчёт Qном"));
        // Without a real load: the message, nothing sent.
        auto* real = Find<QLineEdit>(&service, "eRealLoad");
        real->setText(QStringLiteral("0"));
        QVERIFY(!recalculate->isEnabled());
        // Called directly, past the disabled button, to reach the check inside the request. The
        // real load is the divisor of the calculation, so zero has to be stopped here too.
        service.RequestRecalculation();
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Значение в поле \"Реально нагружено\" отсутствует или "
                                            "равно нулю! Пересчёт не будет произведён.")});
        QCOMPARE(Find<QLineEdit>(&service, "eNominalLoad")->text(), QStringLiteral("10"));
        real->setText(QStringLiteral("8"));
        QVERIFY(recalculate->isEnabled());
        recalculate->click();
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiPereschet")));
        QVERIFY(TickThrough(service));
        // Still the one message, from the request refused above.
        QCOMPARE(fixture.prompt.messages.size(), 1);
        // The span is stretched by nominal over real load: (20000 - 10000) x 10 / 8 = 12500, and
        // on top of the zero point 10000 that makes 22500. Offset 8 is the nominal point of mode
        // 1, sensor 1; offset 0 is its zero point, which must not move.
        QCOMPARE(ReadI16(peer.image().page(0), 8), 22500);
        QCOMPARE(ReadI16(peer.image().page(0), 0), 10000);
        QCOMPARE(peer.image().page(0)[72], 2);
        QVERIFY(TickThrough(service));
        QCOMPARE(ShownNumber(service, "eNominal"), 22500);
    }

    void aModeNotInUseShowsE13AndNoPointIsTaken() {
        // Runs twice with a mode that has no channels, once flagged as not in use and once as in
        // use.
        for (const bool flaggedInUse : {false, true}) {
            auto image = test::ModeWithoutChannelsImage(flaggedInUse);
            FaultPeer peer(*image);
            WifiFixture fixture;
            ServiceModeWindow& service = Prepare(fixture, peer);
            QVERIFY(Entered(service));
            // Comparing two booleans checks both directions: "E - 13" appears for the mode flagged
            // as not in use, and does not appear for the other.
            QCOMPARE(service.liveText() == QStringLiteral("E - 13"), !flaggedInUse);
            // Ticking goes on in both cases, and it is a tick that notices when the device changes
            // to another mode.
            QVERIFY(service.ticking());
            // No sensor to search for: the tick ends, and takes no point.
            service.RequestZeroPoint();
            service.RequestNextSensor();
            QVERIFY(TickThrough(service));
            QVERIFY(!Took(peer, 1));
            QVERIFY(service.ticking());
        }
    }

    void aPointIsNotTakenWhileTheDeviceReportsAnError() {
        FaultPeer peer(*test::DeviceTestImage(1));
        // With these two status bytes the window shows an error in place of the live code, its
        // number taken from byte 29: 31 gives "E-31".
        peer.status[6] = 0x10;
        peer.status[29] = 31;
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        QVERIFY(TickThrough(service));
        QCOMPARE(service.liveText(), QStringLiteral("E-31"));
        // The request is made while the error shows. The tick runs through, but action 2, the
        // nominal point, must not be among the commands.
        service.RequestNominalPoint();
        QVERIFY(TickThrough(service));
        QVERIFY(!Took(peer, 2));
    }

    void tenFailedTicksStopTheServiceMode() {
        FaultPeer peer(*test::DeviceTestImage(1));
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        // Set after the entry, which reads the status as well and has to succeed first.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionStatus ? Reaction{Fault::Drop} : Reaction{};
        };
        // Nine failures pass without a message: the count rises by one with each tick and the
        // ticking goes on.
        for (int tick = 1; tick <= 9; ++tick) {
            QVERIFY(TickThrough(service));
            QCOMPARE(service.failureCount(), tick);
            QVERIFY(service.ticking());
        }
        QVERIFY(fixture.prompt.messages.isEmpty());
        // The tenth failure brings the message and ends the ticking. TickThrough() still returns
        // true, since the failed tick is counted.
        QVERIFY(TickThrough(service));
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Ошибка при обмене данными, перезапустите форму.")});
        QVERIFY(!service.ticking());
    }

    void closingLeavesTheServiceModeAndLocksThePanel() {
        FaultPeer peer(*test::DeviceTestImage(1));
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        Find<QPushButton>(&fixture.window(), "serviceModeButton")->click();
        QTRY_VERIFY(service.isVisible());
        auto* panel = Find<QWidget>(&fixture.window(), "buttonPanel");
        // Measured before the close, in window coordinates, for comparison once the status line
        // has appeared.
        const int panelTop = panel->mapTo(&fixture.window(), QPoint(0, 0)).y();
        service.close();
        // Leaving is page 1 with sensor, action and relay byte all 0, whichever sensor was chosen
        // before.
        QCOMPARE(Commands(peer).back(), (Command{1, 0, 0, 0}));
        // The lock is checked in the window, on the button panel and in the session, which have to
        // agree.
        QVERIFY(fixture.window().panelLocked());
        QVERIFY(!Find<QWidget>(&fixture.window(), "buttonPanel")->isEnabled());
        QVERIFY(fixture.window().session().panelLocked());
        QCOMPARE(service.liveText(), QString());
        // The status says how long the panel waits, and counts down.
        QCOMPARE(fixture.window().statusText(), QStringLiteral("Подождите 10 с…"));
        // The line comes below the buttons: none moves under the pointer.
        QTRY_VERIFY(Find<QWidget>(&fixture.window(), "statusLabel")->isVisible());
        // Lets pending layout events run, so the panel is measured after the status line has taken
        // its place.
        QApplication::processEvents();
        QCOMPARE(panel->mapTo(&fixture.window(), QPoint(0, 0)).y(), panelTop);
        kovl::test::Picture(&fixture.window(), QStringLiteral("main-panel-countdown"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.window().statusText(), QStringLiteral("Подождите 9 с…"),
                                  3000);
    }

    void thePointsAskFirstNamingTheSensorAndTheCode() {
        FaultPeer peer(*test::DeviceTestImage(1));
        // Gives sensor 1 a known live code, which the question has to name. The record is encoded
        // into the status bytes before the window connects.
        StatusRecord record;
        record.adc = {12345, 0, 0, 0};
        peer.status = EncodeStatusRecord(record);
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer, true);
        QVERIFY(Entered(service));
        QVERIFY(TickThrough(service));
        // The question comes with the press itself, not with the next tick, so the answer is
        // queued first.
        fixture.prompt.confirmations = {false};
        Find<QPushButton>(&service, "bNol")->click();
        QCOMPARE(fixture.prompt.confirmationTexts,
                 QStringList{QStringLiteral("Записать в прибор: Датчик 1, 0 % = 12345?")});
        QCOMPARE(fixture.prompt.confirmationCaptions, QStringList{QStringLiteral("Внимание!")});
        // If the declined request had been kept, this tick would send it as action 1.
        QVERIFY(TickThrough(service));
        QVERIFY(!Took(peer, 1)); // No: nothing stored

        // The same sensor and code, now for the nominal point and with a Yes; the following tick
        // then sends action 2.
        fixture.prompt.confirmations = {true};
        Find<QPushButton>(&service, "bNominal")->click();
        QCOMPARE(fixture.prompt.confirmationTexts.last(),
                 QStringLiteral("Записать в прибор: Датчик 1, 100 % = 12345?"));
        QVERIFY(TickThrough(service));
        QVERIFY(Took(peer, 2));
    }

    void aLinkLostInServiceModeSaysSoAndTheNextConnectionOffersToLeaveIt() {
        FaultPeer peer(*test::DeviceTestImage(1));
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        QVERIFY(TickThrough(service));
        // The device goes while the window is open.
        peer.plan = [](const ParsedRequest& request, int) {
            // Close cuts the connection, where Drop in the test of ten failures leaves a request
            // unanswered. One such tick is enough to end the service mode here.
            return request.function == kFunctionStatus ? Reaction{Fault::Close} : Reaction{};
        };
        // Tick() is called without waiting for its count, as the message is what the next check
        // waits for.
        service.Tick();
        const QString said =
            QStringLiteral("Связь с прибором потеряна. Прибор может остаться в служебном режиме.");
        QTRY_COMPARE(fixture.prompt.messages, QStringList{said});
        QCOMPARE(fixture.prompt.messageTitles, QStringList{QStringLiteral("KOVL-Online Wi-Fi")});
        QCOMPARE(fixture.prompt.messageIcons, QList<Prompt::Icon>{Prompt::Icon::Warning});
        QCOMPARE(fixture.window().statusText(), said);
        // The window stays, stopped: no code shown as live, nothing to press.
        QVERIFY(service.isVisible());
        QCOMPARE(service.liveText(), QStringLiteral("Нет связи"));
        kovl::test::Picture(&service, QStringLiteral("service-mode-no-link"));
        QVERIFY(!Find<QPushButton>(&service, "bNol")->isEnabled());
        QVERIFY(!service.ticking());
        service.close();
        // Without a link no leave command was sent, so there is no waiting time and the panel
        // stays usable.
        QVERIFY(!fixture.window().panelLocked());

        // Back to the same device: the leave command is offered before anything else.
        peer.plan = nullptr;
        // The peer keeps its history over the reconnection, so the commands are counted here to
        // require exactly one more below.
        const std::size_t before = Commands(peer).size();
        // Queued before Connect(), because the question comes up while the connection is being
        // made.
        fixture.prompt.confirmations = {true};
        QVERIFY(fixture.Connect(peer.port()));
        QCOMPARE(fixture.prompt.confirmationTexts.size(), 1);
        QVERIFY(fixture.prompt.confirmationTexts.first().contains(
            QStringLiteral("команду выхода из служебного режима")));
        QTRY_COMPARE(Commands(peer).size(), before + 1);
        QCOMPARE(Commands(peer).back(), (Command{1, 0, 0, 0}));
        QTRY_VERIFY(fixture.window().panelLocked());
        // Just the beginning is compared, as the seconds may already have counted down.
        QVERIFY(fixture.window().statusText().startsWith(QStringLiteral("Подождите ")));
        // Asked once: the device has left it.
        Find<QPushButton>(&fixture.window(), "connectButton")->click();
        // On this second connection the number of questions stays at 1: the leave that went
        // through has cleared the reminder.
        QVERIFY(fixture.Connect(peer.port()));
        QCOMPARE(fixture.prompt.confirmationTexts.size(), 1);
    }

    void aCloseDuringATickLeavesOnceTheTickIsThrough() {
        FaultPeer peer(*test::DeviceTestImage(1));
        WifiFixture fixture;
        ServiceModeWindow& service = Prepare(fixture, peer);
        QVERIFY(Entered(service));
        // Set after the entry, with a tick of 50 ms instead of an hour, so that the window's own
        // timer could start further ticks and a command sent after the leave would be noticed.
        service.SetTimings([] {
            ServiceModeTimings timings = FastTimings();
            timings.tick = Milliseconds{50};
            return timings;
        }());
        // A status that comes 300 ms late holds the tick open long enough for the close to fall
        // into it.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionStatus ? Reaction{Fault::Late, 300} : Reaction{};
        };
        // At 100 ms the tick is still waiting for its status. The timer fires inside
        // TickThrough(), which runs the event loop.
        QTimer::singleShot(100, &service, [&service] { service.close(); });
        QVERIFY(TickThrough(service));
        // The stay command went before the close, the leave after the status came.
        QTRY_COMPARE(Commands(peer).back(), (Command{1, 0, 0, 0}));
        const auto commands = Commands(peer);
        // Guards the index below: size() is unsigned, and with fewer than two commands size() - 2
        // would wrap around. QVERIFY returns from the test before that.
        QVERIFY(commands.size() >= 2);
        // The command just before the leave is the stay command on page 0, so the leave was sent
        // once and not repeated.
        QCOMPARE(commands[commands.size() - 2].page, 0);
        // Nothing is left that could send another: no tick scheduled, no operation waiting.
        QTRY_VERIFY(!service.ticking() && !fixture.window().session().core().busy());
        // The copy was taken once the leave had arrived; an equal count shows that nothing has
        // been sent since.
        QCOMPARE(Commands(peer).size(), commands.size());
    }

  private:
    // Connects the window to the peer and returns the service mode window without entering, so
    // that a test can still set a plan or open it in its own way. A failed connection ends the run
    // with qFatal(), as QVERIFY cannot be used in a function that returns a value. The window
    // belongs to the fixture and must not be used after it. With confirm false the point buttons
    // ask nothing.
    ServiceModeWindow& Prepare(WifiFixture& fixture, FaultPeer& peer, bool confirm = false) {
        WifiMainWindow& main = fixture.Make();
        if (!fixture.Connect(peer.port()))
            qFatal("not connected");
        Find<QCheckBox>(&main, "confirmWritesBox")->setChecked(confirm);
        main.serviceMode().SetTimings(FastTimings());
        return main.serviceMode();
    }

    // Used by the simulator test for the served image and the file read back; the folder is
    // removed with this object.
    QTemporaryDir dir_;
};

QTEST_MAIN(WifiServiceModeTest)
#include "wifi_service_mode_test.moc"
