// The parameter editor against kovl-cli simulate on loopback, as an adjuster works it: every
// block read onto its sheet, edited, written and found in the simulator's image (read back with
// kovl-cli wifi-read) with exactly the intended bytes changed.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "model/data_file.h"
#include "model/identification_page.h"
#include "model/normalisation_block.h"
#include "model/service_page.h"
#include "model/text_field.h"
#include "qtui/text_conversion.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/clock_sheet.h"
#include "wifitool/device_blocks.h"
#include "wifitool/parameter_editor.h"

using namespace kovl;
using kovl::test::Differences;
using kovl::test::Find;
using kovl::test::ReadServedImage;
using kovl::test::SimulateProcess;
using kovl::test::WifiFixture;

namespace {

QPushButton* Button(QWidget* window, const char* name) {
    return Find<QPushButton>(window, name);
}

// Offsets "page:offset" of `page` from `first` to `last`.
QStringList Range(int page, int first, int last) {
    // Both ends are included: Range(2, 75, 90) gives the sixteen strings "2:75" to "2:90", in the
    // notation Differences() returns, so the two can be compared as text.
    QStringList offsets;
    for (int offset = first; offset <= last; ++offset)
        offsets << QStringLiteral("%1:%2").arg(page).arg(offset);
    return offsets;
}

} // namespace

// The tests that check a write compare the image served afterwards with before_, the bytes taken
// once in initTestCase(). For this each test starts a simulator of its own on the same file and
// counts on it serving the saved bytes, not what an earlier test wrote. Answers to the editor's
// questions are queued in fixture.prompt before the press that asks them; messages and questions
// are recorded there, activity labels in fixture.labels.
class WifiParameterEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // After this function the image is read but not changed again. It is also the source of
        // expected values, such as page 2 offset 30 or page 5 offset 109.
        image_ = test::DeviceTestImage();
        // A service record whose operator name would be markup if it were read as such.
        MutableBytes page7 = image_->page(kServicePage);
        // The arguments run day, month, year, hour, minute: the editor shows this record as
        // 05.03.2017 14:07. The name follows directly behind the timestamp.
        WriteTimestamp(page7, kIdentificationChangeOffset, MakeTimestamp(5, 3, 2017, 14, 7));
        WriteTextField(page7, kIdentificationChangeOffset + kTimestampSize, 32, "<b>Петров</b>");
        imagePath_ = dir_.filePath(QStringLiteral("served.bbu"));
        QVERIFY(test::SaveImage(*image_, imagePath_));
        // Taken after the service record is in place; taken earlier, the bytes of page 7 would
        // turn up as differences in the comparisons below.
        before_ = test::Bytes(*image_);
    }

    void opensWithItsCaptionAndTheLastOperations() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Изменение параметров"));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiChanging")));
        // No sheet is in front until one is chosen, so code that uses currentSheet() has to allow
        // for null at this stage.
        QVERIFY(editor.currentSheet() == nullptr);
        // The angle brackets must come through as ordinary characters of the name, behind the date
        // and time.
        QCOMPARE(Find<QLineEdit>(&editor, "eIdentChange")->text(),
                 QStringLiteral("05.03.2017  14:07 <b>Петров</b>"));
        QCOMPARE(Button(&editor, "identificationButton")->text(),
                 QStringLiteral("Идентификационная \nинформация"));
        QCOMPARE(Button(&editor, "lastOperationsButton")->text(),
                 QStringLiteral(" Информация о последних произведенных операциях "));
        // Not built in factory mode: no limiter information, no I/O ports, no mechanisms.
        QVERIFY(!Button(&editor, "informationButton")->isVisibleTo(&editor));
        // isVisibleTo() asks whether a widget would show if the editor did, following the hidden
        // state of the parents in between; so the options are brought up before the panel is
        // judged. The factory mode test makes the same call and finds two tabs and the panel
        // visible.
        editor.ShowOptions();
        QCOMPARE(Find<QTabWidget>(&editor, "optionsTabs")->count(), 1);
        QVERIFY(!Find<QWidget>(&editor, "pnlMechanisms")->isVisibleTo(&editor));
    }

    // One field is edited and the block goes back to the device. The fields left alone must
    // survive the way from bytes to form and back unchanged, or they would appear in the
    // comparison at the end.
    void theIdentificationIsWrittenWithExactlyItsChangedFields() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        Button(&editor, "identificationButton")->click();
        QCOMPARE(editor.currentSheet()->objectName(), QStringLiteral("identificationSheet"));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiIndent")));
        auto* marka = Find<QLineEdit>(&editor, "eMarka");
        QCOMPARE(marka->text(), QStringLiteral("КС-45717"));
        // The installation date is set: the installer group is hidden, the date read only.
        QVERIFY(!Find<QWidget>(&editor, "grpInstaller")->isVisibleTo(&editor));
        QVERIFY(Find<QLineEdit>(&editor, "eRegSetup")->isReadOnly());
        marka->setText(QStringLiteral("КС-55713"));
        // The answer is queued before the press because the question is asked and answered while
        // click() is still running.
        fixture.prompt.confirmations.push_back(true);
        Button(&editor, "bIdentWrite")->click();
        // An error during the write would be left in messages. Questions are recorded apart from
        // it, so the confirmation does not count here.
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QCOMPARE(fixture.prompt.confirmationTexts,
                 QStringList{QStringLiteral("Подтвердждаете запись данных в прибор? ")});
        QCOMPARE(fixture.prompt.confirmationCaptions, QStringList{QStringLiteral("Внимание!")});
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiIndentWrite")));

        // Read from the simulator over its port, not from the editor's buffers: a value changed on
        // the form alone would not pass the comparison.
        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("ident.bbu"));
        // "КС-45717" -> "КС-55713" at 172: the fourth and the eighth character, nothing else.
        QCOMPARE(Differences(before_, after).join(QStringLiteral(" ")),
                 QStringLiteral("6:175 6:179"));
    }

    // Choosing the tab shows the mode, bbRegSet takes the form over into the editor's buffer and
    // bbRegWrite sends the buffer to the device. The write button follows these steps: off until
    // an apply, and off again after the write.
    void aModeIsReadFromItsTabAppliedAndWritten() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        Button(&editor, "modesButton")->click();
        QCOMPARE(editor.currentSheet()->objectName(), QStringLiteral("modesSheet"));
        auto* write = Button(&editor, "bbRegWrite");
        QVERIFY(!write->isEnabled());
        // Tabs count from 0 and the pages of the modes from 1: index 1 is the mode kept on page 2,
        // while the activity label carries the index itself.
        Find<QTabBar>(&editor, "modeTabs")->setCurrentIndex(1);
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiRegim 1")));
        auto* prevStop = Find<QSpinBox>(&editor, "PrevStop");
        // The stored byte is signed. Without the cast to int8_t a byte such as 0xFB would be
        // expected as 251 where the signed value is -5.
        QCOMPARE(prevStop->value(),
                 static_cast<int>(static_cast<std::int8_t>(image_->page(2)[30])));
        // Picks a value other than the one shown, whatever the image holds. Setting 77 over 77
        // would change no byte, and the check for "2:30" would fail.
        prevStop->setValue(prevStop->value() == 77 ? 78 : 77);
        // Shift keeps the cycle and zero thresholds as typed, whatever the device weights.
        QTest::mouseClick(Button(&editor, "bbRegSet"), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(fixture.prompt.messages, QStringList{QStringLiteral("Режим сконфигурирован!")});
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiRegSet")));
        QVERIFY(write->isEnabled());
        fixture.prompt.confirmations.push_back(true);
        write->click();
        // Still the one message from the apply: the write added no error of its own.
        QCOMPARE(fixture.prompt.messages.size(), 1);
        QVERIFY(!write->isEnabled());
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiWriteRegim")));

        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("mode.bbu"));
        const QStringList changed = Differences(before_, after);
        // The edited byte has to be among the changes; the loop below then limits what else may
        // differ.
        QVERIFY2(changed.contains(QStringLiteral("2:30")), qPrintable(changed.join(' ')));
        // Beyond the threshold only what the apply derives: the device weight shares.
        for (const QString& offset : changed)
            QVERIFY2(offset == QStringLiteral("2:30") || Range(2, 75, 90).contains(offset),
                     qPrintable(offset));
        // The editor's buffer must equal what the device now holds, derived shares included, so
        // that a later write from it would not bring back older bytes. In the served image page 2
        // starts at 2 x 528 = 1056.
        const auto& buffer = window(fixture).blocks().mode(2);
        QCOMPARE(after.mid(2 * 528, 528),
                 QByteArray(reinterpret_cast<const char*>(buffer.data()), 528));
    }

    void aNormalisationRowIsEditedAndThePageWritten() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        Button(&editor, "normalisationButton")->click();
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiNormirLoad")));
        auto* list = Find<QTableWidget>(&editor, "lvNormir");
        // There is one row per sensor, four to a mode, counted from 0: row 5 = 4 x 1 + 1 is the
        // second sensor of the second mode. Column 2 is the zero point and column 4 the span up to
        // the nominal point, 16100 - 8100 = 8000.
        QCOMPARE(list->item(5, 0)->text(), QStringLiteral("Режим №2"));
        QCOMPARE(list->item(5, 1)->text(), QStringLiteral("Датчик №2"));
        QCOMPARE(list->item(5, 2)->text(), QStringLiteral("8100"));
        QCOMPARE(list->item(5, 4)->text(), QStringLiteral("8000"));
        auto* write = Button(&editor, "bNormirWrite");
        QVERIFY(!write->isEnabled());
        // The keyboard opens the panel as a double click does.
        list->setCurrentCell(5, 0);
        // Emitting the signal stands in for the key press, with the current cell set first as it
        // would be at the keyboard. Opening the panel is enough to enable the write button, before
        // any apply.
        emit list->cellActivated(5, 0);
        QCOMPARE(Find<QWidget>(&editor, "normirPanel")->accessibleName(),
                 QStringLiteral("Режим №2, Датчик №2"));
        QVERIFY(write->isEnabled());
        Find<QLineEdit>(&editor, "Q0")->setText(QStringLiteral("8123"));
        Find<QLineEdit>(&editor, "Q100")->setText(QStringLiteral("17000"));
        Button(&editor, "bNormirApply")->click();
        // The apply works the span out again, 17000 - 8123 = 8877. It updates the list; the page
        // goes to the device with the write press below.
        QCOMPARE(list->item(5, 4)->text(), QStringLiteral("8877"));
        fixture.prompt.confirmations.push_back(true);
        write->click();
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QVERIFY(!write->isEnabled());

        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("normir.bbu"));
        // Mode 2, sensor 2: zero at 16 + 2, nominal at 16 + 8 + 2; 8100 -> 8123, 16100 -> 17000.
        const QStringList changed = Differences(before_, after);
        // Numbers are stored low byte first. 8100 is 0x1FA4 and 8123 is 0x1FBB, so one byte
        // differs, at 18; 16100 is 0x3EE4 and 17000 is 0x4268, so both 26 and 27 differ.
        QCOMPARE(changed, (QStringList{QStringLiteral("0:18"), QStringLiteral("0:26"),
                                       QStringLiteral("0:27")}));
        QCOMPARE(
            ReadI16(ConstBytes(reinterpret_cast<const std::uint8_t*>(after.constData()), 528), 18),
            8123);
    }

    // The options sheet and the port settings write the same block, and both refuse to write until
    // an apply has marked it. The test goes through a refusal, an apply with a write, and a
    // refusal again.
    void theOptionsNeedAnApplyBeforeTheyAreWritten() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        Button(&editor, "optionsButton")->click();
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiOptionsShow")));
        QCOMPARE(editor.currentSheet()->objectName(), QStringLiteral("optionsSheet"));
        Button(&editor, "bbOptionsWrite")->click();
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Сначала нажмите на кнопку \"Применить\", а после на "
                                            "кнопку \"Записать настройки в КОВЛ\"!")});
        // The refusal comes before the question: nothing is asked, so no answer had to be queued
        // for that press.
        QVERIFY(fixture.prompt.confirmationTexts.isEmpty());

        // The port settings on the normalisation sheet's tab "Настройки" share the buffer.
        Button(&editor, "normalisationButton")->click();
        Find<QTabWidget>(&editor, "normalisationTabs")->setCurrentIndex(1);
        auto* filter = Find<QSpinBox>(&editor, "FirstFiltr");
        QCOMPARE(filter->value(), static_cast<int>(image_->page(5)[109]));
        filter->setValue(filter->value() == 33 ? 34 : 33);
        // This press puts the form into the shared buffer and marks it as applied; without it the
        // write below would be refused like the first one.
        Button(&editor, "bbPortSet")->click();
        fixture.prompt.confirmations.push_back(true);
        Button(&editor, "bbPortsWrite")->click();
        // The one message is the refusal from the start of the test, so this write went through
        // without another.
        QCOMPARE(fixture.prompt.messages.size(), 1);
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiOptionsSet")));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiOptionsWhrite")));
        // The marks are cleared: a second write is refused again.
        Button(&editor, "bbPortsWrite")->click();
        QCOMPARE(fixture.prompt.messages.size(), 2);

        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("options.bbu"));
        const QStringList changed = Differences(before_, after);
        // The filter's byte has to be among the changes. The loop then drops the "5:" with mid(2)
        // and compares the rest as a number: "5:109" gives 109, below 119.
        QVERIFY2(changed.contains(QStringLiteral("5:109")), qPrintable(changed.join(' ')));
        // The port apply also stores the polling interval, the ports and the other filters as
        // the form shows them: nothing outside the options block moves.
        for (const QString& offset : changed)
            QVERIFY2(offset.startsWith(QStringLiteral("5:")) && offset.mid(2).toInt() < 119,
                     qPrintable(offset));
    }

    void noIsNoWrite() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        Button(&editor, "identificationButton")->click();
        // The form is edited first, so there is something a mistaken write would store.
        Find<QLineEdit>(&editor, "eOwner")->setText(QStringLiteral("Другой владелец"));
        fixture.prompt.confirmations.push_back(false);
        Button(&editor, "bIdentWrite")->click();
        // The single question shows that the press got as far as asking. Without this check an
        // unchanged image could also mean that the button did nothing.
        QCOMPARE(fixture.prompt.confirmationTexts.size(), 1);
        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("no.bbu"));
        QCOMPARE(Differences(before_, after), QStringList());
    }

    void theClockIsReadEverySecondAndSetFromTheComputer() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        // The computer's clock is replaced before the sheet opens, so that computerDate has a
        // known value. A date in 2031 also stands apart from today's date, which the device shows
        // until it is set.
        editor.clockSheet().SetComputerClock(
            [] { return QDateTime(QDate(2031, 7, 4), QTime(10, 20, 30)); });
        Button(&editor, "clockButton")->click();
        QVERIFY(editor.clockSheet().running());
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(Find<QLineEdit>(&editor, "deviceDate")->text(), today);
        QCOMPARE(Find<QLineEdit>(&editor, "computerDate")->text(), QStringLiteral("04.07.2031"));

        fixture.prompt.confirmations.push_back(true);
        Button(&editor, "bSyncClock")->click();
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiTimeSet")));
        // The device's clock runs on from the moment it was given.
        QTRY_COMPARE_WITH_TIMEOUT(Find<QLineEdit>(&editor, "deviceDate")->text(),
                                  QStringLiteral("04.07.2031"), 3000);
        // A prefix is compared because time goes on: from 10:20:30 the text may have reached a
        // later second or the next minute, and "10:2" covers 10:20 to 10:29.
        QVERIFY(Find<QLineEdit>(&editor, "deviceTime")->text().startsWith(QStringLiteral("10:2")));
        // Another sheet stops the clock.
        Button(&editor, "identificationButton")->click();
        QTRY_VERIFY(!editor.clockSheet().running());
        // The clock is no page: the image is as it was.
        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("clock.bbu"));
        QCOMPARE(Differences(before_, after), QStringList());
    }

    void aYearTheClockCannotCarryIsRefused() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator);
        editor.clockSheet().SetComputerClock(
            [] { return QDateTime(QDate(1999, 12, 31), QTime(23, 0, 0)); });
        Button(&editor, "clockButton")->click();
        // A Yes is queued so that the failure cannot come from a declined question; the message
        // has to be about the year 1999 itself.
        fixture.prompt.confirmations.push_back(true);
        Button(&editor, "bSyncClock")->click();
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Ошибка при формировании блока данных часов!")});
    }

    void theLimiterInformationInFactoryMode() {
        SimulateProcess simulator(imagePath_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, simulator, true);
        auto* button = Button(&editor, "informationButton");
        QVERIFY(button->isVisible());
        editor.ShowOptions();
        QCOMPARE(Find<QTabWidget>(&editor, "optionsTabs")->count(), 2);
        QVERIFY(Find<QWidget>(&editor, "pnlMechanisms")->isVisibleTo(&editor));
        button->click();
        auto* memo = Find<QPlainTextEdit>(&editor, "memoInfo");
        // The current sheet is compared with the memo's parent, so the memo has to be a direct
        // child of its sheet; a container put in between would fail this.
        QCOMPARE(editor.currentSheet(), static_cast<QWidget*>(memo->parentWidget()));

        // A template next to the program replaces the memo.
        QFile templateFile(fixture.folder() + QStringLiteral("/$ИНФО_шаблон$.txt"));
        // Opened without QIODevice::Text, so the "\r\n" below reaches the file as given on every
        // platform.
        QVERIFY(templateFile.open(QIODevice::WriteOnly));
        // The template is in Windows-1251 with CR LF line ends; the memo must show it decoded,
        // with a single "\n" between the lines.
        templateFile.write(QByteArray::fromStdString(Utf8ToCp1251("Кран №\r\nГрузоподъёмность")));
        // Closing flushes the text to disk before the button makes the editor read the file.
        templateFile.close();
        Button(&editor, "bLoadTemplate")->click();
        QCOMPARE(memo->toPlainText(), QStringLiteral("Кран №\nГрузоподъёмность"));

        memo->setPlainText(QStringLiteral("Кран 25 т!"));
        fixture.prompt.confirmations.push_back(true);
        Button(&editor, "bWriteInfo")->click();
        QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.messages.join('|')));
        const QByteArray after = ReadServedImage(simulator.port(), dir_.filePath("info.bbu"));
        // The text fills two pages of 528 bytes, 22 and 23, taken here as one stretch of 1056
        // bytes.
        const QByteArray info = after.mid(22 * 528, 1056);
        // The text has ten characters of one byte each, and the remaining 1056 - 10 = 1046 bytes
        // must be zero, so that nothing of a longer earlier text stays behind it.
        QCOMPARE(info.left(10), QByteArray::fromStdString(Utf8ToCp1251("Кран 25 т!")));
        QCOMPARE(info.mid(10), QByteArray(1046, '\0'));
        for (const QString& offset : Differences(before_, after))
            QVERIFY2(offset.startsWith(QStringLiteral("22:")) ||
                         offset.startsWith(QStringLiteral("23:")),
                     qPrintable(offset));
    }

  private:
    // Builds the main window, connects it and opens the editor through its button. QVERIFY cannot
    // be used here, as it returns without a value, so a failed start or connection ends the whole
    // run with qFatal(). The editor belongs to the fixture's window, and the reference is good as
    // long as the fixture lives. Callers declare the simulator before the fixture, so the window
    // is destroyed first and the simulator after it.
    ParameterEditor& Open(WifiFixture& fixture, SimulateProcess& simulator,
                          bool factoryMode = false) {
        WifiMainWindow& main = fixture.Make(factoryMode);
        if (simulator.port() == 0 || !fixture.Connect(simulator.port()))
            qFatal("no simulator");
        Button(&main, "editorButton")->click();
        return main.editor();
    }
    static WifiMainWindow& window(WifiFixture& fixture) { return fixture.window(); }

    // Holds the served image and the files read back, one name per test so they do not overwrite
    // each other. The folder is removed with this object.
    QTemporaryDir dir_;
    std::unique_ptr<RecorderImage> image_;
    QString imagePath_;
    QByteArray before_;
};

QTEST_MAIN(WifiParameterEditorTest)
#include "wifi_parameter_editor_test.moc"
