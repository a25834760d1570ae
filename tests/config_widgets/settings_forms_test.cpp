// The global settings and port settings forms of both programs: showing page 5, the groups and
// boxes that follow each other, the defaults, what an apply writes and what a refusal keeps.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "config/widgets/global_settings_form.h"
#include "config/widgets/port_settings_form.h"
#include "model/text_field.h"
#include "tests/config_widgets/form_fixture.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"

using namespace kovl;
using test::Find;

namespace {

// The global form reports the first text and the port form the second. The spaces around the
// second are part of the message and are compared exactly.
const QString kApplied = QStringLiteral("Применено!");
const QString kAccepted = QStringLiteral("           Принято!        ");

// The bytes in which two pages differ.
std::vector<std::size_t> Differences(const test::Page& a, const test::Page& b) {
    // Offsets are collected in rising order. An empty result means the pages are equal.
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            offsets.push_back(i);
    return offsets;
}

} // namespace

// Each slot makes its own forms and pages, so the tests do not depend on their order. Controls are
// looked up by object name, and renaming one in a form breaks its lookup here.
class SettingsFormsTest : public QObject {
    Q_OBJECT

  private slots:
    void globalSettingsShowPageFive() {
        GlobalSettingsForm form(EditorProgram::Workstation, LocaleFormat{});
        form.Show(test::OptionsPage());
        QCOMPARE(Find<QSpinBox>(&form, "Interval_Oprosa")->value(), 20);
        QVERIFY(Find<QCheckBox>(&form, "CheckMehanizm")->isChecked());
        // The page has mechanism supervision on and winch supervision off, so one group is shown
        // and the other hidden. isHidden is used because the form itself is not on screen.
        QVERIFY(!Find<QWidget>(&form, "GMeh")->isHidden());
        QVERIFY(Find<QWidget>(&form, "CheckLebs")->isHidden());
        QCOMPARE(Find<QLineEdit>(&form, "NameMeh1")->text(), QStringLiteral("Поворот"));
        QCOMPARE(Find<QLineEdit>(&form, "gruzMeh1")->text(), QStringLiteral("25,0"));
        QCOMPARE(Find<QLineEdit>(&form, "vesMeh1")->text(), QStringLiteral("0,0"));
        QVERIFY(Find<QCheckBox>(&form, "bMeh2")->isChecked());
        // The names are M, mechanism, Cfg, then bit + 1. Binding 0x01 is bit 0, the crane, so
        // M1Cfg1 is checked; 0x02 is bit 1, winch 1, so M2Cfg2 is.
        QVERIFY(Find<QCheckBox>(&form, "M1Cfg1")->isChecked());
        QVERIFY(Find<QCheckBox>(&form, "M2Cfg2")->isChecked());
        QVERIFY(!Find<QCheckBox>(&form, "M2Cfg1")->isChecked());
        QCOMPARE(Find<QComboBox>(&form, "BoundRate")->currentText(), QStringLiteral("9600"));
        QCOMPARE(Find<QComboBox>(&form, "BoundRate_RTU")->currentText(), QStringLiteral("4800"));
        QCOMPARE(Find<QSpinBox>(&form, "seComInterval")->value(), 100);
        QVERIFY(test::Radio(&form, "rgCOMProtokol", QStringLiteral("Стандартный протокол"))
                    ->isChecked());
    }

    // The transmit intervals are stored in hundreds of milliseconds: the arrows step by 100
    // and a value typed between two steps becomes the nearer one when the field is left.
    void intervalsHoldOnlyWholeSteps() {
        GlobalSettingsForm global(EditorProgram::Workstation, LocaleFormat{});
        PortSettingsForm ports(EditorProgram::Workstation);
        global.show();
        ports.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ports));
        // Two intervals belong to the port form and one to the global form, and all three must
        // follow the same rule.
        const std::pair<QWidget*, const char*> fields[] = {
            {&global, "seComInterval"}, {&ports, "COMInterval"}, {&ports, "LINInterval"}};
        for (const auto& [form, name] : fields) {
            auto* spin = Find<QSpinBox>(form, name);
            spin->setValue(300);
            QTest::keyClick(spin, Qt::Key_Up);
            QCOMPARE(spin->value(), 400);
            // 250 lies halfway and goes up to 300, 249 goes down to 200, and 4950 reaches 5000. 60
            // gives 100, the lowest value offered, and 700 is already a whole step.
            const std::pair<const char*, int> typed[] = {
                {"250", 300}, {"249", 200}, {"4950", 5000}, {"60", 100}, {"700", 700}};
            for (const auto& [keys, taken] : typed) {
                spin->setFocus();
                // Selecting the old text makes the typed digits replace it instead of joining it.
                spin->selectAll();
                QTest::keyClicks(spin, QString::fromLatin1(keys));
                // Return ends the editing, and the value is rounded then. Without it the field
                // could still hold the text as typed. The applies refuse values such as 250, so
                // the rounding keeps typed input from being refused.
                QTest::keyClick(spin, Qt::Key_Return);
                QCOMPARE(spin->value(), taken);
                QCOMPARE(spin->text(), QString::number(taken));
            }
        }
    }

    void groupsAndExclusiveOutputsFollowTheirBoxes() {
        GlobalSettingsForm form(EditorProgram::Workstation, LocaleFormat{});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Show(test::OptionsPage());
        // The page shows this box checked, so the click turns it off and its group disappears. The
        // winch box starts unchecked and its click opens the other group.
        test::Click(Find<QCheckBox>(&form, "CheckMehanizm"));
        QVERIFY(Find<QWidget>(&form, "GMeh")->isHidden());
        test::Click(Find<QCheckBox>(&form, "chbCheckLebs"));
        QVERIFY(!Find<QWidget>(&form, "CheckLebs")->isHidden());

        test::Click(Find<QCheckBox>(&form, "cbRS232"));
        // The box clicked last wins: turning ModBus RTU on clears RS-232, and clicking RS-232
        // again clears ModBus RTU in turn.
        test::Click(Find<QCheckBox>(&form, "cbModBusRTU"));
        QVERIFY(!Find<QCheckBox>(&form, "cbRS232")->isChecked());
        test::Click(Find<QCheckBox>(&form, "cbRS232"));
        QVERIFY(!Find<QCheckBox>(&form, "cbModBusRTU")->isChecked());
        QVERIFY(Find<QCheckBox>(&form, "cbRS232")->isChecked());

        // The link choice sets the polling interval.
        QTest::mouseClick(test::Radio(&form, "rgLinkType", QStringLiteral("Радиоканал")),
                          Qt::LeftButton);
        // The page shows 20 ms. Choosing the radio link replaces it with 100 and choosing the
        // cable with 5, so an interval typed earlier is lost on a link change.
        QCOMPARE(Find<QSpinBox>(&form, "Interval_Oprosa")->value(), 100);
        QTest::mouseClick(test::Radio(&form, "rgLinkType", QStringLiteral("Кабель")),
                          Qt::LeftButton);
        QCOMPARE(Find<QSpinBox>(&form, "Interval_Oprosa")->value(), 5);
    }

    void globalApplyWritesItsFieldsInPlace() {
        test::ScriptedPrompt prompt;
        GlobalSettingsForm form(EditorProgram::Workstation, LocaleFormat{});
        test::Page page = test::OptionsPage();
        const test::Page before = page;
        form.Show(page);
        // Eight letters fill the field from 73 + 2 * 8 = 89 to 96, which leaves no room for a
        // terminating zero. A reader must stop at the field's length.
        Find<QLineEdit>(&form, "NameMeh3")->setText(QStringLiteral("Телескоп")); // 8 letters
        Find<QLineEdit>(&form, "NameMeh4")->setText(QStringLiteral(" Кот "));
        Find<QSpinBox>(&form, "seComInterval")->setValue(300);
        Find<QCheckBox>(&form, "cbRS232")->setChecked(true);
        Find<QComboBox>(&form, "BoundRate")->setCurrentText(QStringLiteral("4800"));
        // Mechanism 2 moves from bit 1 (0x02) to bit 3 (0x08) of byte 69, so the old binding has
        // to be cleared as well as the new one set.
        Find<QCheckBox>(&form, "M2Cfg2")->setChecked(false);
        Find<QCheckBox>(&form, "M2Cfg4")->setChecked(true); // mechanism 2 on "Леб 3" only
        Find<QLineEdit>(&form, "vesMeh2")->setText(QStringLiteral("1,5"));
        // The workstation's global apply also stores the preliminary stop time and the filters,
        // which another form shows, so the caller passes those values in. Here 7 ends up at offset
        // 72.
        SettingsForm ports = InitialSettingsForm({});
        ports.sePredvarTime = 7; // as "Дополнительные настройки" shows it

        QVERIFY(form.Apply(page, ports).ok());
        QCOMPARE(prompt.messages, QStringList{kApplied});
        QCOMPARE(ReadTextField(page, 73 + 16, 8), std::string("Телескоп"));
        QCOMPARE(static_cast<int>(page[73 + 16 + 7]), 0xEF); // "п", no terminator
        QCOMPARE(ReadTextField(page, 73 + 24, 8), std::string("Кот"));
        // " Кот " loses its spaces and takes 97 to 99. The rest of the field, 100 to 104, must be
        // zero.
        for (std::size_t i = 73 + 24 + 3; i < 73 + 32; ++i)
            QCOMPARE(static_cast<int>(page[i]), 0);
        QCOMPARE(static_cast<int>(page[105]), 3);
        // 4800 is speed index 4, bit 5, and the switch is bit 0: 0x20 + 0x01 = 0x21.
        QCOMPARE(static_cast<int>(page[33]), 0x21);
        QCOMPARE(static_cast<int>(page[69]), 0x08);
        QCOMPARE(ReadF32(page, 40), 1.5f);
        QCOMPARE(static_cast<int>(page[72]), 7);
        // Nothing outside the options block, nothing the form does not own.
        for (const std::size_t offset : Differences(before, page))
            QVERIFY2(offset == 33 || offset == 40 || offset == 41 || offset == 42 || offset == 43 ||
                         offset == 69 || offset == 72 || offset == 105 ||
                         (offset >= 73 + 16 && offset < 73 + 32),
                     qPrintable(QString::number(offset)));
    }

    void globalRefusalWritesNothingAndFocusesTheField() {
        test::ScriptedPrompt prompt;
        GlobalSettingsForm form(EditorProgram::Workstation, LocaleFormat{});
        test::Page page = test::OptionsPage();
        const test::Page before = page;
        form.Show(page);
        // A valid edit in a field before the bad one. It must not reach the page when the number
        // is refused.
        Find<QLineEdit>(&form, "NameMeh1")->setText(QStringLiteral("Другой"));
        // This parses as a number but is negative, so it gets the same message as text that is no
        // number.
        Find<QLineEdit>(&form, "gruzMeh2")->setText(QStringLiteral("-3"));
        QVERIFY(!form.Apply(page, InitialSettingsForm({})).ok());
        QCOMPARE(prompt.messages,
                 QStringList{QStringLiteral("«-3» не является неотрицательным числом")});
        QVERIFY(page == before);
        // focusWidget gives the child that last asked for focus, even though the form has not been
        // shown or made active.
        QCOMPARE(form.focusWidget(), Find<QWidget>(&form, "gruzMeh2"));
    }

    void serviceToolGlobalSettingsLeaveThePortFields() {
        test::ScriptedPrompt prompt;
        GlobalSettingsForm form(EditorProgram::ServiceTool, LocaleFormat{});
        // The service tool keeps the polling interval with the port settings, so its global form
        // has neither that field nor the link choice that would set it.
        QVERIFY(!form.findChild<QWidget*>(QStringLiteral("Interval_Oprosa")));
        QVERIFY(!form.findChild<QWidget*>(QStringLiteral("rgLinkType")));
        test::Page page = test::OptionsPage();
        const test::Page before = page;
        form.Show(page);
        SettingsForm ports = InitialSettingsForm({});
        // Both values differ from the page and must be ignored. The page staying equal also shows
        // that the other fields come back with the bytes they were read from.
        ports.sePredvarTime = 9;
        ports.Interval_Oprosa = 777;
        QVERIFY(form.Apply(page, ports).ok());
        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(page == before);
    }

    void portSettingsShowAndApply() {
        test::ScriptedPrompt prompt;
        PortSettingsForm form(EditorProgram::Workstation);
        QVERIFY(!form.findChild<QWidget*>(QStringLiteral("Interval_Oprosa")));
        test::Page page = test::OptionsPage();
        page[111] = 7;    // RS-232/RS-485 interval 700 ms
        // Bits 1 and 3 both name a speed. Showing takes the higher one, speed index 2, and bit 0
        // turns the port on.
        page[114] = 0x0B; // on, 19200 (the later bit wins)
        page[116] = 2;    // LIN "ModBus RTU"
        form.Show(page);
        QCOMPARE(Find<QSpinBox>(&form, "COMInterval")->value(), 700);
        QVERIFY(Find<QCheckBox>(&form, "cbCOM")->isChecked());
        QCOMPARE(Find<QComboBox>(&form, "COMBoundRate")->currentText(), QStringLiteral("19200"));
        QCOMPARE(Find<QComboBox>(&form, "LINProtokol")->currentText(),
                 QStringLiteral("ModBus RTU"));
        QCOMPARE(Find<QSpinBox>(&form, "FirstFiltr")->value(), 16);

        Find<QSpinBox>(&form, "LINAddr")->setValue(17);
        Find<QSpinBox>(&form, "FirstFiltr")->setValue(30);
        QVERIFY(form.Apply(page).ok());
        QCOMPARE(prompt.messages, QStringList{kAccepted});
        QCOMPARE(static_cast<int>(page[117]), 17);
        QCOMPARE(static_cast<int>(page[109]), 30);
        // The apply builds the byte from the controls instead of changing the old one: 0x01 for on
        // plus 0x08 for the speed. The stray bit 1 is dropped.
        QCOMPARE(static_cast<int>(page[114]), 0x09); // rebuilt: on, 19200 only
        QCOMPARE(static_cast<int>(page[111]), 7);
    }

    void portDefaultsSetTheFiltersAndSendTheirLabel() {
        for (const EditorProgram program :
             {EditorProgram::Workstation, EditorProgram::ServiceTool}) {
            test::ScriptedPrompt prompt;
            PortSettingsForm form(program);
            test::Page page = test::OptionsPage();
            // Values unlike the defaults, so what the button changes can be told from what was
            // there. 200 and 0 make a polling interval of 200 ms, low byte first.
            page[109] = 1;
            page[110] = 2;
            page[72] = 3;
            page[31] = 200;
            page[32] = 0;
            form.Show(page);
            // The spy has to be connected before the click, because it records signals from its
            // creation on.
            QSignalSpy labels(&form, &PortSettingsForm::monitorLabel);
            Find<QPushButton>(&form, "bbFilterDef")->click();
            QCOMPARE(labels.size(), 1);
            const bool workstation = program == EditorProgram::Workstation;
            // The button also sends a label naming itself, and the text depends on the program.
            QCOMPARE(labels[0][0].toString(),
                     workstation ? QStringLiteral("FilterDef") : QStringLiteral("WiFiFilterDef"));
            // The page still holds the old filter here. The defaults reach it through the Apply
            // that follows.
            QCOMPARE(static_cast<int>(page[109]), 1); // the controls only
            QVERIFY(form.Apply(page).ok());
            QCOMPARE(static_cast<int>(page[109]), 16);
            QCOMPARE(static_cast<int>(page[110]), 64);
            QCOMPARE(static_cast<int>(page[72]), 2);
            // The service tool's tab holds the polling interval too, 10 ms by default.
            QCOMPARE(static_cast<int>(ReadU16(page, 31)), workstation ? 200 : 10);
            QCOMPARE(prompt.messages.size(), workstation ? 1 : 0);
        }
    }

    void portControlsFeedTheGlobalApply() {
        PortSettingsForm ports(EditorProgram::Workstation);
        ports.Show(test::OptionsPage());
        // Edited but not applied. CopyControls reads the widgets as they stand, so the global
        // apply can store 99 without a port apply first, next to the 16 and 2 shown from the page.
        Find<QSpinBox>(&ports, "SecondFiltr")->setValue(99);
        SettingsForm form = InitialSettingsForm({});
        ports.CopyControls(form);
        QCOMPARE(form.SecondFiltr, 99);
        QCOMPARE(form.FirstFiltr, 16);
        QCOMPARE(form.sePredvarTime, 2);
    }

    void readOnlySettingsForms() {
        GlobalSettingsForm global(EditorProgram::Workstation, LocaleFormat{});
        PortSettingsForm ports(EditorProgram::Workstation);
        // Read-only covers the buttons as well as the fields. With the defaults button left
        // enabled, a click could still change controls the user may not edit.
        global.SetEditable(false);
        ports.SetEditable(false);
        QVERIFY(!Find<QWidget>(&global, "NameMeh1")->isEnabled());
        QVERIFY(!Find<QWidget>(&global, "bbGlobalSet")->isEnabled());
        QVERIFY(!Find<QWidget>(&ports, "COMAddr")->isEnabled());
        QVERIFY(!Find<QWidget>(&ports, "bbFilterDef")->isEnabled());
        QVERIFY(!Find<QWidget>(&ports, "bbPortSet")->isEnabled());
    }
};

// Makes the application object that widgets need before the slots run. The .moc include after it
// is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SettingsFormsTest)
#include "settings_forms_test.moc"
