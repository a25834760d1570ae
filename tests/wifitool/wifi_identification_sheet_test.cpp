// The identification sheet's guards on a device that has no installation date yet: the
// installer group, the ОТК date only for a listed adjuster, the installation date only after an
// earlier ОТК date with the four installer fields filled, the factory's Ctrl+Alt+N, and the
// year checks that keep a write from being sent.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/identification_page.h"
#include "model/ini_file.h"
#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/parameter_editor.h"

using namespace kovl;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::WifiFixture;

namespace {

// Opens the parameter editor on a device played by FaultPeer, types into the identification sheet
// and judges the result by the fields' state, the collected messages and the page the peer holds
// afterwards. initTestCase prepares one image with no installation date and empty installer
// fields, which the slots share except the Ctrl+Alt+N one, where an installed device is needed.
// Open makes the window, connects and leads to the editor; each slot then has to press the
// identification button itself before it touches a field.
const QString kInstallerMessage = QStringLiteral(
    "Необходимо заполнить все поля в группе 'Идентификация наладчика производившего установку "
    "прибора на кран'");

QLineEdit* Field(QWidget* window, const char* name) {
    return Find<QLineEdit>(window, name);
}

// Setting the text from code does not make QLineEdit emit editingFinished, so the signal is sent
// by hand. Date fields are filled through here because their check runs when editing ends; plain
// setText serves for the others.
void Type(QLineEdit* field, const QString& text) {
    field->setText(text);
    emit field->editingFinished();
}

// "Main" / "OTKNames" in the tool's settings file, beside the access code's hash.
bool ListOtkNames(WifiFixture& fixture) {
    // The file is loaded, changed and saved back instead of written afresh, since the access
    // code's hash in it must survive. Both callers do this before Open creates the window.
    auto ini = IniFile::Load(fixture.iniPath());
    if (!ini)
        return false;
    ini.value().WriteString("Main", "OTKNames", "Петрова А.А.; Кузнецов");
    return ini.value().Save(fixture.iniPath()).ok();
}

// Counts by function code alone, whatever the page or sub-code, so an expected zero rules out a
// write to other pages too.
int Writes(const FaultPeer& peer) {
    int writes = 0;
    for (const ParsedRequest& request : peer.requests())
        writes += request.function == kFunctionWrite ? 1 : 0;
    return writes;
}

} // namespace

class WifiIdentificationSheetTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        image_ = test::DeviceTestImage();
        IdentificationPage id = DecodeIdentificationPage(image_->page(6));
        // Zero stands for no date: the sheet then shows an empty field and the installer group.
        id.regSetupDay = 0;
        id.otkSetupDay = 42800; // 06.03.2017
        id.installerName.clear();
        id.installerWorkplace.clear();
        id.installerCertificate.clear();
        id.installerCertificateValidity.clear();
        EncodeIdentificationPage(id, image_->page(6));
    }

    void theInstallationDateNeedsTheFourFieldsAndAnEarlierOtkDate() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer, QStringLiteral("Иванов И.И."));
        Find<QPushButton>(&editor, "identificationButton")->click();
        QVERIFY(Find<QWidget>(&editor, "grpInstaller")->isVisible());
        auto* date = Field(&editor, "eRegSetup");
        QVERIFY(date->isReadOnly());
        // Filled with plain setText, without editingFinished, so the lock on the date has to
        // follow the text itself. After three of the four fields the date is still read only; the
        // fourth frees it.
        Field(&editor, "eInstallerName")->setText(QStringLiteral("Сидоров П.П."));
        Field(&editor, "eInstallerWorkplace")->setText(QStringLiteral("СМУ-4"));
        Field(&editor, "eInstallerCertificate")->setText(QStringLiteral("№ 12, 2016, Пермь"));
        QVERIFY(date->isReadOnly());
        Field(&editor, "eInstallerValidity")->setText(QStringLiteral("до 2030"));
        QVERIFY(!date->isReadOnly());

        // Not after the ОТК date: refused with the message, the field as it was.
        Type(date, QStringLiteral("06.03.2017"));
        // The ОТК date is day 42800 and so is the date typed, and equal does not count as earlier.
        // The refusal uses the installer group's message even though its four fields are filled at
        // this point.
        QCOMPARE(fixture.prompt.messages, QStringList{kInstallerMessage});
        QCOMPARE(date->text(), QString());
        Type(date, QStringLiteral("07.03.2017"));
        QCOMPARE(date->text(), QStringLiteral("07.03.2017"));
        QVERIFY(fixture.labels.contains(QStringLiteral("WiFiRegDateSet")));
        // A field emptied again refuses the next date.
        Field(&editor, "eInstallerWorkplace")->clear();
        QVERIFY(date->isReadOnly());

        Field(&editor, "eInstallerWorkplace")->setText(QStringLiteral("СМУ-4"));
        Find<QPushButton>(&editor, "bIdentWrite")->click();
        // The peer's page is read right after the click, so this relies on the write being
        // finished when click() returns.
        const IdentificationPage written = DecodeIdentificationPage(peer.image().page(6));
        // One day after the ОТК date: 42800 + 1, the 07.03.2017 typed above.
        QCOMPARE(written.regSetupDay, 42801);
        QCOMPARE(written.installerName, std::string("Сидоров П.П."));
        QCOMPARE(written.installerCertificateValidity, std::string("до 2030"));
        // Now set, the date is the device's: the group goes, the field is read only.
        QVERIFY(!Find<QWidget>(&editor, "grpInstaller")->isVisible());
        QVERIFY(date->isReadOnly());
    }

    void theOtkDateOnlyForAnAdjusterOfTheList() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        QVERIFY(ListOtkNames(fixture));
        // A name that only contains a listed one is not the listed one.
        ParameterEditor& editor = Open(fixture, peer, QStringLiteral("Кузнецов И.И."));
        Find<QPushButton>(&editor, "identificationButton")->click();
        auto* otk = Field(&editor, "eOTK_Setup");
        QCOMPARE(otk->text(), QStringLiteral("06.03.2017"));
        Type(otk, QStringLiteral("01.01.2017"));
        QCOMPARE(otk->text(), QStringLiteral("06.03.2017"));
        // The first window goes away before the second fixture connects to the same peer.
        fixture.Destroy();

        WifiFixture listed;
        QVERIFY(ListOtkNames(listed));
        ParameterEditor& other = Open(listed, peer, QStringLiteral("Кузнецов"));
        Find<QPushButton>(&other, "identificationButton")->click();
        auto* otkField = Field(&other, "eOTK_Setup");
        // Typed without leading zeros on purpose: an accepted date is shown again in the two-digit
        // form.
        Type(otkField, QStringLiteral("1.1.2017"));
        QCOMPARE(otkField->text(), QStringLiteral("01.01.2017"));
        Type(otkField, QStringLiteral("31.02.2017"));
        QCOMPARE(listed.prompt.messages, QStringList{QStringLiteral("Неверная дата")});
        // A refused date brings back the last accepted text, 01.01.2017, and not the device's
        // 06.03.2017.
        QCOMPARE(otkField->text(), QStringLiteral("01.01.2017"));
        Find<QPushButton>(&other, "bIdentWrite")->click();
        // 42736 is 01.01.2017: 31 days of January, 28 of February and 5 of March lead from it to
        // 42800.
        QCOMPARE(DecodeIdentificationPage(peer.image().page(6)).otkSetupDay, 42736);
    }

    void aWrongYearIsReportedAndNothingIsSent() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        ParameterEditor& editor = Open(fixture, peer, QStringLiteral("Иванов"));
        Find<QPushButton>(&editor, "identificationButton")->click();
        Field(&editor, "eYear")->setText(QStringLiteral("1899"));
        Find<QPushButton>(&editor, "bIdentWrite")->click();
        QCOMPARE(fixture.prompt.messages,
                 QStringList{QStringLiteral("Неправильно указан год изготовления крана!")});
        // The crane's year is put right first, because otherwise its message would come again and
        // the recorder's year would not be reached.
        Field(&editor, "eYear")->setText(QStringLiteral("2010"));
        Field(&editor, "eRegYear")->setText(QStringLiteral("1999"));
        Find<QPushButton>(&editor, "bIdentWrite")->click();
        QCOMPARE(fixture.prompt.messages.last(),
                 QStringLiteral("Неправильно указан год изготовления регистратора параметров!"));
        QCOMPARE(Writes(peer), 0);
    }

    void ctrlAltNClearsTheInstallationInFactoryModeOnly() {
        // A fresh test image, not image_, whose installation date was cleared in initTestCase:
        // here there has to be a date to remove.
        auto installed = std::make_unique<RecorderImage>(*test::DeviceTestImage());
        FaultPeer peer(*installed);
        // Both rounds can share the peer because the key only changes the fields and nothing is
        // written; the second round reads the date again.
        for (const bool factory : {false, true}) {
            WifiFixture fixture;
            ParameterEditor& editor = Open(fixture, peer, QStringLiteral("Иванов"), factory);
            Find<QPushButton>(&editor, "identificationButton")->click();
            QVERIFY(!Field(&editor, "eRegSetup")->text().isEmpty());
            QVERIFY(!Find<QWidget>(&editor, "grpInstaller")->isVisible());
            Field(&editor, "eMarka")->setFocus();
            QTest::keyClick(Field(&editor, "eMarka"), Qt::Key_N,
                            Qt::ControlModifier | Qt::AltModifier);
            // The expected value is the mode itself. Outside factory mode the date and the name
            // stay and the group stays hidden; in factory mode both fields are emptied and the
            // group appears.
            QCOMPARE(Field(&editor, "eRegSetup")->text().isEmpty(), factory);
            QCOMPARE(Find<QWidget>(&editor, "grpInstaller")->isVisible(), factory);
            QCOMPARE(Field(&editor, "eInstallerName")->text().isEmpty(), factory);
        }
    }

  private:
    ParameterEditor& Open(WifiFixture& fixture, FaultPeer& peer, const QString& name,
                          bool factoryMode = false) {
        WifiMainWindow& main = fixture.Make(factoryMode);
        // QVERIFY would need a plain return, which a function returning a reference cannot give,
        // so a failed connection ends the whole program.
        if (!fixture.Connect(peer.port(), name))
            qFatal("not connected");
        // The slots queue no answers to confirmation questions, so the write button has to work
        // without asking.
        Find<QCheckBox>(&main, "confirmWritesBox")->setChecked(false);
        Find<QPushButton>(&main, "editorButton")->click();
        return main.editor();
    }

    std::unique_ptr<RecorderImage> image_;
};

QTEST_MAIN(WifiIdentificationSheetTest)
#include "wifi_identification_sheet_test.moc"
