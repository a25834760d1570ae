// The mode editor form of both programs, driven by object name: showing a record, applying it
// (what is written, what a refusal leaves alone, Shift), the device presets, the channel boxes,
// the number keys, the label refresh and the read-only state.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <cmath>

#include "config/widgets/mode_editor_form.h"
#include "tests/config_widgets/form_fixture.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"

using namespace kovl;
using test::Find;

namespace {

// Returns the text as shown, so the expected values carry the decimal comma that the default
// LocaleFormat gives, as in "0,35".
QString Text(const ModeEditorForm& form, const char* name) {
    return Find<QLineEdit>(&form, name)->text();
}

QString Label(const ModeEditorForm& form, const char* name) {
    return Find<QLabel>(&form, name)->text();
}

int Spin(const ModeEditorForm& form, const char* name) {
    return Find<QSpinBox>(&form, name)->value();
}

bool Checked(const ModeEditorForm& form, const char* name) {
    return Find<QCheckBox>(&form, name)->isChecked();
}

// Types `text` key by key, Cyrillic letters included (QTest::keyClicks knows only ASCII).
void Type(QWidget* field, const QString& text) {
    // One event for each character, so the form's key handling judges them singly, as it would a
    // user's typing. The key code says nothing here; the character is carried in the event text
    // alone.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The pairs of the stored modes: mode 1 works channels 1 and 2 as one winch.
StoredModePairs FirstModePaired() {
    StoredModePairs pairs;
    // The array counts from zero while modes count from one: entry 0 belongs to mode 1.
    pairs.pair1[0] = true;
    return pairs;
}

// A traverse on channel 1 alone: 10 t crane, 10 t channel, the device weighing 1.5 t.
ModeRecord TraverseRecord() {
    ModeRecord r = test::HookRecord();
    r.equipmentType = 4;
    r.relayControl = 1;
    r.channelCapacities = {10.0f, 0.0f, 0.0f, 0.0f};
    r.pairCapacities = {0.0f, 0.0f};
    // The hook record works channels 1 and 2 as winch 1. The pair flag, the pair capacities and
    // the channelAlone entries are changed together, so that channel 1 is not claimed both by the
    // pair and on its own.
    r.flagsA.winch1IsPair = false;
    r.channelAlone = {1, 0, 0, 0};
    r.deviceWeights = {1.5f, 0.0f, 0.0f, 0.0f};
    return r;
}

} // namespace

// The slots share no state: a page is made from a record, shown in a fresh form, changed through
// named controls and, where needed, applied back to the page. A slot ending in _data fills the
// rows for the slot of the same name, which Qt Test then runs once for each row.
class ModeEditorFormTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheRecordInTheNamedControls() {
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        const test::Page page = test::PageWith(test::HookRecord());
        // The page supplies the record of the mode being shown, while the last argument tells how
        // the stored modes pair their channels. Callers that do not care about pairing leave it
        // out.
        form.ShowMode(1, page, FirstModePaired());

        QCOMPARE(form.editedMode(), 1);
        QCOMPARE(Find<QComboBox>(&form, "chbEquipment")->currentText(), QStringLiteral("1 - Крюк"));
        QCOMPARE(Find<QComboBox>(&form, "cbRelayCnt")->currentText(), QStringLiteral("Своим реле"));
        QCOMPARE(Find<QComboBox>(&form, "cbBrutto")->currentText(), QStringLiteral("Миди"));
        QCOMPARE(Text(form, "eSumGruz"), QStringLiteral("10,0"));
        // The hook hangs on pair 1: channel 1 is rated 5 t by itself, and the pair has its own
        // field, eGruzL1, with 10 t.
        QCOMPARE(Text(form, "eGruz1"), QStringLiteral("5,0"));
        QCOMPARE(Text(form, "eGruzL1"), QStringLiteral("10,0"));
        QCOMPARE(Text(form, "Edit1"), QStringLiteral("0,35"));
        QCOMPARE(Text(form, "Edit3"), QStringLiteral("0,12"));
        QVERIFY(Checked(form, "cnbLeb1"));
        QVERIFY(Checked(form, "chbChannel3"));
        // Channel 1 works inside pair 1, so its own "alone" box is clear, while channel 3 works by
        // itself and has its box set.
        QVERIFY(!Checked(form, "chbChannel1"));
        QVERIFY(Checked(form, "chbFuncPrevStop"));
        QCOMPARE(Spin(form, "PrevStop"), 90);
        // The unloading thresholds may be below zero, so this one also checks that the sign
        // survives the way from the page byte to the spin box.
        QCOMPARE(Spin(form, "StopUnload3"), -4);
        QCOMPARE(Spin(form, "PsSound"), 95);
        // The choices beside the module boxes follow them.
        QVERIFY(Checked(form, "BVS"));
        QVERIFY(Find<QWidget>(&form, "GBVS")->isEnabled());
        QVERIFY(test::Radio(&form, "GBVS", QStringLiteral("внешний"))->isChecked());
        QVERIFY(!Find<QWidget>(&form, "GTok")->isEnabled());
        // The labels: pair 1 is one winch, so channel 3 is winch 2; channel 4 is unused.
        QCOMPARE(Label(form, "L1"), QStringLiteral("Канал 1"));
        QCOMPARE(Label(form, "L2"), QStringLiteral("Канал 2"));
        QCOMPARE(Label(form, "L3"), QStringLiteral("Лебёдка 2"));
        QCOMPARE(Label(form, "L4"), QString());
        QCOMPARE(Label(form, "L5"), QStringLiteral("Лебёдка 1"));
        QCOMPARE(Label(form, "L6"), QString());
        // Channel 4 is unused in this record, so its capacity cannot be typed; channel 3 is in use
        // and its field is open.
        QVERIFY(!Find<QLineEdit>(&form, "eGruz4")->isEnabled());
        QVERIFY(Find<QLineEdit>(&form, "eGruz3")->isEnabled());
        // The switch of bit 5 of flags C is named after what it means to each program.
        QCOMPARE(Find<QCheckBox>(&form, "chbFunSwitch")->text(),
                 QStringLiteral("Переключение режима в цикле"));
        // No record is shown in this second form: the caption and the range below come from
        // building it for the other program.
        ModeEditorForm tool(EditorProgram::ServiceTool, LocaleFormat{});
        QCOMPARE(Find<QCheckBox>(&tool, "chbFunSwitch")->text(),
                 QStringLiteral("Козловой кран с консолями"));
        QCOMPARE(Find<QSpinBox>(&tool, "CycleStart")->maximum(), 70);
    }

    void shortPageShowsNothing() {
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        const test::Page page = test::PageWith(test::HookRecord());
        // A view one byte shorter than a record. The call is refused as a whole: the mode number
        // stays at the 1 a new form starts with instead of becoming 2, and the fields remain
        // empty.
        form.ShowMode(2, ConstBytes(page).first(kModeRecordSize - 1));
        QCOMPARE(form.editedMode(), 1);
        QCOMPARE(Text(form, "eSumGruz"), QString());
    }

    void applyWritesTheFieldsAndKeepsTheRestOfThePage() {
        test::ScriptedPrompt prompt;
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        test::Page page = test::PageWith(test::HookRecord());
        const test::Page before = page;
        form.ShowMode(1, page, FirstModePaired());
        // Four edits through four kinds of control: a spin box, a check box, a text field and a
        // radio button. The expected record below differs from the hook record in just these four
        // values, apart from the shares worked out by the apply.
        Find<QSpinBox>(&form, "PrevStop")->setValue(85);
        Find<QCheckBox>(&form, "cbSound")->setChecked(true);
        Find<QLineEdit>(&form, "Edit2")->setText(QStringLiteral("0,2"));
        test::Radio(&form, "GBVS", QStringLiteral("внутри"))->setChecked(true);

        // The second argument is the state of Shift. Without Shift the thresholds of this hook
        // record still stay as they are, unlike those of the traverse record used further down.
        const ModeApplyResult result = form.Apply(page, false);
        QVERIFY(result.ok());
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Режим сконфигурирован!")});
        ModeRecord expected = test::HookRecord();
        expected.prelimStop = 85;
        expected.flagsA.slackSound = true;
        expected.flagsC.inputBlockExternal = false;
        expected.deviceWeights[1] = 0.2f;
        ModeRecord written = DecodeModeRecord(page);
        // The shares are the device weights as a percentage of the crane capacity. With a 10 t
        // crane, 0.35 t gives 3.5 and the edited 0.2 t gives 2. They are compared with a tolerance
        // because the result depends on float rounding.
        for (std::size_t i = 0; i < 4; ++i)
            QVERIFY(std::fabs(written.deviceWeightShares[i] -
                              expected.deviceWeights[i] / expected.craneCapacity * 100.0f) < 1e-4f);
        // The shares have been checked above, so they are blanked on both sides. Left in, a
        // rounding difference could fail the exact comparison of the whole record.
        written.deviceWeightShares = expected.deviceWeightShares = {};
        QVERIFY(written == expected);
        // The record fills just the start of the page; the bytes after it belong to other data and
        // must come through an apply unchanged.
        QVERIFY(std::equal(page.begin() + kModeRecordSize, page.end(),
                           before.begin() + kModeRecordSize));
    }

    void refusalWritesNothingAndFocusesTheField_data() {
        // The names and types here must match the QFETCH lines of the test, and the values of a
        // row must follow the order of these columns.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("equipment");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        // 10,5 t is more than the 10 t in eSumGruz, so the channel field is refused and gets the
        // focus.
        QTest::newRow("channel over the crane")
            << "eGruz1"
            << "10,5" << 1
            << QStringList{QStringLiteral(
                   "Грузоподъёмность лебёдки не может превышать грузоподъёмность крана!!!")}
            << "eGruz1";
        // Channel 2 works in pair 1, so a capacity of zero contradicts the mode.
        QTest::newRow("pair channel unused")
            << "eGruz2"
            << "0,0" << 1 << QStringList{QStringLiteral("Неправильно задан режим! Канал №2")}
            << "eGruz2";
        QTest::newRow("not a number")
            << "eSumGruz"
            << "десять" << 1
            << QStringList{QStringLiteral("«десять» не является неотрицательным числом")}
            << "eSumGruz";
        // 12 t is more than the 10 t of winch 1. Unlike the other rows this refusal shows two
        // messages, and their order is checked too.
        QTest::newRow("traverse heavier than its winch")
            << "Edit1"
            << "12,00" << 4
            << QStringList{QStringLiteral("Вес траверсы больше грузопобъёмности лебёдки!"),
                           QStringLiteral("Данные не сохранены! Сконфигурируйте режим заново!")}
            << "Edit1";
    }

    void refusalWritesNothingAndFocusesTheField() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, equipment);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        test::ScriptedPrompt prompt;
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        test::Page page = test::PageWith(test::HookRecord());
        const test::Page before = page;
        form.ShowMode(1, page, FirstModePaired());
        // Set from code and not as a user's choice, so the capacities of the hook record stay in
        // place for the checks that follow. The faulty text goes in last.
        Find<QComboBox>(&form, "chbEquipment")->setCurrentIndex(equipment);
        form.findChild<QLineEdit*>(field)->setText(typed);

        const ModeApplyResult result = form.Apply(page, false);
        QVERIFY(!result.ok());
        QCOMPARE(prompt.messages, messages);
        QVERIFY(page == before);
        // focusWidget() gives the child that last asked for the focus. It works although the form
        // is not on screen, where hasFocus() would be false.
        QCOMPARE(form.focusWidget(), form.findChild<QLineEdit*>(focus));
        // The weighing mode list stays fixed until the next label refresh.
        QVERIFY(!Find<QComboBox>(&form, "cbBrutto")->isEnabled());
        form.RefreshLabels();
        QVERIFY(Find<QComboBox>(&form, "cbBrutto")->isEnabled());
    }

    void shiftOnTheApplyButtonKeepsTheTypedThresholds_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("cycleStart");
        QTest::addColumn<int>("cycleEnd");
        QTest::addColumn<int>("nullUp");
        // The record holds 6, 5 and 5. With Shift they stay; without it the form puts 21, 20 and
        // 20. Each is higher by 15, which is also the 1.5 t device as a percentage of the 10 t
        // crane.
        QTest::newRow("mouse") << false << false << 21 << 20 << 20;
        QTest::newRow("mouse with Shift") << false << true << 6 << 5 << 5;
        QTest::newRow("Space") << true << false << 21 << 20 << 20;
        QTest::newRow("Space with Shift") << true << true << 6 << 5 << 5;
    }

    void shiftOnTheApplyButtonKeepsTheTypedThresholds() {
        QFETCH(bool, byKey);
        QFETCH(bool, shift);
        QFETCH(int, cycleStart);
        QFETCH(int, cycleEnd);
        QFETCH(int, nullUp);
        test::ScriptedPrompt prompt;
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        test::Page page = test::PageWith(TraverseRecord());
        form.ShowMode(1, page);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The button does not write anything by itself. It emits a request with the state of
        // Shift, and the owner of the page, played here by this lambda, calls Apply.
        connect(&form, &ModeEditorForm::applyRequested, &form,
                [&](bool shiftHeld) { form.Apply(page, shiftHeld); });
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        // Both ways of pressing the button are tried because the state of Shift has to reach the
        // request from a mouse event as well as from a key event.
        if (byKey)
            QTest::keyClick(form.applyButton(), Qt::Key_Space, modifiers);
        else
            QTest::mouseClick(form.applyButton(), Qt::LeftButton, modifiers);

        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Режим сконфигурирован!")});
        QCOMPARE(Spin(form, "CycleStart"), cycleStart);
        QCOMPARE(Spin(form, "CycleEnd"), cycleEnd);
        QCOMPARE(Spin(form, "NullUp"), nullUp);
        // The thresholds are stored as signed bytes at offsets 44, 45 and 47. The inner cast
        // restores the sign, and the outer one gives QCOMPARE two values of the same type.
        QCOMPARE(static_cast<int>(static_cast<std::int8_t>(page[44])), cycleStart);
        QCOMPARE(static_cast<int>(static_cast<std::int8_t>(page[45])), cycleEnd);
        QCOMPARE(static_cast<int>(static_cast<std::int8_t>(page[47])), nullUp);
    }

    void applyButtonReportsAndSendsItsLabel() {
        for (const EditorProgram program :
             {EditorProgram::Workstation, EditorProgram::ServiceTool}) {
            ModeEditorForm form(program, LocaleFormat{});
            QSignalSpy labels(&form, &ModeEditorForm::monitorLabel);
            QSignalSpy requests(&form, &ModeEditorForm::applyRequested);
            // Nothing is connected to the request, so the click applies nothing. It must still
            // send exactly one request and one label, whose text depends on the program.
            form.applyButton()->click();
            QCOMPARE(requests.size(), 1);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0][0].toString(), program == EditorProgram::Workstation
                                                  ? QStringLiteral("RegSet")
                                                  : QStringLiteral("WiFiRegSet"));
        }
    }

    void workstationDeviceChoiceAsksTheWeightAndPutsThePreset() {
        test::ScriptedPrompt prompt;
        // The one scripted answer. It serves the first device choice; the second choice finds none
        // left and counts as cancelled.
        prompt.texts.push_back(QStringLiteral("1.5"));
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        const test::Page page = test::PageWith(test::HookRecord());
        // Mode 3 is used so that the number carried by modeInUseCleared can be told from the
        // form's initial mode 1.
        form.ShowMode(3, page);
        QSignalSpy cleared(&form, &ModeEditorForm::modeInUseCleared);
        QSignalSpy labels(&form, &ModeEditorForm::monitorLabel);
        // In the workstation a user's choice of device clears the mode in use, asks for the weight
        // and replaces the settings with the preset. Here the crane capacity goes from 10,0 to 0,
        // pair 1 is switched off and PrevStop drops from 90 to 50.
        test::Choose(Find<QComboBox>(&form, "chbEquipment"), 8);

        QCOMPARE(cleared.size(), 1);
        QCOMPARE(cleared[0][0].toInt(), 3);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0][0].toString(), QStringLiteral("chbEquipmentChange"));
        QCOMPARE(prompt.textCaptions, QStringList{QStringLiteral("Ввод значения")});
        QCOMPARE(prompt.textInitials, QStringList{QStringLiteral("0")});
        // The answer was typed with a full stop but is shown with the comma of the form's number
        // format.
        QCOMPARE(Text(form, "Edit1"), QStringLiteral("1,5"));
        QCOMPARE(Text(form, "eSumGruz"), QStringLiteral("0"));
        QVERIFY(!Checked(form, "cnbLeb1"));
        QCOMPARE(Spin(form, "PrevStop"), 50);
        QCOMPARE(Spin(form, "StopUnload4"), 0);
        QVERIFY(!Checked(form, "chbFuncPerekos"));
        // The preset does not just clear this function, it also locks its box. The weighing mode
        // list is locked as well, while the device weight stays open for editing.
        QVERIFY(!Find<QCheckBox>(&form, "chbFuncPerekos")->isEnabled());
        QVERIFY(!Find<QComboBox>(&form, "cbBrutto")->isEnabled());
        QVERIFY(Find<QLineEdit>(&form, "Edit1")->isEnabled());

        // A cancelled weight leaves "0"; the two-rope grab sounds on slack.
        test::Choose(Find<QComboBox>(&form, "chbEquipment"), 3);
        QCOMPARE(Text(form, "Edit1"), QStringLiteral("0"));
        QVERIFY(Checked(form, "cbSound"));
        QCOMPARE(Spin(form, "CycleStart"), 12);
        QCOMPARE(Spin(form, "CycleEnd"), 10);
        QVERIFY(!Checked(form, "chbFuncPrevStop"));
        QVERIFY(!Find<QCheckBox>(&form, "chbFuncPrevStop")->isEnabled());
    }

    void serviceToolDeviceChoiceResetsTheThresholdsOnly() {
        test::ScriptedPrompt prompt;
        ModeEditorForm form(EditorProgram::ServiceTool, LocaleFormat{});
        const test::Page page = test::PageWith(test::HookRecord());
        form.ShowMode(1, page);
        // The form has to be on screen because the checks below use isVisible(), which is false
        // for a child of a hidden window.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy cleared(&form, &ModeEditorForm::modeInUseCleared);
        // Moved away from 90 so that the reset by the device choice can be seen.
        Find<QSpinBox>(&form, "PrevStop")->setValue(70);
        test::Choose(Find<QComboBox>(&form, "chbEquipment"), 6);

        QVERIFY(prompt.textCaptions.isEmpty());
        QCOMPARE(cleared.size(), 0);
        QCOMPARE(Spin(form, "PrevStop"), 90);
        QCOMPARE(Spin(form, "Perekos"), 30);
        QCOMPARE(Text(form, "eSumGruz"), QStringLiteral("10,0"));
        QVERIFY(Checked(form, "cnbLeb1"));
        // The box appears with entry 6 and goes away again when entry 1 is chosen below.
        QVERIFY(Find<QCheckBox>(&form, "chbSpreder")->isVisible());
        test::Choose(Find<QComboBox>(&form, "chbEquipment"), 1);
        QVERIFY(!Find<QCheckBox>(&form, "chbSpreder")->isVisible());
    }

    void channelBoxesKeepAChannelOutOfItsPair() {
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        const test::Page page = test::PageWith(test::HookRecord());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Mode 1 is the stored mode that pairs channels 1 and 2: its channel may leave the pair.
        form.ShowMode(1, page, FirstModePaired());
        // Taking channel 1 by itself dissolves the pair, and its label turns from a channel into a
        // winch. Clicking the pair box afterwards works the other way and clears the channel box.
        test::Click(Find<QCheckBox>(&form, "chbChannel1"));
        QVERIFY(Checked(form, "chbChannel1"));
        QVERIFY(!Checked(form, "cnbLeb1"));
        QCOMPARE(Label(form, "L1"), QStringLiteral("Лебёдка 1"));
        test::Click(Find<QCheckBox>(&form, "cnbLeb1"));
        QVERIFY(!Checked(form, "chbChannel1"));
        QVERIFY(Checked(form, "cnbLeb1"));

        // Another mode with the pair off: the stored pairing of mode 1 refuses the channel.
        ModeRecord unpaired = test::HookRecord();
        // The flag and the capacities are both cleared, so the record shown has no pair of its own
        // and the refusal can come only from the stored pairing of mode 1.
        unpaired.flagsA.winch1IsPair = false;
        unpaired.pairCapacities = {0.0f, 0.0f};
        form.ShowMode(2, test::PageWith(unpaired), FirstModePaired());
        test::Click(Find<QCheckBox>(&form, "chbChannel2"));
        QVERIFY(!Checked(form, "chbChannel2"));
    }

    void serviceToolBoxesSendTheirLabels() {
        for (const EditorProgram program :
             {EditorProgram::Workstation, EditorProgram::ServiceTool}) {
            ModeEditorForm form(program, LocaleFormat{});
            form.ShowMode(1, test::PageWith(test::HookRecord()));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // Created after ShowMode, so that labels sent while the record is being shown would
            // not be counted with those of the clicks.
            QSignalSpy labels(&form, &ModeEditorForm::monitorLabel);
            for (const char* box :
                 {"chbChannel1", "chbChannel3", "chbChannel4", "cnbLeb2", "chbFuncAllWork"})
                test::Click(Find<QCheckBox>(&form, box));
            QStringList sent;
            for (const QList<QVariant>& label : labels)
                sent << label[0].toString();
            // The labels follow the order of the clicks. The channel boxes report in the service
            // tool only, chbFuncAllWork reports in both programs, and cnbLeb2 is clicked but sends
            // nothing in either.
            const QStringList expected =
                program == EditorProgram::ServiceTool
                    ? QStringList{QStringLiteral("Chanel1"), QStringLiteral("Chanel3"),
                                  QStringLiteral("Chanel4"), QStringLiteral("AllWork")}
                    : QStringList{QStringLiteral("AllWork")};
            QCOMPARE(sent, expected);
        }
    }

    void moduleBoxesEnableTheirChoices() {
        ModeEditorForm form(EditorProgram::ServiceTool, LocaleFormat{});
        form.ShowMode(1, test::PageWith(test::HookRecord()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // std::pair deduces plain pointers from these literals, so the three entries share one
        // type in spite of their different lengths, as the list requires.
        for (const auto& [box, choice] :
             {std::pair{"TokModul", "GTok"}, std::pair{"DopIndic", "GInd"},
              std::pair{"BVS", "GBVS"}}) {
            const bool before = Find<QWidget>(&form, choice)->isEnabled();
            test::Click(Find<QCheckBox>(&form, box));
            QCOMPARE(Find<QWidget>(&form, choice)->isEnabled(), !before);
            // The first check proves that the click changed the group, this one that the group
            // follows its box and is not its opposite. Both directions occur: the hook record
            // starts with BVS on and TokModul off.
            QCOMPARE(Find<QWidget>(&form, choice)->isEnabled(), Checked(form, box));
        }
    }

    void numberFieldsTakeDigitsAndTheSeparator_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The program is passed as an int, a type that test columns know without any declaration,
        // and is cast back in the test.
        const int workstation = static_cast<int>(EditorProgram::Workstation);
        const int tool = static_cast<int>(EditorProgram::ServiceTool);
        // In the workstation a typed full stop becomes the format's comma.
        QTest::newRow("full stop") << workstation << "eSumGruz"
                                   << "12.5"
                                   << "12,5";
        // The Latin x and the Cyrillic т are dropped one by one, and the characters around them
        // still go in, leaving 0,35.
        QTest::newRow("letters refused") << workstation << "Edit1"
                                         << "0x,3т5"
                                         << "0,35";
        QTest::newRow("six characters") << workstation << "eGruz2"
                                        << "1234567"
                                        << "123456";
        QTest::newRow("pairs without a limit") << workstation << "eGruzL1"
                                               << "1234567"
                                               << "1234567";
        // The service tool does not filter characters, so the letter and the full stop stay. The
        // next row shows that it does still stop at six characters.
        QTest::newRow("service tool types freely") << tool << "eSumGruz"
                                                   << "1a.5"
                                                   << "1a.5";
        QTest::newRow("service tool limit") << tool << "eGruz1"
                                            << "1234567"
                                            << "123456";
    }

    void numberFieldsTakeDigitsAndTheSeparator() {
        QFETCH(int, program);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ModeEditorForm form(static_cast<EditorProgram>(program), LocaleFormat{});
        auto* edit = form.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // Typing must start from an empty field, or text already there would count towards the six
        // characters.
        edit->clear();
        Type(edit, typed);
        QCOMPARE(edit->text(), shown);
        // A text put there by the program is never cut.
        edit->setText(QStringLiteral("1 000,0"));
        QCOMPARE(edit->text(), QStringLiteral("1 000,0"));
    }

    void labelsAreRefreshedTwiceASecondWhileVisible() {
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        form.ShowMode(1, test::PageWith(test::HookRecord()), FirstModePaired());
        // Found by type alone, so a second QTimer among the children could make this pick the
        // wrong one.
        auto* timer = form.findChild<QTimer*>();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 500);
        QVERIFY(!timer->isActive());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(timer->isActive());
        // Setting the text does not refresh the label by itself. It is still empty on the next
        // line, because no events have run in between, and fills in on a later tick; two seconds
        // leave room for several ticks of 500 ms.
        Find<QLineEdit>(&form, "eGruzL2")->setText(QStringLiteral("3,0"));
        QCOMPARE(Label(form, "L6"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(Label(form, "L6"), QStringLiteral("Суммарно"), 2000);
        // Hiding the form stops the timer, so a form out of sight does no refreshing.
        form.hide();
        QVERIFY(!timer->isActive());
    }

    void readOnlyFormKeepsItsFieldsDisabled() {
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        form.ShowMode(1, test::PageWith(test::HookRecord()), FirstModePaired());
        form.SetEditable(false);
        QVERIFY(!form.editable());
        // A sample of different kinds of control, with one button among them. The name is passed
        // as the message, so a failure tells which control stayed enabled.
        for (const char* name : {"eSumGruz", "chbEquipment", "PrevStop", "chbFuncPrevStop",
                                 "LowSpeed1", "TokModul", "bbRegSet"})
            QVERIFY2(!Find<QWidget>(&form, name)->isEnabled(), name);
        form.RefreshLabels(); // the tick enables no field of a read-only form
        QVERIFY(!Find<QWidget>(&form, "eGruz1")->isEnabled());
        // Editing is given back, but not to every field: channel 4 is unused in the hook record,
        // so eGruz4 stays disabled.
        form.SetEditable(true);
        QVERIFY(Find<QWidget>(&form, "eSumGruz")->isEnabled());
        QVERIFY(Find<QWidget>(&form, "bbRegSet")->isEnabled());
        QVERIFY(!Find<QWidget>(&form, "eGruz4")->isEnabled()); // its own rule still holds
    }

    void serviceGroupsCanBeHidden() {
        ModeEditorForm form(EditorProgram::Workstation, LocaleFormat{});
        form.SetServiceGroupsVisible(false);
        // The four groups are switched together, while gbExtraParameters is not one of them and
        // stays. isHidden() reads a group's own state, so the form need not be shown.
        for (const char* name :
             {"gbThresholds", "gbProgramFunctions", "gbWinchThresholds", "gbModules"})
            QVERIFY2(Find<QWidget>(&form, name)->isHidden(), name);
        QVERIFY(!Find<QWidget>(&form, "gbExtraParameters")->isHidden());
        form.SetServiceGroupsVisible(true);
        QVERIFY(!Find<QWidget>(&form, "gbModules")->isHidden());
    }
};

// Supplies main() with an application object, which the widgets need before they can be created.
QTEST_MAIN(ModeEditorFormTest)
#include "mode_editor_form_test.moc"
