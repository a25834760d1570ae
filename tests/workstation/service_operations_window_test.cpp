// "Сервис" -> "Выбор операции" in the real window: each box owns its bit of the requested
// operations and opens its groups (coloured), the page takes the bits of a loaded reading,
// Alt+click on "Главная" and an editor's apply check their boxes, the normalisation box follows
// its dialog, the ОТК date guard, and "Записать в файл": refused on a wrong year with the image
// left whole, else the assembled image saved as .bbe.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "config/service_image_file.h"
#include "model/file_reader.h"
#include "model/identification_page.h"
#include "model/normalisation_block.h"
#include "model/service_page.h"
#include "qtui/settings_file.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/form_keyboard.h"
#include "tests/qtui/support/modal_dialogs.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/program_folder.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/dialogs/installer_dialog.h"
#include "workstation/dialogs/normalisation_correction_dialog.h"
#include "workstation/dialogs/operator_dialog.h"
#include "workstation/main_window.h"

using namespace kovl;
using test::Find;

namespace {

// Plays the user at a real MainWindow: sample images are written to a temporary program folder and
// opened, widgets found by object name are clicked and typed into, and the results are read from
// the widgets, from window.image() and from the saved file. ScriptedPrompt records messages and
// hands out queued answers, so confirmations and file names must be queued before the click that
// asks for them. Modal dialogs are answered by callbacks armed with WhenModal, also beforehand,
// because the opening click does not return until the dialog closes. The program folder, its
// settings and the plain sample are shared by the tests, while windows and prompts are local to
// each test.
constexpr int kServiceTab = 3;

// Reads the live image and not the widgets, so a box that changes only its own look fails the
// tests.
std::uint8_t Requested(const MainWindow& window) {
    return window.image().page(kServicePage)[kRequestedOperationsOffset];
}
// The service page holds the request byte twice. The tests compare both places, since a change
// must write them together.
std::uint8_t RequestedCopy(const MainWindow& window) {
    return window.image().page(kServicePage)[kRequestedOperationsCopyOffset];
}

// Presses near the left edge, on the indicator. The centre of a box stretched by its layout may
// lie beyond the label, where QCheckBox takes no press.
void Click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Selects the outer tab, then the inner one, and lets pending events run. Until then the boxes are
// not visible, so visibility checks and mouse clicks on them would not work.
void ShowOperations(MainWindow& window) {
    Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(kServiceTab);
    Find<QTabWidget>(&window, "PageControl2")->setCurrentIndex(0);
    QApplication::processEvents();
}

// Walks up from a field to the nearest enclosing QGroupBox, so a group is named through a field
// inside it. Returns null if no ancestor is a group box.
QGroupBox* GroupOf(MainWindow& window, const char* field) {
    for (QWidget* w = Find<QWidget>(&window, field); w; w = w->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(w))
            return group;
    return nullptr;
}

// Asks for the Active colours explicitly, so the answer does not change with the window's focus or
// the field's enabled state and shows the palette the field was given.
QColor BaseOf(QWidget* field) {
    return field->palette().color(QPalette::Active, QPalette::Base);
}

// Goes through key events, so read-only state and input rules apply as they do for a user, which
// setText would bypass. The first key replaces the selected text; an empty string sends no key and
// leaves the old text. Nothing is committed here: callers press Return where that matters.
void Retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Must be called before the click that starts saving. The name is captured by value because the
// callback runs after this function has returned.
void IdentifyAs(const QString& name) {
    test::WhenModal<OperatorDialog>([name](OperatorDialog& ident) {
        ident.eOperator->setText(name);
        Find<QPushButton>(&ident, "bOK")->click();
    });
}

} // namespace

// The two fields are filled once in initTestCase and then only read or added to: tests that need
// other request bits write further images under their own names.
class ServiceOperationsWindowTest : public QObject {
    Q_OBJECT

  private:
    test::ProgramFolder folder_;
    QString sample_;

    // Writes the same request byte to both places, as the program does, and returns the path of
    // the new file. initTestCase treats an empty path as a failure.
    QString SampleWithRequests(const char* name, std::uint8_t requested) {
        RecorderImage image = GenerateSampleImage({1, false});
        image.page(kServicePage)[kRequestedOperationsOffset] = requested;
        image.page(kServicePage)[kRequestedOperationsCopyOffset] = requested;
        return folder_.WriteImage(QString::fromLatin1(name), image);
    }

  private slots:
    // Runs once, before all tests; if a check here fails, none of them runs.
    void initTestCase() {
        QVERIFY(folder_.valid());
        folder_.HoldUserFolders();
        sample_ = SampleWithRequests("sample.bbu", 0);
        QVERIFY(!sample_.isEmpty());
        // Names separated by semicolons. The tests of the ОТК date depend on these two, and they
        // are in the settings file before the first window is built.
        QVERIFY(UpdateSettingsFile(folder_.IniPath(), [](IniFile& ini) {
                    ini.WriteString("Main", "OTKNames", "Сидоров; Кузнецов");
                }).ok());
    }

    void eachBoxOwnsItsBitAndOpensItsGroups() {
        test::ScriptedPrompt prompt;
        // This start option makes the erase box visible, so the loop below can click all four
        // boxes.
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        ShowOperations(window);
        auto* clock = Find<QGroupBox>(&window, "gbRTC");
        QGroupBox* passport = GroupOf(window, "eMarka");
        QGroupBox* recorder = GroupOf(window, "eRegType");
        auto* services = Find<QTabWidget>(&window, "PageControl2");
        auto* picker = Find<QWidget>(&window, "RTCDate");
        auto* marka = Find<QWidget>(&window, "eMarka");
        const QPalette standard = QApplication::palette();
        // The plain sample requests nothing, so the groups start locked.
        QVERIFY(!clock->isEnabled() && !passport->isEnabled() && !recorder->isEnabled());
        // A locked field wears the button colour and an opened one the normal base colour. Both
        // are checked, here and in the loop.
        QCOMPARE(BaseOf(picker), standard.color(QPalette::Active, QPalette::Button));
        QCOMPARE(BaseOf(marka), standard.color(QPalette::Active, QPalette::Button));

        const struct {
            const char* box;
            std::uint8_t bit;
        } boxes[] = {
            {"chbSetRTC", 0x01}, {"chbEditPKR", 0x02}, {"chbErase", 0x04}, {"chbProgram", 0x08}};
        // Each pass switches one box on and off again, so the next starts from zero. Comparing the
        // whole byte also shows that no other bit moved. For "chbProgram" the byte is 0x08, the
        // third service tab and bbRegSet open, and the clock, passport and recorder groups stay
        // locked.
        for (const auto& b : boxes) {
            auto* box = Find<QCheckBox>(&window, b.box);
            QVERIFY2(box->isVisible(), b.box); // the service mode shows "Удалить данные ..."
            Click(box);
            QCOMPARE(Requested(window), b.bit);
            QCOMPARE(RequestedCopy(window), b.bit);
            QCOMPARE(clock->isEnabled(), b.bit == 0x01);
            QCOMPARE(passport->isEnabled(), b.bit == 0x02);
            QCOMPARE(recorder->isEnabled(), b.bit == 0x02);
            QCOMPARE(services->isTabEnabled(2), b.bit == 0x08);
            QCOMPARE(Find<QWidget>(&window, "bbRegSet")->isEnabled(), b.bit == 0x08);
            if (b.bit == 0x01)
                QCOMPARE(BaseOf(picker), standard.color(QPalette::Active, QPalette::Base));
            if (b.bit == 0x02)
                QCOMPARE(BaseOf(marka), standard.color(QPalette::Active, QPalette::Base));
            // Switching off must clear the bit in both places and not only uncheck the box.
            Click(box);
            QCOMPARE(Requested(window), std::uint8_t{0});
            QCOMPARE(RequestedCopy(window), std::uint8_t{0});
        }
        QVERIFY(prompt.messages.isEmpty());
        window.close();
    }

    void theEraseBoxAndTheFileButtonBelongToTheirStartOptions() {
        test::ScriptedPrompt prompt;
        MainWindow plain(CommandLine{}, folder_.Executable());
        plain.show();
        ShowOperations(plain);
        // isVisible() is also false while a parent is hidden, so the page had to be opened first.
        // The visible bPkrSave below confirms that it was.
        QVERIFY(!Find<QCheckBox>(&plain, "chbErase")->isVisible());
        QVERIFY(!Find<QPushButton>(&plain, "bSaveToFile")->isVisible());
        QVERIFY(Find<QPushButton>(&plain, "bPkrSave")->isVisible());
        QCOMPARE(Find<QPushButton>(&plain, "bPkrSave")->text(), QStringLiteral("Записать в ПСИ"));
        QCOMPARE(Find<QAction>(&plain, "PkrSave")->toolTip(),
                 QStringLiteral("Записать данные в Прибор считывания информации"));
        plain.close();
        // A second window is needed because the options are passed to the constructor.
        MainWindow withFile(ParseCommandLine({QStringLiteral("/d")}), folder_.Executable());
        withFile.show();
        ShowOperations(withFile);
        QVERIFY(Find<QPushButton>(&withFile, "bSaveToFile")->isVisible());
        withFile.close();
    }

    void thePageTakesTheRequestsOfTheLoadedReading() {
        // 0x1B is 0x01 + 0x02 + 0x08 + 0x10: clock, passport, program and normalisation, without
        // the erase bit 0x04.
        const QString requesting = SampleWithRequests("requesting.bbu", 0x1B);
        const QString erasing = SampleWithRequests("erasing.bbu", 0x04);
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        test::OpenDataFile(window, prompt, requesting);
        // The editors follow the reading at once, before the page is ever shown.
        QVERIFY(Find<QTabWidget>(&window, "PageControl2")->isTabEnabled(2));
        ShowOperations(window);
        const std::pair<const char*, bool> expected[] = {{"chbSetRTC", true},
                                                         {"chbEditPKR", true},
                                                         {"chbErase", false},
                                                         {"chbProgram", true},
                                                         {"chbNormir", true}};
        for (const auto& [name, checked] : expected)
            QCOMPARE(Find<QCheckBox>(&window, name)->isChecked(), checked);
        QVERIFY(Find<QGroupBox>(&window, "gbRTC")->isEnabled());
        QVERIFY(prompt.messages.isEmpty()); // no normalisation dialog for a loaded request

        // Opened in the same window, so the new byte must replace the old one. If 0x04 were merged
        // into 0x1B, the program box and the third tab would stay on.
        test::OpenDataFile(window, prompt, erasing);
        ShowOperations(window);
        QVERIFY(Find<QCheckBox>(&window, "chbErase")->isChecked()); // hidden, but checked
        QVERIFY(!Find<QCheckBox>(&window, "chbProgram")->isChecked());
        QVERIFY(!Find<QTabWidget>(&window, "PageControl2")->isTabEnabled(2));
        window.close();
    }

    void altClickAndAnEditorsApplyCheckTheirBoxes() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        QTabBar* bar = Find<QTabWidget>(&window, "PageControl1")->tabBar();
        // Alt+click with "Главная" active: the identification box.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::AltModifier | Qt::ControlModifier,
                          bar->tabRect(2).center());
        // Ctrl was held together with Alt, and this combination must not check the box.
        QVERIFY(!Find<QCheckBox>(&window, "chbEditPKR")->isChecked());
        // The click above may have moved the bar to the clicked tab, so the first tab is made
        // current again before the click with Alt alone.
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(0);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::AltModifier, bar->tabRect(2).center());
        QVERIFY(Find<QCheckBox>(&window, "chbEditPKR")->isChecked());
        QCOMPARE(Requested(window), std::uint8_t{0x02});
        // The group opens although the page with the boxes was not shown in this test.
        QVERIFY(GroupOf(window, "eMarka")->isEnabled());
        // The I/O apply selects the program parameters: the box follows, bit and all.
        Find<QPushButton>(&window, "bbIOSet")->click();
        QVERIFY(Find<QCheckBox>(&window, "chbProgram")->isChecked());
        // 0x0A is 0x02 | 0x08: the apply adds its bit and keeps the one set by the Alt+click.
        QCOMPARE(Requested(window), std::uint8_t{0x0A});
        QCOMPARE(RequestedCopy(window), std::uint8_t{0x0A});
        window.close();
    }

    void theNormalisationBoxFollowsItsDialog() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        ShowOperations(window);
        auto* box = Find<QCheckBox>(&window, "chbNormir");
        // A copy and not a view, so that the image can be compared with its state before the
        // dialog.
        const std::vector<std::uint8_t> page0(window.image().page(0).begin(),
                                              window.image().page(0).end());
        test::WhenModal<NormalisationCorrectionDialog>(
            [](NormalisationCorrectionDialog& dialog) { dialog.bbCancel->click(); });
        // Cancelled, the dialog must leave no trace: the box returns to unchecked, the bit stays
        // clear and page 0 keeps every byte.
        Click(box);
        QVERIFY(!box->isChecked());
        QCOMPARE(Requested(window), std::uint8_t{0});
        QVERIFY(std::equal(page0.begin(), page0.end(), window.image().page(0).begin()));

        test::WhenModal<NormalisationCorrectionDialog>([](NormalisationCorrectionDialog& dialog) {
            // Picks the second row, which the checks below find again as element [0][1] of the
            // decoded block and as row 1 of the calibration list.
            dialog.lvSens->setCurrentItem(dialog.lvSens->topLevelItem(1));
            Retype(dialog.eQnom, QStringLiteral("1234"));
            dialog.bbUpdate->click();
        });
        Click(box);
        QVERIFY(box->isChecked());
        // An applied change has to arrive in three places: the request bit 0x10, the block on page
        // 0 and the list in the main window.
        QCOMPARE(Requested(window), std::uint8_t{0x10});
        QCOMPARE(DecodeNormalisationBlock(window.image().page(0))[0][1].nominal,
                 std::int16_t{1234});
        QCOMPARE(Find<QTreeWidget>(&window, "lvCalibr")->topLevelItem(1)->text(3),
                 QStringLiteral("1234"));
        QVERIFY(prompt.messages.isEmpty());
        window.close();
    }

    void theOtkDateTakesADateOnlyFromTheFactoryCheck() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        ShowOperations(window);
        // Opens the passport group; its fields are locked until this box is checked.
        Click(Find<QCheckBox>(&window, "chbEditPKR"));
        auto* fio = Find<QLineEdit>(&window, "eFIO_Naladchika");
        auto* otk = Find<QLineEdit>(&window, "eOTK_Setup");
        // The date from the reading, which a refused entry must bring back.
        const QString shown = otk->text();
        // The passport fields are on the first tab, which must be current for them to take the
        // focus and the keys.
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(0);
        const struct {
            const char* adjuster;
            bool accepted;
        } cases[] = {
            {"Иванов И. И.", false}, {"", false}, {"сидоров", false}, {"Кузнецов А. Б.", true}};
        // The settings list Сидоров and Кузнецов. An unlisted name and an empty one are refused,
        // "сидоров" fails on its small first letter, and "Кузнецов А. Б." passes because initials
        // may follow a listed name. The accepted case has to stay last: it changes the date in the
        // field, while the refused cases expect the original one.
        for (const auto& c : cases) {
            fio->setText(QString::fromUtf8(c.adjuster));
            Retype(otk, QStringLiteral("01.02.2020"));
            // Return commits the entry. A refusal must restore the field and also leave the stored
            // result alone, hence the two comparisons.
            QTest::keyClick(otk, Qt::Key_Return);
            QCOMPARE(otk->text(), c.accepted ? QStringLiteral("01.02.2020") : shown);
            QCOMPARE(window.results().eOTK_Setup,
                     c.accepted ? std::string("01.02.2020") : shown.toStdString());
        }
        window.close();
    }

    // The installation date takes a date only after the ОТК date as the passport shows it, so a
    // corrected ОТК date counts at once.
    void theInstallationDateFollowsTheShownOtkDate() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        ShowOperations(window);
        Click(Find<QCheckBox>(&window, "chbEditPKR"));
        // A name from the settings list, without which the ОТК dates typed below would be refused.
        Find<QLineEdit>(&window, "eFIO_Naladchika")->setText(QStringLiteral("Кузнецов"));
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(0);
        // The dialog already exists as a child of the window and is shown here without blocking,
        // so its delete button can be clicked directly.
        auto* installer = window.findChild<InstallerDialog*>();
        installer->show();
        Find<QPushButton>(installer, "bDelYstanovka")->click(); // the date may be typed again
        auto* setup = Find<QLineEdit>(&window, "eRegSetup");
        auto* otk = Find<QLineEdit>(&window, "eOTK_Setup");
        // The installation field accepts typing only after the deletion above; otherwise the
        // refusal below could come from a read-only field.
        QVERIFY(!setup->isReadOnly());
        Retype(otk, QStringLiteral("21.11.2019"));
        QTest::keyClick(otk, Qt::Key_Return);
        QCOMPARE(otk->text(), QStringLiteral("21.11.2019"));

        int asked = 0;
        // Arms one answer to the installer's dialog: it counts the call, fills every line edit
        // with the same name and accepts. The timeout is how long the helper waits for the dialog.
        auto answerInstaller = [&asked](int timeout) {
            test::WhenModal<InstallerDialog>(
                [&asked](InstallerDialog& dialog) {
                    ++asked;
                    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
                        field->setText(QStringLiteral("Монтажник"));
                    dialog.sBitBtn1->click();
                },
                timeout);
        };
        // Refused before the ОТК check. The installer's dialog would be modal inside the key
        // press, so a watch running during it sees the dialog if it opens at all.
        bool opened = false;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&opened] {
            // Without a modal widget the cast gives null and the tick does nothing. If the dialog
            // is there, the tick runs in its nested event loop and closes it, so the key press
            // returns and the test fails on a check instead of hanging.
            if (auto* dialog = qobject_cast<InstallerDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->sBitBtn2->click();
            }
        });
        watch.start();
        // 1 January 2019 lies before the ОТК date of 21 November 2019, so the entry must be
        // refused without asking for an installer, and the field stays empty.
        Retype(setup, QStringLiteral("01.01.2019"));
        QTest::keyClick(setup, Qt::Key_Return);
        watch.stop();
        QVERIFY(!opened);
        QCOMPARE(asked, 0);
        QCOMPARE(setup->text(), QString());

        // With the ОТК date moved back to 2018, the very same installation date becomes valid.
        // Only the corrected field has changed, so the rule must read the date now shown and not
        // the one from the file.
        Retype(otk, QStringLiteral("01.01.2018"));
        QTest::keyClick(otk, Qt::Key_Return);
        // Armed only now, since an accepted date opens the dialog inside the Return key press.
        answerInstaller(10000);
        Retype(setup, QStringLiteral("01.01.2019"));
        QTest::keyClick(setup, Qt::Key_Return);
        // Exactly one question for one accepted date, and the name given there reaches the
        // results.
        QCOMPARE(asked, 1);
        QCOMPARE(setup->text(), QStringLiteral("01.01.2019"));
        QCOMPARE(window.results().installerName, std::string("Монтажник"));
        window.close();
    }

    void aWrongYearSavesNothingAndLeavesTheImageWhole() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/d")}), folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        ShowOperations(window);
        Click(Find<QCheckBox>(&window, "chbEditPKR"));
        Click(Find<QCheckBox>(&window, "chbProgram"));
        // Taken after both clicks, because they have already written their bits. Any difference
        // found later can then come only from the refused save.
        const auto selected = std::make_unique<RecorderImage>(window.image());
        // 1899 is the last refused year and 1900, typed below, the first accepted one, so the two
        // attempts pin the limit.
        Retype(Find<QLineEdit>(&window, "eYear"), QStringLiteral("1899"));
        IdentifyAs(QStringLiteral("Петров"));
        Find<QPushButton>(&window, "bSaveToFile")->click();
        QCOMPARE(prompt.messages,
                 QStringList{QStringLiteral("Неправильно указан год изготовления крана!")});
        // The refusal comes before a file name is asked for.
        QVERIFY(prompt.saveTitles.isEmpty());
        QVERIFY(window.image().bytes == selected->bytes); // page 6 not cleared
        // The selection survives a refusal, so the user can correct the year and save again
        // without choosing the operations anew.
        QVERIFY(Find<QCheckBox>(&window, "chbEditPKR")->isChecked());

        // Corrected, the assembled image goes to the file.
        prompt.messages.clear();
        Retype(Find<QLineEdit>(&window, "eYear"), QStringLiteral("1900"));
        // Given without an extension: the file is read back below as "service.bbe", so saving has
        // to add the suffix.
        const QString target = folder_.FilePath(QStringLiteral("service"));
        prompt.saveFiles.push_back(target);
        IdentifyAs(QStringLiteral("Петров"));
        Find<QPushButton>(&window, "bSaveToFile")->click();
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(prompt.saveTitles,
                 QStringList{QStringLiteral("Сохранение данных регистратора параметров")});
        QCOMPARE(prompt.saveProposals.value(0),
                 QString::fromStdString(ProposedServiceImageName(window.results().eDateCheck,
                                                                 window.results().eRegNum)));
        // The comparison above uses the program's own function, so these two lines pin the name
        // independently: its fixed beginning, and no colon, which Windows does not allow in file
        // names.
        QVERIFY(prompt.saveProposals.value(0).startsWith(QStringLiteral("РП от ")));
        QVERIFY(!prompt.saveProposals.value(0).contains(QLatin1Char(':')));
        QVERIFY(prompt.saveFolders.value(0).endsWith(QStringLiteral("Данные")));
        auto bytes = ReadFileBytes(ToPath(target + QStringLiteral(".bbe")), kImageSize);
        QVERIFY(bytes);
        // The file holds a whole image and not just the changed pages.
        QCOMPARE(bytes.value().size(), kImageSize);
        RecorderImage saved;
        LoadImageFromBytes(saved, bytes.value());
        // The file carries both selected operations, 0x02 | 0x08, together with the corrected
        // year.
        QCOMPARE(saved.page(kServicePage)[kRequestedOperationsOffset], std::uint8_t{0x0A});
        QCOMPARE(DecodeIdentificationPage(saved.page(kIdentificationPage)).year,
                 std::int16_t{1900});
        // Saved, the selection is cleared.
        QVERIFY(!Find<QCheckBox>(&window, "chbEditPKR")->isChecked());
        // Only the window's image is cleared; the file written just before keeps its 0x0A.
        QCOMPARE(Requested(window), std::uint8_t{0});
        window.close();
    }

    void theEraseQuestionAnsweredNoLeavesTheEraseOutAndGoesOn() {
        const QString erasing = SampleWithRequests("erase-asked.bbu", 0x04);
        // Each answer gets its own window, prompt and target file, so the second pass cannot read
        // what the first one wrote.
        for (const bool yes : {false, true}) {
            test::ScriptedPrompt prompt;
            MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze"), QStringLiteral("/d")}),
                              folder_.Executable());
            window.show();
            test::OpenDataFile(window, prompt, erasing);
            ShowOperations(window);
            QVERIFY(Find<QCheckBox>(&window, "chbErase")->isChecked());
            // Adds 0x08 to the loaded 0x04, so an operation remains to be saved when the erase is
            // refused.
            Click(Find<QCheckBox>(&window, "chbProgram"));
            // The answer to the erase question, queued before the save button is clicked.
            prompt.confirmations.push_back(yes);
            const QString target = folder_.FilePath(yes ? QStringLiteral("erase-yes.bbe")
                                                        : QStringLiteral("erase-no.bbe"));
            prompt.saveFiles.push_back(target);
            IdentifyAs(QStringLiteral("Петров"));
            Find<QPushButton>(&window, "bSaveToFile")->click();
            QCOMPARE(prompt.confirmationTexts,
                     QStringList{QStringLiteral("Выбрана очистка регистратора параметров. Данные "
                                                "будут уничтожены!\nПродолжить выполнение?")});
            auto bytes = ReadFileBytes(ToPath(target), kImageSize);
            QVERIFY(bytes);
            // The position in the raw file: start of the service page plus the offset within that
            // page.
            const std::size_t requested = PageOffset(kServicePage) + kRequestedOperationsOffset;
            // With yes both bits stay, 0x04 | 0x08 = 0x0C. With no only the erase bit is dropped
            // and 0x08 is still saved, so the answer does not cancel the save.
            QCOMPARE(bytes.value()[requested], std::uint8_t(yes ? 0x0C : 0x08));
            window.close();
        }
    }

    void thePageNamesAndOrdersItsFieldsAndTakesTheKeyboard() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze"), QStringLiteral("/d")}),
                          folder_.Executable());
        window.show();
        // Keyboard focus needs an active window and not merely an exposed one, hence the different
        // wait below.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        test::OpenDataFile(window, prompt, sample_);
        ShowOperations(window);
        QWidget* page = Find<QWidget>(&window, "tsOperations");
        // Collects the fields without a name, so a failure lists them all at once.
        const QStringList unnamed = test::UnnamedFields(page);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
        // Compares two orders of the same widgets: as laid out on the page and as Tab reaches
        // them. Positions must rise strictly: 3, 5, 8 passes, while 3, 8, 5 fails and reports the
        // third widget.
        const std::vector<QWidget*> laidOut = test::InLayoutOrder(page);
        const std::vector<int> positions = test::FocusChainPositions(page, laidOut);
        for (std::size_t i = 1; i < positions.size(); ++i)
            QVERIFY2(positions[i] > positions[i - 1], qPrintable(laidOut[i]->objectName()));
        // Space on a focused box is a click: the bit follows.
        auto* box = Find<QCheckBox>(&window, "chbSetRTC");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(Requested(window), std::uint8_t{0x01});
        // The keyboard must have the full effect of the mouse: the clock group opens as well.
        QVERIFY(Find<QDateEdit>(&window, "RTCDate")->isEnabled());
        window.close();
    }
};

QTEST_MAIN(ServiceOperationsWindowTest)
#include "service_operations_window_test.moc"
