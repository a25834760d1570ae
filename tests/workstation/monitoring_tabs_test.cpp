// The mechanism and winch monitoring switches (options offset 35 bits 0 and 1) decide which
// tabs the window offers: on "Главная" the winch tab "Лебёдки (M)" in place of "Лебёдки" and
// "Механизмы" only with the mechanisms, on "Статистическая информация" "Работа механизмов " and
// "Работа лебёдок"; after a new reading and after "Глобальные настройки" changed them.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "model/bytes.h"
#include "model/options_block.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/workstation/support/program_folder.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

using namespace kovl;
using test::Find;

namespace {

// The captions of the visible tabs, in order, and the caption of the current one.
struct Tabs {
    QStringList visible;
    QString current;
};

// Hidden tabs keep their index and stay in count(), so each one is asked for its visibility. The
// current caption is read separately, because the tests check which tab is selected as well as
// which are offered.
Tabs VisibleTabs(const QTabWidget* tabs) {
    Tabs shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown.visible << tabs->tabText(i);
    shown.current = tabs->tabText(tabs->currentIndex());
    return shown;
}

} // namespace

class MonitoringTabsTest : public QObject {
    Q_OBJECT

  private:
    // One folder serves all the tests: the fixtures are written into it and each window gets its
    // executable path.
    test::ProgramFolder folder_;

    // Writes a fixture that differs from the generated sample in bits 0 and 1 of the switches byte
    // alone; the other six bits keep their generated values. WriteSample(true, false) sets bit 0,
    // clears bit 1 and names the file sample10.bbu.
    QString WriteSample(bool mechanisms, bool winches) {
        RecorderImage image = GenerateSampleImage({1, false});
        auto options = image.page(kOptionsPage);
        std::uint8_t switches = ReadU8(options, options_offsets::kGlobalSwitches);
        switches = WithBit(switches, 0, mechanisms);
        switches = WithBit(switches, 1, winches);
        WriteU8(options, options_offsets::kGlobalSwitches, switches);
        const QString path = folder_.WriteImage(
            QStringLiteral("sample%1%2.bbu").arg(mechanisms).arg(winches), image);
        // QVERIFY returns without a value and so cannot stand in a function that returns a
        // QString; qFatal ends the run instead.
        if (path.isEmpty())
            qFatal("cannot write a fixture");
        return path;
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.valid());
        folder_.HoldUserFolders();
    }

    // One window takes all four readings in turn, so each case also checks that the tabs of the
    // case before are gone. Going from the second to the third, "Механизмы" has to disappear and
    // "Лебёдки (M)" has to replace "Лебёдки".
    void tabsFollowTheSwitchesOfTheReading() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        auto* pages = Find<QTabWidget>(&window, "PageControl1");
        const auto* winchTabs = Find<QTabWidget>(&window, "PageControl4");
        const auto* statistics = Find<QTabWidget>(&window, "StatisticsTabs");
        // The main lists are in tab order: "Механизмы" stands after "Лебёдки" but before "Лебёдки
        // (M)". With both switches on the selected tab is therefore the second visible one, not
        // the first.
        const struct {
            bool mechanisms, winches;
            QStringList main;
            QString current;
            bool mechanismHours, winchHours;
        } cases[] = {
            {false, false, {"Лебёдки"}, "Лебёдки", false, false},
            {true, false, {"Лебёдки", "Механизмы"}, "Лебёдки", true, false},
            {false, true, {"Лебёдки (M)"}, "Лебёдки (M)", false, true},
            {true, true, {"Механизмы", "Лебёдки (M)"}, "Лебёдки (M)", true, true},
        };
        for (const auto& c : cases) {
            // Names the failing case in the message, "10" for mechanisms without winches.
            const QByteArray name =
                QByteArray::number(c.mechanisms) + QByteArray::number(c.winches);
            // The path has to be queued before the action is triggered, as the scripted prompt
            // answers the file question from this list.
            prompt.openFiles.push_back(WriteSample(c.mechanisms, c.winches));
            Find<QAction>(&window, "GetFromFile")->trigger();
            QVERIFY2(window.dataValid(), name);
            QCOMPARE(VisibleTabs(winchTabs).visible, c.main);
            QCOMPARE(VisibleTabs(winchTabs).current, c.current);
            // The statistics tabs are read with their own page in front. The trailing space in
            // "Работа механизмов " belongs to the caption, and contains() compares whole strings.
            pages->setCurrentIndex(1);
            const QStringList hours = VisibleTabs(statistics).visible;
            QCOMPARE(hours.contains(QStringLiteral("Работа механизмов ")), c.mechanismHours);
            QCOMPARE(hours.contains(QStringLiteral("Работа лебёдок")), c.winchHours);
            pages->setCurrentIndex(0);
        }
    }

    // The operator looks at "Механизмы"; showing "Главная" again selects the winch tab.
    void showingTheMainPageSelectsTheWinchTab() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        prompt.openFiles.push_back(WriteSample(true, true));
        Find<QAction>(&window, "GetFromFile")->trigger();
        auto* winchTabs = Find<QTabWidget>(&window, "PageControl4");
        // The tab is found through its page widget, so the test does not depend on its position
        // among the hidden and visible tabs.
        winchTabs->setCurrentIndex(winchTabs->indexOf(Find<QWidget>(&window, "lvCom2")));
        auto* pages = Find<QTabWidget>(&window, "PageControl1");
        // The page has to be left first: setting the index that is already current emits no change
        // signal, and nothing would select the winch tab again.
        pages->setCurrentIndex(1);
        pages->setCurrentIndex(0);
        QCOMPARE(VisibleTabs(winchTabs).current, QStringLiteral("Лебёдки (M)"));
    }

    void globalSettingsChangeTheTabs() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/ext")}), folder_.Executable());
        window.show();
        // Both switches start off, so the one click on each box below turns it on.
        prompt.openFiles.push_back(WriteSample(false, false));
        Find<QAction>(&window, "GetFromFile")->trigger();
        auto* pages = Find<QTabWidget>(&window, "PageControl1");
        QWidget* global = Find<QWidget>(&window, "tsGlobalSettings");
        // Both levels of tabs are switched, the outer page and then the one inside it, so that the
        // boxes are on screen for the mouse clicks.
        pages->setCurrentWidget(Find<QWidget>(&window, "PageControl3"));
        Find<QTabWidget>(&window, "PageControl3")->setCurrentWidget(global);
        // A check box reacts to clicks on its indicator and text; the default click in the middle
        // of a wide box could miss both, so the click goes near the left corner.
        QTest::mouseClick(Find<QCheckBox>(global, "chbCheckLebs"), Qt::LeftButton, {},
                          QPoint(4, 4));
        QTest::mouseClick(Find<QCheckBox>(global, "CheckMehanizm"), Qt::LeftButton, {},
                          QPoint(4, 4));
        Find<QPushButton>(global, "bbGlobalSet")->click();
        // Comparing the whole list also proves that loading the file and applying the settings
        // gave no other message.
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Применено!")});
        pages->setCurrentIndex(0);
        const Tabs main = VisibleTabs(Find<QTabWidget>(&window, "PageControl4"));
        QCOMPARE(main.visible, (QStringList{"Механизмы", "Лебёдки (M)"}));
        QCOMPARE(main.current, QStringLiteral("Лебёдки (M)"));
        pages->setCurrentIndex(1);
        const QStringList hours = VisibleTabs(Find<QTabWidget>(&window, "StatisticsTabs")).visible;
        QVERIFY(hours.contains(QStringLiteral("Работа механизмов ")));
        QVERIFY(hours.contains(QStringLiteral("Работа лебёдок")));
    }
};

QTEST_MAIN(MonitoringTabsTest)
#include "monitoring_tabs_test.moc"
