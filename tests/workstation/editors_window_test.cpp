// The editors in the real window: where the pages sit, the Alt+click that selects "Изменить
// параметры программы", keyboard and screen-reader names on every editor page, and the round
// trip: load the sample, edit mode 2 and the I/O ports, apply, save the .bbu, reopen it and
// find exactly the edited bytes changed.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <map>
#include <memory>

#include "analysis/format.h"
#include "config/widgets/mode_editor_form.h"
#include "model/mode_record.h"
#include "model/service_page.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/form_keyboard.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/program_folder.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

using namespace kovl;
using kovl::test::ReadAll;
using test::Find;

namespace {

// Tab indexes in "PageControl1": the mode editor, and the page that holds "PageControl3" with the
// global settings and the ports. If tabs are moved, these have to follow.
constexpr int kModesPage = 4;
constexpr int kExtraPage = 5;

void ShowPage(MainWindow& window, const char* control, int index) {
    Find<QTabWidget>(&window, control)->setCurrentIndex(index);
    QApplication::processEvents();
}

// Alt and the left button on tab `tab` of the main page control.
void ClickPageTab(MainWindow& window, int tab, Qt::KeyboardModifiers modifiers) {
    QTabBar* bar = Find<QTabWidget>(&window, "PageControl1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, modifiers, bar->tabRect(tab).center());
}

bool ProgramParametersSelected(const MainWindow& window) {
    return Find<QTabWidget>(&window, "PageControl2")->isTabEnabled(2);
}

} // namespace

class EditorsWindowTest : public QObject {
    Q_OBJECT

  private:
    test::ProgramFolder folder_;
    QString sample_;

  private slots:
    void initTestCase() {
        sample_ = folder_.PrepareWithSample();
        QVERIFY(!sample_.isEmpty());
    }

    void pagesSitWhereTheWindowShowsThem() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), folder_.Executable());
        window.show();
        QCOMPARE(Find<QTabWidget>(&window, "PageControl1")->widget(kModesPage)->objectName(),
                 QStringLiteral("tsModes"));
        auto* extra = Find<QTabWidget>(&window, "PageControl3");
        QCOMPARE(extra->widget(0)->objectName(), QStringLiteral("tsGlobalSettings"));
        QCOMPARE(extra->widget(1)->objectName(), QStringLiteral("tsPorts"));
        auto* service = Find<QTabWidget>(&window, "PageControl2");
        QCOMPARE(service->widget(2)->objectName(), QStringLiteral("tsExtraSettings"));
        QCOMPARE(service->tabText(2), QStringLiteral("Дополнительные настройки"));
        // Nothing loaded: every editor is read-only.
        for (const char* apply : {"bbRegSet", "bbIOSet", "bbGlobalSet", "bbPortSet"})
            QVERIFY2(!Find<QWidget>(&window, apply)->isEnabled(), apply);
        test::OpenDataFile(window, prompt, sample_);
        QVERIFY(!Find<QWidget>(&window, "bbRegSet")->isEnabled());
        QVERIFY(Find<QWidget>(&window, "bbIOSet")->isEnabled());
        QVERIFY(Find<QWidget>(&window, "bbGlobalSet")->isEnabled());
        QVERIFY(!service->isTabEnabled(2));
        window.close();
    }

    void altClickOnThePageTabsSelectsTheOperation() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        // Only with "Режимы" active, and only with exactly Alt.
        ShowPage(window, "PageControl1", 0);
        ClickPageTab(window, 1, Qt::AltModifier);
        QVERIFY(!ProgramParametersSelected(window));
        ShowPage(window, "PageControl1", kModesPage);
        ClickPageTab(window, kModesPage, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(!ProgramParametersSelected(window));
        ClickPageTab(window, kModesPage, Qt::NoModifier);
        QVERIFY(!ProgramParametersSelected(window));
        QVERIFY(!Find<QWidget>(&window, "bbRegSet")->isEnabled());
        ClickPageTab(window, kModesPage, Qt::AltModifier);
        QVERIFY(ProgramParametersSelected(window));
        QVERIFY(Find<QWidget>(&window, "bbRegSet")->isEnabled());
        QVERIFY(Find<QWidget>(&window, "chbEquipment")->isEnabled());
        window.close();
    }

    void editorPagesNameAndOrderTheirFields() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable()); // the access panel on the mode page
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const char* name : {"tsModes", "tsGlobalSettings", "tsPorts", "tsExtraSettings"}) {
            const QStringList unnamed = test::UnnamedFields(Find<QWidget>(&window, name));
            QVERIFY2(unnamed.isEmpty(), qPrintable(QString::fromLatin1(name) + QLatin1String(": ") +
                                                   unnamed.join(QLatin1String(", "))));
        }
        // The access panel takes its place in the tab order of the mode editor.
        auto* form = window.findChild<ModeEditorForm*>();
        const std::vector<QWidget*> laidOut = test::InLayoutOrder(form);
        QWidget* code = Find<QWidget>(&window, "PassEdit");
        QVERIFY(std::find(laidOut.begin(), laidOut.end(), code) != laidOut.end());
        const std::vector<int> positions = test::FocusChainPositions(form, laidOut);
        for (std::size_t i = 1; i < positions.size(); ++i)
            QVERIFY2(positions[i] > positions[i - 1], qPrintable(laidOut[i]->objectName()));
        // From the mode tabs Tab goes on into the mode editor: to the access code while the
        // editor is read-only, to its first field once it may edit.
        ShowPage(window, "PageControl1", kModesPage);
        auto* tabs = Find<QTabBar>(&window, "TabControl1");
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), code);
        test::OpenDataFile(window, prompt, sample_);
        ShowPage(window, "PageControl1", kModesPage);
        ClickPageTab(window, kModesPage, Qt::AltModifier);
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(&window, "chbEquipment"));
        window.close();
    }

    void roundTripChangesExactlyTheEditedBytes() {
        test::ScriptedPrompt prompt;
        const QByteArray original = ReadAll(sample_);
        QCOMPARE(original.size(), static_cast<qsizetype>(kImageSize));
        const QString saved = folder_.FilePath(QStringLiteral("edited.bbu"));
        // The window formats with the system's conventions.
        const QString point = QString::fromStdString(SystemLocaleFormat().decimalSeparator);
        const QString lighter = QStringLiteral("4") + point + QStringLiteral("5");
        {
            MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), folder_.Executable());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            test::OpenDataFile(window, prompt, sample_);
            ShowPage(window, "PageControl1", kModesPage);
            ClickPageTab(window, kModesPage, Qt::AltModifier);

            // Mode 2: a lower preliminary stop, the slack sound on, a lighter auxiliary winch.
            Find<QTabBar>(&window, "TabControl1")->setCurrentIndex(1);
            Find<QSpinBox>(&window, "PrevStop")->setValue(85);
            auto* sound = Find<QCheckBox>(&window, "cbSound");
            QTest::mouseClick(sound, Qt::LeftButton, {}, QPoint(6, sound->height() / 2));
            auto* winch = Find<QLineEdit>(&window, "eGruz3");
            winch->clear();
            QTest::keyClicks(winch, QStringLiteral("4.5"));
            QCOMPARE(winch->text(), lighter);
            Find<QPushButton>(&window, "bbRegSet")->click();
            QCOMPARE(prompt.messages.value(0), QStringLiteral("Режим сконфигурирован!"));
            // The mode summary of the main page follows.
            QCOMPARE(Find<QTreeWidget>(&window, "lvGruz")->topLevelItem(1)->text(3),
                     QStringLiteral("16т (16;") + lighter + QStringLiteral(";0)"));

            // I/O: input 4 takes "Анемометр" from input 2; slack Л1 on "Out 8".
            ShowPage(window, "PageControl1", kExtraPage);
            ShowPage(window, "PageControl3", 1);
            auto* input = Find<QComboBox>(&window, "In4");
            input->setCurrentIndex(6);
            emit input->activated(6);
            auto* slack = Find<QComboBox>(&window, "out9");
            slack->setCurrentIndex(7);
            emit slack->activated(7);
            Find<QPushButton>(&window, "bbIOSet")->click();
            QCOMPARE(prompt.messages.value(1), QStringLiteral("Применено!"));

            prompt.saveFiles.push_back(saved);
            Find<QAction>(&window, "SaveData")->trigger();
            QCOMPARE(prompt.messages.size(), 2);
            window.close();
        }

        const QByteArray edited = ReadAll(saved);
        QCOMPARE(edited.size(), original.size());
        std::map<std::size_t, int> changed;
        for (qsizetype i = 0; i < edited.size(); ++i)
            if (edited[i] != original[i])
                changed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(edited[i]);
        const std::size_t mode2 = PageOffset(ModePage(2));
        const std::size_t options = PageOffset(kOptionsPage);
        const std::uint8_t flagsA = static_cast<std::uint8_t>(original[mode2 + 51]);
        const std::map<std::size_t, int> expected = {
            {mode2 + 16, 0x90},          // channel 3: 5.0 t -> 4.5 t (00 00 90 40)
            {mode2 + 30, 85},            // preliminary stop
            {mode2 + 51, flagsA | 0x10}, // flags A bit 4: the slack sound
            {options + 1, 0},            // input 2 gave "Анемометр" up
            {options + 3, 6},            // input 4 "Анемометр"
            {options + 24, 0x80},        // "Запрет по слабине Л1" on "Out 8"
            // Alt+click on "Режимы" checked "Изменить параметры программы": its bit 3 in the
            // requested operations and their copy.
            {PageOffset(kServicePage) + kRequestedOperationsOffset, 0x08},
            {PageOffset(kServicePage) + kRequestedOperationsCopyOffset, 0x08},
        };
        QCOMPARE(changed, expected);

        // Reopened, the window shows the edits.
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), folder_.Executable());
        window.show();
        test::OpenDataFile(window, prompt, saved);
        ShowPage(window, "PageControl1", kModesPage);
        Find<QTabBar>(&window, "TabControl1")->setCurrentIndex(1);
        QCOMPARE(Find<QSpinBox>(&window, "PrevStop")->value(), 85);
        QVERIFY(Find<QCheckBox>(&window, "cbSound")->isChecked());
        QCOMPARE(Find<QLineEdit>(&window, "eGruz3")->text(), lighter);
        ShowPage(window, "PageControl1", kExtraPage);
        ShowPage(window, "PageControl3", 1);
        QCOMPARE(Find<QComboBox>(&window, "In4")->currentText(), QStringLiteral("Анемометр"));
        QCOMPARE(Find<QComboBox>(&window, "out9")->currentText(), QStringLiteral("Out 8"));
        window.close();
    }
};

QTEST_MAIN(EditorsWindowTest)
#include "editors_window_test.moc"
