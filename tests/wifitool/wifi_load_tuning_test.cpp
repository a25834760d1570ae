// "Настройка груза": against kovl-cli simulate a recalculation from a test lift lands in the
// normalisation block and nowhere else; against a peer of our own the status captions, a mode
// change on the device, a mode not in use and a garbled mode page.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/format.h"
#include "model/bytes.h"
#include "model/mode_record.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/pictures.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/load_tuning_window.h"

using namespace kovl;
using kovl::test::Differences;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::SimulateProcess;
using kovl::test::WifiFixture;

namespace {

// Gathers the entries in list order, so one comparison checks the texts, their order and that
// nothing extra is listed.
QStringList Items(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

// QTest runs each private slot as a test. A test makes its own peer or simulator, then a
// WifiFixture, connects, and opens the tuning window from the main window. From there the order is
// fixed by the window: load a mode, choose a winch, then recalculate or accept. Answers to
// questions are queued in fixture.prompt beforehand, and what the window said is read back from
// there.
class WifiLoadTuningTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void aRecalculationFromATestLiftIsWrittenToTheNormalisationBlock() {
        const auto image = test::DeviceTestImage(1);
        const QString path = dir_.filePath(QStringLiteral("tuning.bbu"));
        // The simulator is started on this file, so the image has to be on disk before
        // SimulateProcess is made.
        QVERIFY(test::SaveImage(*image, path));
        SimulateProcess simulator(path);
        QVERIFY(simulator.port() != 0);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(simulator.port()));
        Find<QPushButton>(&main, "tuningButton")->click();
        LoadTuningWindow& tuning = main.tuning();
        QVERIFY(tuning.isVisible());
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiTuningMass")));
        auto* winch = Find<QComboBox>(&tuning, "cbWinch");
        // The winch list stays hidden until a mode is loaded, because its entries come from that
        // mode.
        QVERIFY(!winch->isVisible());

        Find<QPushButton>(&tuning, "bLoadMode")->click();
        QCOMPARE(tuning.loadedMode(), 1);
        QVERIFY(winch->isVisible());
        // No winch is preselected. The sensor groups open only after the choice below.
        QCOMPARE(winch->currentIndex(), -1);
        QCOMPARE(Items(winch), (QStringList{QStringLiteral("Лебёдка 1 - 10т"),
                                            QStringLiteral("Лебёдка 3 - 4т")}));
        QCOMPARE(Find<QLineEdit>(&tuning, "eMode")->text(), QStringLiteral("1"));
        QVERIFY(!tuning.expanded());

        winch->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by
        // the user, so the test emits it to stand in for the click.
        emit winch->activated(0);
        QVERIFY(tuning.expanded());
        QVERIFY(tuning.polling());
        QCOMPARE(Find<QDoubleSpinBox>(&tuning, "deNominal")->value(), 10.0);
        QCOMPARE(Find<QDoubleSpinBox>(&tuning, "deReal")->value(), 10.0);
        QVERIFY(Find<QWidget>(&tuning, "grpSensor1")->isVisible());
        QVERIFY(Find<QWidget>(&tuning, "grpSensor2")->isVisible());
        QVERIFY(!Find<QWidget>(&tuning, "grpSensor3")->isVisible());
        QCOMPARE(Find<QSpinBox>(&tuning, "seZero2")->value(), 8100);
        QCOMPARE(Find<QSpinBox>(&tuning, "seNominal2")->value(), 16100);
        // The delta is the nominal point minus the zero point. For sensor 2 above, 16100 - 8100
        // gives the same 8000.
        QCOMPARE(Find<QLineEdit>(&tuning, "eDelta1")->text(), QStringLiteral("8000"));
        // In the separator of the regional settings.
        const QString separator = QString::fromStdString(SystemLocaleFormat().decimalSeparator);
        QCOMPARE(Find<QLineEdit>(&tuning, "eUnits1")->text(),
                 QStringLiteral("1600") + separator + QStringLiteral("00"));

        // The device showed 10 t, the lift was 9.5 t: one question per sensor of the pair.
        Find<QDoubleSpinBox>(&tuning, "deReal")->setValue(9.5);
        // Confirmations are answered from this queue in order, so it holds one entry per sensor
        // and must be filled before the click.
        fixture.prompt.confirmations = {true, true};
        auto* recalculate = Find<QPushButton>(&tuning, "bRecalculate");
        recalculate->click();
        // The joined messages are printed on failure, so a write error shows its own text in the
        // log.
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QCOMPARE(fixture.prompt.confirmationTexts.size(), 2);
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiPereschet2")));
        // After a successful recalculation the button goes grey. After a refused write or a
        // declined question it stays enabled, as the tests further down check.
        QVERIFY(!recalculate->isEnabled());
        // The span is scaled by shown over lifted: 8000 x 10 / 9.5 = 8421.05, rounded to 8421 and
        // added to each sensor's own zero point. The zero points 8000 and 8100 do not move.
        QCOMPARE(Find<QSpinBox>(&tuning, "seNominal1")->value(), 8000 + 8421);
        QCOMPARE(Find<QSpinBox>(&tuning, "seNominal2")->value(), 8100 + 8421);
        QVERIFY(tuning.polling());

        // Closing the window must end the poll by itself; nothing else here stops it.
        tuning.close();
        QVERIFY(!tuning.polling());
        const QByteArray after = test::ReadServedImage(simulator.port(), dir_.filePath("t.bbu"));
        // Mode 1, the nominal points of sensors 1 and 2 at page 0 offsets 8 and 10.
        QCOMPARE(Differences(test::Bytes(*image), after).join(' '),
                 QStringLiteral("0:8 0:9 0:10 0:11"));
        // The value is stored low byte first: 16421 is 0x4025, so byte 8 holds 0x25 and byte 9
        // holds 0x40. The old point 16000 was 0x3E80, so both bytes differ, which is why offsets 8
        // and 9 both appear in the list above.
        QCOMPARE(static_cast<std::uint8_t>(after[8]) | static_cast<std::uint8_t>(after[9]) << 8,
                 16421);
    }

    void aGarbledStatusStopsThePollAndAModeChangeLoadsTheNewMode() {
        auto image = test::DeviceTestImage(1);
        const auto second = test::DeviceTestImage(2);
        // Mode n lies on page n, so mode 2 of this peer is taken from the second image. The copy
        // is made before the peer is built from the image.
        std::copy(second->page(2).begin(), second->page(2).end(), image->page(2).begin());
        FaultPeer peer(*image);
        // Status byte 8 holds the mode counted from zero: 0 is mode 1, and the 1 set further down
        // is mode 2.
        peer.status[8] = 0;
        peer.status[17] = 0xE8; // indicator 1: 1000 hundredths
        peer.status[18] = 0x03;
        WifiFixture fixture;
        LoadTuningWindow& tuning = Open(fixture, peer);
        QVERIFY(tuning.LoadMode());
        tuning.ChooseWinch(1);
        // Bytes 17 and 18 give 0x03E8 = 1000, and 1000 / 100 is shown as 10 without decimals. The
        // comparison does not wait, so the first status must have been shown by the time
        // ChooseWinch returns.
        QCOMPARE(Find<QLineEdit>(&tuning, "eIndicator1")->text(), QStringLiteral("10"));
        QCOMPARE(tuning.windowTitle(), QStringLiteral("Изменение параметров"));

        // The device goes to mode 2: the winch choice is cleared and mode 2 loaded.
        peer.status[8] = 1;
        // The change is noticed through the status poll, so the test waits for it instead of
        // calling LoadMode again.
        QTRY_COMPARE_WITH_TIMEOUT(tuning.loadedMode(), 2, 3000);
        QVERIFY(!tuning.expanded());
        QCOMPARE(Find<QComboBox>(&tuning, "cbWinch")->currentIndex(), -1);

        // The mode change cleared the winch, so one is chosen again; the garbled answer below
        // needs a running poll to meet.
        tuning.ChooseWinch(0);
        QVERIFY(tuning.polling());
        // The plan is asked about each request. Status answers are garbled and the rest are
        // answered normally, so the error can come only from the poll.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionStatus ? Reaction{Fault::Garble} : Reaction{};
        };
        QTRY_COMPARE_WITH_TIMEOUT(tuning.windowTitle(), QStringLiteral("Ошибка CRC"), 3000);
        QVERIFY(!tuning.polling());
    }

    void aModeNotInUseOrNotLoadedIsSaid() {
        auto image = test::DeviceTestImage(1);
        // The flag is changed through a decoded record and encoded back, leaving the other fields
        // of mode 4 as they were read.
        ModeRecord unused = DecodeModeRecord(image->page(4));
        unused.flagsA.inUse = false;
        EncodeModeRecord(unused, image->page(4));
        FaultPeer peer(*image);
        // Counted from zero, 3 selects mode 4, the one just marked as not in use.
        peer.status[8] = 3;
        WifiFixture fixture;
        LoadTuningWindow& tuning = Open(fixture, peer);
        QVERIFY(!tuning.LoadMode());
        QCOMPARE(fixture.prompt.messages, QStringList{QStringLiteral("Выбранный режим не задан")});
        QVERIFY(!Find<QComboBox>(&tuning, "cbWinch")->isVisible());

        peer.status[8] = 0;
        // Mode 1 is in use, but its page arrives garbled. This failure must be told apart from an
        // unused mode, so a different message is expected.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionRead && request.page == 1 ? Reaction{Fault::Garble}
                                                                          : Reaction{};
        };
        QVERIFY(!tuning.LoadMode());
        // The message of the first half is still in the list, hence last().
        QCOMPARE(fixture.prompt.messages.last(), QStringLiteral("Режим не загружен!"));
        // Only the beginning of the title is compared; what follows the blanks is left open.
        QVERIFY(tuning.windowTitle().startsWith(
            QStringLiteral("Ошибка прямой связи! Перезапустите прибор КОВЛ!   ")));
    }

    void aRefusedWriteIsReportedAndTheRecalculationMayBeRepeated() {
        FaultPeer peer(*test::DeviceTestImage(1));
        // Reads and status requests are still answered, so the mode loads and the first thing to
        // fail is the write.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionWrite ? Reaction{Fault::Refuse} : Reaction{};
        };
        WifiFixture fixture;
        LoadTuningWindow& tuning = Open(fixture, peer);
        QVERIFY(tuning.LoadMode());
        tuning.ChooseWinch(1); // channel 4 alone: one sensor
        Find<QDoubleSpinBox>(&tuning, "deReal")->setValue(3.5);
        // Open() has switched the confirmation off here, so no answer is queued and the write goes
        // out at once.
        tuning.Recalculate();
        QCOMPARE(fixture.prompt.messages.size(), 1);
        QVERIFY2(fixture.prompt.messages.first().startsWith(QStringLiteral(
                     "Нормировки не записаны в прибор! Прибор не подтвердил запись")),
                 qPrintable(fixture.prompt.messages.first()));
        QVERIFY(Find<QPushButton>(&tuning, "bRecalculate")->isEnabled());
    }

    void theQuestionNamesTheSensorAndItsPointAndTheWriteIsSaid() {
        FaultPeer peer(*test::DeviceTestImage(1));
        WifiFixture fixture;
        LoadTuningWindow& tuning = Open(fixture, peer, true);
        QVERIFY(tuning.LoadMode());
        tuning.ChooseWinch(1); // channel 4 alone: 8300 .. 16300, 4 t
        QCOMPARE(Find<QSpinBox>(&tuning, "seNominal4")->value(), 16300);
        // 4 t shown, 3.5 t lifted: 8000 x 4 / 3.5 = 9142.9, so 8300 + 9143.
        Find<QDoubleSpinBox>(&tuning, "deReal")->setValue(3.5);
        fixture.prompt.confirmations = {false};
        tuning.Recalculate();
        QCOMPARE(fixture.prompt.confirmationTexts,
                 QStringList{QStringLiteral("Записать в прибор: Датчик 4, 100 % = 17443?")});
        QCOMPARE(fixture.prompt.confirmationCaptions, QStringList{QStringLiteral("Внимание!")});
        // Not confirmed: nothing written, the device's point shown, and it may be asked again.
        QCOMPARE(peer.RequestsOf(kFunctionWrite, kWriteNormalisation, 0), 0);
        // The panel returns to the device's 16300 and does not keep the calculated 17443, so the
        // next attempt starts from the real point again.
        QCOMPARE(Find<QSpinBox>(&tuning, "seNominal4")->value(), 16300);
        QVERIFY(Find<QPushButton>(&tuning, "bRecalculate")->isEnabled());

        fixture.prompt.confirmations = {true};
        tuning.Recalculate();
        // Waited for, since the text is set once the write has been confirmed, which may be after
        // Recalculate returns.
        QTRY_COMPARE(tuning.writtenText(), QStringLiteral("Записано: Датчик 4, 100 % = 17443"));
        QVERIFY(fixture.prompt.messages.isEmpty());
        // Nominal points of mode 1 take two bytes each from offset 8, so sensor 4 is at 8 + 3 x 2
        // = 14.
        QCOMPARE(ReadI16(peer.image().page(0), 14), 17443);
        auto* written = Find<QLabel>(&tuning, "tuningWritten");
        QVERIFY(written->isVisible());
        QCOMPARE(written->accessibleName(), QStringLiteral("Записано в прибор"));
        kovl::test::Picture(&tuning, QStringLiteral("tuning-written"));

        // A hand-edited zero point is named too.
        fixture.prompt.confirmations = {true};
        Find<QSpinBox>(&tuning, "seZero4")->setValue(8200);
        // Accept counts sensors from zero: 3 is sensor 4.
        QVERIFY(tuning.Accept(3));
        // With the zero point edited, the question names both points. The nominal point stays at
        // 17443, so the span becomes 9243.
        QCOMPARE(fixture.prompt.confirmationTexts.last(),
                 QStringLiteral("Записать в прибор: Датчик 4, 0 % = 8200, 100 % = 17443?"));
        QTRY_COMPARE(tuning.writtenText(),
                     QStringLiteral("Записано: Датчик 4, 0 % = 8200, 100 % = 17443"));
    }

    void afterAFailedWriteThePanelsShowWhatTheDeviceHolds() {
        FaultPeer peer(*test::DeviceTestImage(1));
        // Unlike the refusal tested above, the write is discarded here, and the peer's image keeps
        // the old point.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionWrite ? Reaction{Fault::Discard} : Reaction{};
        };
        WifiFixture fixture;
        LoadTuningWindow& tuning = Open(fixture, peer);
        QVERIFY(tuning.LoadMode());
        tuning.ChooseWinch(1);
        auto* nominal = Find<QSpinBox>(&tuning, "seNominal4");
        nominal->setValue(12345);
        // True does not mean that the device stored the value; the failure is reported through the
        // message waited for below.
        QVERIFY(tuning.Accept(3));
        QTRY_COMPARE(fixture.prompt.messages.size(), 1);
        QVERIFY2(fixture.prompt.messages.first().startsWith(QStringLiteral(
                     "Нормировки не записаны в прибор! Прибор не подтвердил запись")),
                 qPrintable(fixture.prompt.messages.first()));
        QCOMPARE(fixture.prompt.messageTitles, QStringList{QStringLiteral("Настройка груза")});
        QCOMPARE(fixture.prompt.messageIcons, QList<Prompt::Icon>{Prompt::Icon::Warning});
        // Read again: the device kept its own point, and so does the panel.
        QCOMPARE(nominal->value(), 16300);
        // The derived field is refreshed too: 16300 - 8300 = 8000, where the edited 12345 would
        // have left 4045.
        QCOMPARE(Find<QLineEdit>(&tuning, "eDelta4")->text(), QStringLiteral("8000"));
        QCOMPARE(ReadI16(peer.image().page(0), 14), 16300);
        QVERIFY(tuning.writtenText().isEmpty());
    }

  private:
    // Makes the main window, connects it, sets the confirmation box and opens the tuning window by
    // its button, in that order. The returned window belongs to the fixture's main window, so the
    // fixture must stay alive as long as it is used. With confirm false, writes are sent without a
    // question.
    LoadTuningWindow& Open(WifiFixture& fixture, FaultPeer& peer, bool confirm = false) {
        WifiMainWindow& main = fixture.Make();
        // QVERIFY cannot be used here: it returns without a value, and this function returns a
        // reference. qFatal ends the whole run.
        if (!fixture.Connect(peer.port()))
            qFatal("not connected");
        Find<QCheckBox>(&main, "confirmWritesBox")->setChecked(confirm);
        Find<QPushButton>(&main, "tuningButton")->click();
        return main.tuning();
    }

    // Holds the image served to the simulator and the copy read back; the folder is deleted
    // together with the test object.
    QTemporaryDir dir_;
};

// QTEST_MAIN supplies main() with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(WifiLoadTuningTest)
#include "wifi_load_tuning_test.moc"
