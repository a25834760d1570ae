// The page "Имитатор прибора" offscreen: the listener follows the page, clients read and write
// the session's image, the operator's controls reach the model and the wire, and what the page
// shows follows the model.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

#include "model/bytes.h"
#include "protocol/crc8.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "simulator/qt/simulator_server.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/simulator/simulator_fixture.h"
#include "tests/simulator_qt/support/wire_client.h"
#include "tools/sample/sample_generator.h"
#include "workstation/dialogs/ptk_board_picture.h"
#include "workstation/dialogs/ptk_setup_dialog.h"
#include "workstation/dialogs/sensor_setup_dialog.h"
#include "workstation/pages/front_panel_widget.h"
#include "workstation/pages/image_grid_model.h"
#include "workstation/pages/image_grid_page.h"
#include "workstation/pages/simulator_page.h"
#include "workstation/session_model.h"

using namespace kovl;
using test::Find;
using test::Wire;
using test::WireOf;

namespace {

// The expected answer is built with the protocol's own PageReply, so comparing with it checks
// which page was sent; the checksum needs a check of its own.
QByteArray PageReplyOf(ConstBytes page) {
    return WireOf(PageReply(page));
}

// The page on a session, listening on a free loopback port, its labels and beeps recorded.
struct Bench {
    // Members are built in this order and destroyed in reverse. The page holds on to the session
    // and its callback appends to labels, so both have to stand before the page.
    SessionModel session{LocaleFormat{}};
    QStringList labels;
    int beeps = 0;
    SimulatorPage page{session, [this](const QString& label) { labels << label; }};

    // Without an image the checks in a test would mean nothing, so a failed load ends the whole
    // program.
    explicit Bench(const RecorderImage& reading) {
        if (!session.LoadBytes(reading.all(), false))
            qFatal("the reading must load");
        // Port 0 lets the system choose a free port, so the tests do not collide with a simulator
        // already on 8888. The number is known once the page is shown and listening.
        page.SetEndpoint(SimulatorEndpointFrom(QStringLiteral("0"), QStringLiteral("127.0.0.1")));
        page.SetBeeper([this] { ++beeps; });
        page.resize(1240, 640);
    }
    SimulatorServer& server() { return page.server(); }
    LimiterModel& model() { return page.server().simulator().model(); }
    // Gives 0 while the server is not listening, so a test that needs the port after hiding the
    // page has to keep it beforehand.
    quint16 port() { return page.server().serverPort(); }
    // Bars and reading labels are numbered from 1 and the model's sensors from 0: bar(2) belongs
    // to sensors[1].
    QSlider* bar(int k) { return page.findChild<QSlider*>(QStringLiteral("TrackBar%1").arg(k)); }
    QLabel* reading(int k) { return page.findChild<QLabel*>(QStringLiteral("lReading%1").arg(k)); }
    QCheckBox* box() { return Find<QCheckBox>(&page, "cbImitator"); }
    QTableWidget* grid() { return Find<QTableWidget>(&page, "sgDatchiki"); }
    FrontPanelWidget* panel() { return Find<FrontPanelWidget>(&page, "FrontPanel"); }
    // Runs one step by hand instead of waiting for time to pass. The sensor tick comes first, so
    // that the model tick works on readings taken from the bars as the test has just set them.
    void Tick() {
        server().runSensorTick();
        server().runModelTick();
    }
};

// The seed picks the contents; tests that need two different readings use different seeds.
std::unique_ptr<RecorderImage> Sample(std::uint32_t seed) {
    return NewSampleImage({seed, false});
}

// The next widget that Tab reaches.
QWidget* NextTabStop(QWidget* widget) {
    // The focus chain is a ring that also holds labels and hidden widgets. The loop passes over
    // those that Tab would skip, and stops on coming back to the start, so a widget with no other
    // tab stop gets itself returned.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget &&
           !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(widget->window())))
        next = next->nextInFocusChain();
    return next;
}

// Switching the simulation on also moves the bars, and each move adds a DatchikInUse label.
// Filtering leaves the switch labels, which can then be counted exactly.
QStringList SimulationLabels(const QStringList& labels) {
    return labels.filter(QStringLiteral("Имитатор"));
}

// True only when the system actively refuses the connection. A timeout or another error gives
// false, and so does a successful connection, which is dropped at once.
bool ConnectionRefused(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (socket.waitForConnected(3000)) {
        socket.abort();
        return false;
    }
    return socket.error() == QAbstractSocket::ConnectionRefusedError;
}

} // namespace

// Each test builds its own image and Bench, so nothing passes from one to the next. The usual
// order is to show the page, which starts the listener, then check the box, which prepares the
// sensors and gives the bars their ranges, and then to clear the recorded labels so that just
// those of the step under test remain.
class SimulatorPageTest : public QObject {
    Q_OBJECT

  private slots:
    void theShownPageServesTheLoadedImageAndTheHiddenOneRefuses() {
        const auto first = Sample(1);
        Bench bench(*first);
        QVERIFY(!bench.server().isListening());
        bench.page.show();
        QVERIFY(bench.server().isListening());
        // Kept now, because the port can no longer be asked for once the page is hidden.
        const quint16 port = bench.port();
        test::WireClient client;
        QVERIFY(client.connectTo(port));
        client.send(Wire(ReadWholeImagePageRequest(6)));
        const QByteArray reply = client.receive(static_cast<qsizetype>(kPageReplySize));
        QCOMPARE(reply, PageReplyOf(first->page(6)));
        // Checks the last byte against a CRC-8 computed here over the page alone. The comparison
        // above cannot show a wrong checksum, as both of its sides come from the same reply code.
        QCOMPARE(static_cast<std::uint8_t>(reply.back()),
                 Crc8(ConstBytes(first->page(6).data(), kPageSize)));

        // A new file: the device serves its bytes from then on.
        const auto second = Sample(7);
        // Were page 6 the same in both samples, the next answer would match even if the server
        // still held the old image.
        QVERIFY(std::memcmp(first->page(6).data(), second->page(6).data(), kPageSize) != 0);
        QVERIFY(bench.session.LoadBytes(second->all(), false).ok());
        // Sent on the connection opened before the load: a new file must not drop the clients.
        client.send(Wire(ReadWholeImagePageRequest(6)));
        QCOMPARE(client.receive(static_cast<qsizetype>(kPageReplySize)),
                 PageReplyOf(second->page(6)));

        // Hiding the page both stops the listener and disconnects the client already being served.
        // Checking one of them would not prove the other.
        bench.page.hide();
        QVERIFY(!bench.server().isListening());
        QVERIFY(client.closedByServer());
        QVERIFY(ConnectionRefused(port));
        bench.page.show(); // shown again, it listens again
        QVERIFY(bench.server().isListening());
    }

    void theBoxSwitchesTheSimulationAndHidingTurnsItOff() {
        const auto image = Sample(1);
        Bench bench(*image);
        bench.page.show();
        // Showing the page starts the listener but prepares no sensors; that waits for the box.
        QVERIFY(!bench.model().preparedOnce);
        QVERIFY(bench.grid()->item(0, 0)->text().isEmpty()); // nothing prepared yet
        QTest::keyClick(bench.box(), Qt::Key_Space);
        QVERIFY(bench.server().simulationOn());
        // The bars moved to their zero points on the way; each move is a label too.
        QCOMPARE(SimulationLabels(bench.labels), QStringList{QStringLiteral("Имитатор True")});
        QVERIFY(
            bench.labels.contains(QStringLiteral("DatchikInUse1_%1")
                                      .arg(DecodeNormalisationBlock(image->page(0))[0][0].zero)));
        // The first index is the mode and the second the sensor, both from 0. In the grid a row is
        // a sensor, and the columns hold the zero point, the nominal point and their difference.
        const NormalisationBlock points = DecodeNormalisationBlock(image->page(0));
        QCOMPARE(bench.grid()->item(0, 0)->text(), QString::number(points[0][0].zero));
        QCOMPARE(bench.grid()->item(0, 1)->text(), QString::number(points[0][0].nominal));
        QCOMPARE(bench.grid()->item(0, 2)->text(),
                 QString::number(points[0][0].nominal - points[0][0].zero));
        QCOMPARE(bench.grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Дельта"));
        QCOMPARE(bench.grid()->verticalHeaderItem(3)->text(), QStringLiteral("Датчик 4"));
        // The track bar sits on its zero point, a tenth of the span (truncated after the
        // subtraction) beyond both points.
        const double tenth = (points[0][0].nominal - points[0][0].zero) / 10.0;
        QCOMPARE(bench.bar(1)->value(), static_cast<int>(points[0][0].zero));
        // With points 10003 and 20008 the tenth is 1000.5, so the minimum is 9002.5 cut to 9002.
        // Cutting the tenth to 1000 first would give 9003.
        QCOMPARE(bench.bar(1)->minimum(), static_cast<int>(std::trunc(points[0][0].zero - tenth)));
        QCOMPARE(bench.bar(1)->maximum(),
                 static_cast<int>(std::trunc(points[0][0].nominal + tenth)));

        // With the earlier labels gone, the comparison below also proves that hiding moves no bar:
        // the switch label is the only one sent.
        bench.labels.clear();
        bench.page.hide();
        QVERIFY(!bench.box()->isChecked());
        QVERIFY(!bench.server().simulationOn());
        QCOMPARE(bench.labels, QStringList{QStringLiteral("Имитатор False")});
    }

    void aMovedTrackBarIsInTheStatusRecordAndSendsItsLabel() {
        const auto image = test::MakeImage(test::TwoWinchMode());
        Bench bench(*image);
        bench.page.show();
        bench.box()->setChecked(true);
        // Checking the box has just sent labels for the bars it moved.
        bench.labels.clear();
        QSlider* bar = bench.bar(2);
        bar->setFocus();
        const int before = bar->value();
        // The bar stands on its zero point, so it has the whole span above it for the page step; a
        // step cut short at the maximum would fail the next check.
        QTest::keyClick(bar, Qt::Key_PageUp);
        const int moved = bar->value();
        QCOMPARE(moved, before + bar->pageStep());
        QCOMPARE(bench.labels, QStringList{QStringLiteral("DatchikInUse2_%1").arg(moved)});
        // A press and release without any movement: the last label must still name the position
        // where the bar stands.
        bar->setSliderDown(true);
        bar->setSliderDown(false); // released
        QCOMPARE(bench.labels.last(), QStringLiteral("DatchikInUse2_%1").arg(moved));

        test::WireClient client;
        QVERIFY(client.connectTo(bench.port()));
        client.send(Wire(StatusRequestService()));
        const QByteArray status = client.receive(static_cast<qsizetype>(kStatusReplySize));
        QCOMPARE(status.size(), static_cast<qsizetype>(kStatusReplySize));
        // The size is checked first because a short reply would be read past its end here. The
        // view covers the status record alone, and the reading of sensor 2 is the 16-bit value at
        // offset 11.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(status.constData());
        QCOMPARE(static_cast<int>(ReadU16(ConstBytes(bytes, kStatusRecordSize), 11)), moved);

        // A client's simulated sensors move the bars on the page at once.
        client.send(Wire(SimulatedSensorsRequest({10000, 11000, 12000, 13000})));
        // The request travels through a socket, so this check keeps the event loop running until
        // the first bar has moved. One request carries the four values, so bar 4 is then compared
        // without waiting.
        QTRY_COMPARE(bench.bar(1)->value(), 10000);
        QCOMPARE(bench.bar(4)->value(), 13000);
        QVERIFY(bench.labels.contains(QStringLiteral("DatchikInUse1_10000")));
        // The readings show after the sensor tick; a channel without its board reads -1.
        bench.server().runSensorTick();
        QCOMPARE(bench.reading(1)->text(), QStringLiteral("10000"));
        QCOMPARE(bench.reading(2)->text(), QStringLiteral("11000"));
        // Index 1 is channel 2. Its bar stays at 11000, but without power its reading becomes -1
        // at the next sensor tick while channel 1 keeps its own.
        bench.server().simulator().ptk().power[1] = false;
        bench.server().runSensorTick();
        QCOMPARE(bench.reading(1)->text(), QStringLiteral("10000"));
        QCOMPARE(bench.reading(2)->text(), QStringLiteral("-1"));
    }

    void aClientsWriteReachesTheSessionAndThePagesThatShowTheImage() {
        const auto image = Sample(1);
        Bench bench(*image);
        // A second page on the same session. It is not told of the write directly, so it can
        // follow only through what the session announces.
        ImageGridPage imageGrid(bench.session);
        imageGrid.Refill(); // the reading on show
        ImageGridModel* dump = imageGrid.model();
        // Both spies have to exist before the write, as they record just the signals sent after
        // they are made.
        QSignalSpy repainted(dump, &QAbstractItemModel::dataChanged);
        QSignalSpy announced(&bench.session, &SessionModel::imageChanged);
        bench.page.show();

        // The normalisation block with new points for sensor 1 of mode 1.
        std::vector<std::uint8_t> page0(image->page(0).begin(), image->page(0).end());
        // The zero point of this sensor is at byte 0 of the page and its nominal point at byte 8,
        // each a signed 16-bit value.
        WriteI16(page0, 0, 9000);
        WriteI16(page0, 8, 21000);
        test::WireClient client;
        QVERIFY(client.connectTo(bench.port()));
        // The command and its data block go out joined in one send.
        client.send(Wire(WriteNormalisationRequest()) + WireOf(PageWithNameDataBlock(page0, "")));
        // The answer is waited for, but the checks that follow are not: by the time the client has
        // it, the write must already be in the session and on the pages.
        QCOMPARE(client.receive(3), QByteArray("\xAA\xBB\xC5", 3));

        QCOMPARE(ReadI16(bench.session.image().page(0), 8), 21000);
        // One written page gives one announcement, however many of its bytes changed.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().at(0).toInt(), 0);
        QCOMPARE(announced.first().at(1).toInt(), 1);
        // The dump repaints page 0 (its rows 1 .. 33) and shows the new bytes.
        QCOMPARE(repainted.count(), 1);
        QCOMPARE(repainted.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(repainted.first().at(1).toModelIndex().row(), 33);
        // Column 0 is not a data byte, so byte 8 is in column 9. The low byte comes first: 08,
        // then 52.
        QCOMPARE(dump->index(1, 9).data().toString(), QStringLiteral("08")); // 21000 = 0x5208
        QCOMPARE(dump->index(1, 10).data().toString(), QStringLiteral("52"));
        // The write switched the simulation on with the new points.
        QVERIFY(bench.box()->isChecked());
        QCOMPARE(SimulationLabels(bench.labels), QStringList{QStringLiteral("Имитатор True")});
        QCOMPARE(bench.grid()->item(0, 0)->text(), QStringLiteral("9000"));
        QCOMPARE(bench.grid()->item(0, 1)->text(), QStringLiteral("21000"));
        QCOMPARE(bench.grid()->item(0, 2)->text(), QStringLiteral("12000"));
        // The span is 21000 - 9000 = 12000, and a tenth of it above the nominal point gives 21000
        // + 1200 = 22200.
        QCOMPARE(bench.bar(1)->maximum(), 22200);
    }

    void doubleClickOrEnterOnAPointMovesItsTrackBar() {
        const auto image = test::MakeImage(test::TwoWinchMode());
        Bench bench(*image);
        bench.page.show();
        QTableWidget* grid = bench.grid();
        // visualRect answers in viewport coordinates, which is why the clicks below go to the
        // viewport and not to the table itself.
        const auto cellCentre = [grid](int row, int column) {
            return grid->visualRect(grid->model()->index(row, column)).center();
        };
        // Before any preparation the grid holds no points to go to.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
        // The bar has not been given a position yet, and a click on an empty cell must leave it
        // so.
        QCOMPARE(bench.bar(2)->value(), 0);

        bench.box()->setChecked(true);
        bench.labels.clear();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
        // Row 1 and column 1 are the nominal point of sensor 2. The bar, the model and the label
        // must agree on it.
        QCOMPARE(bench.bar(2)->value(), test::kNominalPoint);
        QCOMPARE(bench.model().sensors[1].bar.position, test::kNominalPoint);
        QCOMPARE(bench.labels,
                 QStringList{QStringLiteral("DatchikInUse2_%1").arg(test::kNominalPoint)});
        // The third column is a difference and not a position, so a double click there moves
        // nothing.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 2)); // "Дельта"
        QCOMPARE(bench.bar(2)->value(), test::kNominalPoint);

        // The preparation left this bar on its zero point; it is moved away first, so that Enter
        // has something to change.
        bench.bar(1)->setValue(15000);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(bench.bar(1)->value(), test::kZeroPoint);
        QCOMPARE(bench.model().sensors[0].bar.position, test::kZeroPoint);
    }

    void pairedTrackBarsFollowTheirLeaders() {
        ModeRecord mode = test::TwoWinchMode();
        // This flag in the mode record is what checks cbPair12 when the simulation is prepared.
        // The second pair is left unset, so its box stays clear.
        mode.flagsA.winch1IsPair = true;
        mode.pairCapacities = {20.0f, 0.0f};
        const auto image = test::MakeImage(mode);
        Bench bench(*image);
        bench.page.show();
        bench.box()->setChecked(true);
        auto* pair12 = Find<QCheckBox>(&bench.page, "cbPair12");
        auto* pair34 = Find<QCheckBox>(&bench.page, "cbPair34");
        QVERIFY(pair12->isChecked()); // from the mode's flags
        QVERIFY(!pair34->isChecked());

        // Only the leaders, bars 1 and 3, are set here. The followers move at the tick and not at
        // once, and the labels are cleared in between so that just the follower's move is
        // recorded.
        bench.bar(1)->setValue(test::ReadingAt(40));
        bench.bar(3)->setValue(test::ReadingAt(60));
        bench.labels.clear();
        bench.Tick();
        QCOMPARE(bench.bar(2)->value(), test::ReadingAt(40)); // same range, same place
        QCOMPARE(bench.labels,
                 QStringList{QStringLiteral("DatchikInUse2_%1").arg(test::ReadingAt(40))});
        // The second pair is not joined yet, so bar 4 ignores its leader at 60 %.
        QVERIFY(bench.bar(4)->value() != test::ReadingAt(60));

        // The two pairs now change places: the second is joined and the first parted, and the
        // model must take both changes from the boxes at once.
        QTest::keyClick(pair34, Qt::Key_Space);
        QVERIFY(bench.model().pairChannels34);
        QTest::keyClick(pair12, Qt::Key_Space);
        QVERIFY(!bench.model().pairChannels12);
        bench.bar(1)->setValue(test::ReadingAt(10));
        bench.Tick();
        // Bar 3 has not moved since before the pair was joined. The follower takes its leader's
        // position at the tick, and does not wait for the leader to move.
        QCOMPARE(bench.bar(4)->value(), test::ReadingAt(60));
        QCOMPARE(bench.bar(2)->value(), test::ReadingAt(40)); // no longer follows
    }

    void thePanelShowsTheModelAndTheComputerBeeps() {
        const auto image = test::MakeImage(test::TwoWinchMode());
        Bench bench(*image);
        bench.page.show();
        bench.box()->setChecked(true);
        // Winch 1 lifts 90 %: a crane cycle with danger above the sound threshold of 85 %.
        bench.bar(1)->setValue(test::ReadingAt(90));
        bench.bar(2)->setValue(test::ReadingAt(0));
        QSignalSpy tone(&bench.server(), &SimulatorServer::warningToneChanged);
        // The tone switches on and off, so any single tick may find it silent. The flag remembers
        // whether it sounded after at least one of the four.
        bool toneShown = false;
        for (int tick = 0; tick < 4; ++tick) {
            bench.Tick();
            // Compared after each tick, so a panel that lags one step behind the model fails.
            QCOMPARE(bench.panel()->lamps(), bench.model().lamps);
            QCOMPARE(bench.panel()->warningTone(), bench.model().warningTone);
            toneShown = toneShown || bench.panel()->warningTone();
        }
        QVERIFY(toneShown);
        QVERIFY(tone.count() >= 2); // it toggles
        QCOMPARE(bench.panel()->lamps().mainWinch, LampColour::Lime);
        QCOMPARE(bench.panel()->lamps().danger, LampColour::Yellow);
        // 90 % of 10 t, with the decimal separator of the session.
        QCOMPARE(bench.panel()->displayText(), QStringLiteral("9,00"));
        // The mode is counted from 0 inside and shown from 1 with two digits: mode 0 reads 01, and
        // mode 2, chosen at the end, reads 03.
        QCOMPARE(bench.panel()->modeText(), QStringLiteral("01"));
        QVERIFY(bench.beeps > 0); // the preliminary stop released the winch

        // A sensor out of range: E-31 on the display, and a beep on every tick.
        bench.bar(1)->setValue(bench.bar(1)->minimum());
        // The minimum lies a tenth of the span below the zero point, so it counts as out of range.
        // The beeps up to now are set aside, so that exactly one for each of the next two ticks
        // can be checked.
        const int beepsBefore = bench.beeps;
        bench.Tick();
        bench.Tick();
        QCOMPARE(bench.panel()->displayText(), QStringLiteral("E-31"));
        QCOMPARE(bench.beeps, beepsBefore + 2);
        QCOMPARE(bench.panel()->lamps().stop, LampColour::Red);

        bench.page.SetCurrentMode(2);
        QCOMPARE(bench.panel()->modeText(), QStringLiteral("03"));
    }

    void thePtkSetupReachesTheModel() {
        const auto image = test::MakeImage(test::TwoWinchMode());
        Bench bench(*image);
        bench.page.show();
        bench.box()->setChecked(true);
        bench.labels.clear();
        // Board 1 moves to address 1, the input of sensor 2, and board 2 is switched off: sensor
        // 1 loses its board and sensor 2 reads through board 1.
        bench.page.SetModalRunner([](QDialog& shown) {
            // The runner takes the place of a blocking exec(), which would wait for a user. The
            // cast relies on the button opening no other kind of dialog through it.
            auto& setup = static_cast<SensorSetupDialog&>(shown);
            setup.show();
            // Bound to the channels in use at the first preparation.
            QVERIFY(setup.CheckD[0]->isChecked() && setup.CheckD[1]->isChecked());
            QVERIFY(!setup.CheckD[2]->isChecked() && !setup.CheckD[3]->isChecked());
            // Has to be set before the picture is clicked, because that click opens the board
            // dialog and runs this function before it returns.
            setup.SetModalRunner([](QDialog& opened) {
                auto& board = static_cast<PtkSetupDialog&>(opened);
                board.show();
                // Turns on the lowest address bit of board 1, taking the address from 0 to 1.
                QTest::mouseClick(board.A0, Qt::LeftButton);
                board.reject();
            });
            QTest::mouseClick(setup.sImage[0], Qt::LeftButton);
            // The box was checked, as verified above, so one click switches board 2 off.
            QTest::mouseClick(setup.CheckD[1], Qt::LeftButton);
            setup.reject();
        });
        auto* button = Find<QPushButton>(&bench.page, "bbPTK");
        button->setFocus();
        // The key press returns after both dialogs have closed, so the labels can be compared at
        // once. They are nested: the board opens and closes inside the setup dialog.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(bench.labels,
                 QStringList({QStringLiteral("PTK_CONFIG"), QStringLiteral("PTK_SHOW0"),
                              QStringLiteral("PTK_CLOSE0"), QStringLiteral("PTK_CLOSE")}));
        const PtkSetup& ptk = bench.server().simulator().ptk();
        // Both dialogs were left with reject(), and the changes still stand: they reach the model
        // as they are made, with no confirmation at the end.
        QCOMPARE(ptk.boards[0], (PtkBoard{1, false, false}));
        QVERIFY(!ptk.power[1]);

        // Different positions for the two bars show which input a reading came from.
        bench.bar(1)->setValue(12000);
        bench.bar(2)->setValue(13000);
        bench.Tick();
        QCOMPARE(bench.reading(1)->text(), QStringLiteral("-1"));
        // Sensor 2 still reads its own bar although its board is off, because board 1 now answers
        // at its address.
        QCOMPARE(bench.reading(2)->text(), QStringLiteral("13000"));
        QCOMPARE(bench.panel()->displayText(), QStringLiteral("E-21"));
    }

    void aPortInUseIsShownOnThePage() {
        QTcpServer taken;
        // The system picks a free port, and this server holds it until close() below, so the page
        // is certain to find it taken.
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        const auto image = Sample(1);
        Bench bench(*image);
        // Replaces the endpoint set by Bench. This is done before the page is shown, since showing
        // it is what starts the listener.
        bench.page.SetEndpoint(SimulatorEndpointFrom(QString::number(taken.serverPort()),
                                                     QStringLiteral("127.0.0.1")));
        bench.page.show();
        QVERIFY(!bench.server().isListening());
        auto* error = Find<QLabel>(&bench.page, "lListenError");
        QVERIFY(error->isVisible());
        QVERIFY(error->text().contains(QString::number(taken.serverPort())));
        QVERIFY(!Find<QLabel>(&bench.page, "lListenAddress")->isVisible()); // listens nowhere
        // The rest of the page works without the listener.
        bench.box()->setChecked(true);
        QVERIFY(bench.server().simulationOn());
        taken.close();
        // The page tries the port again when it is next shown, so it is hidden and shown once the
        // port is free. The error must then go away.
        bench.page.hide();
        bench.page.show();
        QVERIFY(bench.server().isListening());
        QVERIFY(!error->isVisible());
    }

    void thePageSaysWhereItListens() {
        const auto image = Sample(1);
        Bench bench(*image);
        auto* address = Find<QLabel>(&bench.page, "lListenAddress");
        QVERIFY(!address->accessibleName().isEmpty());
        bench.page.show();
        QVERIFY(address->isVisible());
        // The endpoint asked for port 0; the label must give the real port chosen by the system,
        // which a client needs in order to connect.
        QCOMPARE(address->text(), QStringLiteral("Адрес: 127.0.0.1:%1").arg(bench.port()));
        QCOMPARE(bench.server().serverAddress(), QHostAddress(QHostAddress::LocalHost));
        // The note about a bad address setting stays hidden while the setting is good.
        QVERIFY(!Find<QLabel>(&bench.page, "lAddressSetting")->isVisible());
        bench.page.hide();
        QVERIFY(address->text().isEmpty()); // nothing stale while nothing listens
    }

    void anAddressSettingThatIsNoAddressIsShownAndTheDeviceStaysLocal() {
        const auto image = Sample(1);
        Bench bench(*image);
        // The port is good and the address is not. Just the address is replaced, by loopback, so
        // the page goes on to listen.
        bench.page.SetEndpoint(SimulatorEndpointFrom(QStringLiteral("0"), QStringLiteral("сеть")));
        bench.page.show();
        auto* note = Find<QLabel>(&bench.page, "lAddressSetting");
        QVERIFY(note->isVisible());
        QVERIFY(!note->accessibleName().isEmpty());
        // The note has to quote the text as it was written, name the setting to correct, and say
        // that the device can be reached from this computer only.
        QVERIFY(note->text().contains(QStringLiteral("«сеть»")));
        QVERIFY(note->text().contains(QStringLiteral("SimulatorAddress")));
        QVERIFY(note->text().contains(QStringLiteral("только с этого компьютера")));
        QVERIFY(bench.server().isListening());
        QCOMPARE(bench.server().serverAddress(), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(Find<QLabel>(&bench.page, "lListenAddress")->text(),
                 QStringLiteral("Адрес: 127.0.0.1:%1").arg(bench.port()));

        // A good address takes the note away (another address of the loopback interface).
        bench.page.hide();
        bench.page.SetEndpoint(
            SimulatorEndpointFrom(QStringLiteral("0"), QStringLiteral("127.0.0.2")));
        bench.page.show();
        QVERIFY(!note->isVisible());
        QCOMPARE(Find<QLabel>(&bench.page, "lListenAddress")->text(),
                 QStringLiteral("Адрес: 127.0.0.2:%1").arg(bench.port()));
    }

    void keyboardOrderFollowsTheLayout() {
        const auto image = Sample(1);
        Bench bench(*image);
        bench.page.show();
        // The order is the one expected on screen: the switch and the board button, the four bars,
        // the two pair boxes, and the grid last.
        QWidget* expected[] = {bench.box(),
                               Find<QWidget>(&bench.page, "bbPTK"),
                               bench.bar(1),
                               bench.bar(2),
                               bench.bar(3),
                               bench.bar(4),
                               Find<QWidget>(&bench.page, "cbPair12"),
                               Find<QWidget>(&bench.page, "cbPair34"),
                               bench.grid()};
        // Starts at 1 because each step compares a widget with the one before it; nine widgets
        // give eight pairs.
        for (std::size_t i = 1; i < std::size(expected); ++i)
            QCOMPARE(NextTabStop(expected[i - 1]), expected[i]);
        // A label's buddy is the widget its shortcut leads to; for the sensor captions it has to
        // be a slider.
        for (QLabel* label : bench.page.findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Датчик ")))
                QVERIFY(qobject_cast<QSlider*>(label->buddy()));
        for (int k = 1; k <= 4; ++k)
            QVERIFY(!bench.bar(k)->accessibleName().isEmpty());
    }
};

// The page is made of widgets, so a full QApplication is needed here.
QTEST_MAIN(SimulatorPageTest)
#include "simulator_page_test.moc"
