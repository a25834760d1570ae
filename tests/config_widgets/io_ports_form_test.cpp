// The I/O ports form: showing an options page, choosing inputs and outputs, opening a list,
// the Delete keys, the external input block, the defaults, and what an apply writes.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "config/widgets/io_ports_form.h"
#include "tests/config_widgets/form_fixture.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"

using namespace kovl;
using test::Find;

namespace {

// Positions in the input function list. They equal the codes stored on the page, where input n has
// byte n - 1.
constexpr int kAnemometer = 6;
constexpr int kTare = 3;

QComboBox* List(const QWidget& form, const char* name) {
    return Find<QComboBox>(&form, name);
}

// The output function list of `function` (0-based, offset 16 + function).
QComboBox* Output(const QWidget& form, std::size_t function) {
    // The control names come from the form's own table, so a test can address an output by
    // function number. findChild gives null if no list has that name.
    return form.findChild<QComboBox*>(QString::fromLatin1(kOutputControls[function].data()));
}

} // namespace

// Qt Test runs the private slots one after another as separate tests. Each builds its own form and
// page, so no selection carries over.
class IoPortsFormTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheOptionsPage() {
        IoPortsForm form(EditorProgram::Workstation);
        test::Page page = test::OptionsPage();
        // Codes are read as signed bytes: 0xFF is -1 and falls to item 0. 40 is positive but past
        // the last of the 19 items, so nothing is selected.
        page[4] = 0xFF; // a negative code shows "Не используется"
        page[5] = 40;   // a code beyond the list shows nothing
        // An output byte has one bit per relay: 0x10 is bit 4, item 4, "Out 5". 0xFF names all
        // eight relays at once, which no single item can show, so the list stays empty.
        page[16] = 0x10;
        page[17] = 0xFF;
        form.Show(page);
        QCOMPARE(List(form, "In2")->currentIndex(), kAnemometer);
        QCOMPARE(List(form, "In5")->currentIndex(), 0);
        QCOMPARE(List(form, "In6")->currentIndex(), -1);
        QCOMPARE(List(form, "In9")->currentText(), QStringLiteral("Механизм 1"));
        QCOMPARE(List(form, "out1")->currentText(), QStringLiteral("Out 5"));
        QCOMPARE(List(form, "out1")->toolTip(), QStringLiteral("Out 5"));
        QCOMPARE(List(form, "out2")->currentIndex(), -1);
        QCOMPARE(List(form, "out1")->count(), 8);
        QCOMPARE(List(form, "In16")->count(), 19);
        QVERIFY(Find<QCheckBox>(&form, "chbBVS")->isChecked());
        // The form is not on screen here, so isVisible would be false for every child. isHidden
        // tells whether the panel itself was hidden.
        QVERIFY(!Find<QWidget>(&form, "pnlBVS1")->isHidden());
    }

    void aFunctionIsHeldByOneInput() {
        IoPortsForm form(EditorProgram::Workstation);
        form.Show(test::OptionsPage());
        // Choose also emits `activated`, which Qt sends for a user's choice and not for
        // setCurrentIndex. Input 2 held this function by default and gives it up to input 5.
        test::Choose(List(form, "In5"), kAnemometer);
        QCOMPARE(List(form, "In5")->currentIndex(), kAnemometer);
        QCOMPARE(List(form, "In2")->currentIndex(), 0);
        // "Не используется" may be held by any number of inputs.
        test::Choose(List(form, "In3"), 0);
        QCOMPARE(List(form, "In1")->currentIndex(), 0);
        QCOMPARE(List(form, "In3")->currentIndex(), 0);
    }

    void aSlackOutputGivesUpASharedRelay() {
        IoPortsForm form(EditorProgram::Workstation);
        form.Show(test::OptionsPage());   // defaults: slack Л1 on Out 6, speed Л1..Л4 on Out 5
        // Item 5 is "Out 6", held by function 8, the slack output. The slack output loses its
        // relay and shows nothing, while the function just chosen keeps it.
        test::Choose(Output(form, 0), 5); // "Запрет подъёма Л1" to "Out 6"
        QCOMPARE(Output(form, 8)->currentIndex(), -1);
        QCOMPARE(Output(form, 0)->toolTip(), QStringLiteral("Out 6"));
        // Functions 4 to 7 are the speed outputs that share "Out 5" by default. Choosing it again
        // for one of them must not clear its neighbour.
        test::Choose(Output(form, 4), 4); // other functions may share "Out 5"
        QCOMPARE(Output(form, 5)->currentIndex(), 4);
    }

    void openingAListShowsTheAppliedValueFirst() {
        IoPortsForm form(EditorProgram::Workstation);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Show(test::OptionsPage());
        // setCurrentIndex changes the lists without a user's choice, leaving them different from
        // the page last shown. Opening a list must bring the page's value back: 3 for input 3,
        // "Out 1" for the first output.
        List(form, "In3")->setCurrentIndex(9);
        List(form, "out1")->setCurrentIndex(7);
        List(form, "In4")->setCurrentIndex(-1); // no selection: left as it is
        List(form, "In3")->showPopup();
        List(form, "In3")->hidePopup();
        List(form, "out1")->showPopup();
        List(form, "out1")->hidePopup();
        List(form, "In4")->showPopup();
        List(form, "In4")->hidePopup();
        QCOMPARE(List(form, "In3")->currentIndex(), kTare);
        QCOMPARE(List(form, "out1")->currentText(), QStringLiteral("Out 1"));
        QCOMPARE(List(form, "In4")->currentIndex(), -1);
    }

    void deleteKeysClearOneListOrTheGroup() {
        IoPortsForm form(EditorProgram::Workstation);
        form.Show(test::OptionsPage());
        // Delete and Backspace do the same thing: alone they clear the list with the focus, with
        // Shift its whole group. A cleared input goes to item 0, "Не используется", while a
        // cleared output has no selection, -1.
        QTest::keyClick(List(form, "In2"), Qt::Key_Delete);
        QCOMPARE(List(form, "In2")->currentIndex(), 0);
        QCOMPARE(List(form, "In3")->currentIndex(), kTare);
        QTest::keyClick(List(form, "In3"), Qt::Key_Backspace, Qt::ShiftModifier);
        for (std::size_t i = 0; i < kInputCount; ++i)
            QCOMPARE(form.Controls().In[i], 0);
        QTest::keyClick(Output(form, 2), Qt::Key_Backspace);
        QCOMPARE(Output(form, 2)->currentIndex(), -1);
        // Function 3 still has its default relay, so the plain key did not spread to the group.
        QCOMPARE(Output(form, 3)->currentIndex(), 3);
        QTest::keyClick(Output(form, 3), Qt::Key_Delete, Qt::ShiftModifier);
        for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
            QCOMPARE(form.Controls().out[f], -1);
    }

    void externalBlockShowsItsInputsAfresh() {
        IoPortsForm form(EditorProgram::Workstation);
        form.show();
        // The mouse clicks below need a form that is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Show(test::OptionsPage());
        auto* block = Find<QCheckBox>(&form, "chbBVS");
        test::Click(block); // off: hidden, selections kept
        QVERIFY(Find<QWidget>(&form, "pnlBVS1")->isHidden());
        QCOMPARE(List(form, "In9")->currentIndex(), 9);
        // Turning the block on again starts from unused inputs, so the code 9 kept while it was
        // hidden is dropped at this point.
        test::Click(block); // on: shown and reset
        QVERIFY(!Find<QWidget>(&form, "pnlBVS8")->isHidden());
        QCOMPARE(List(form, "In9")->currentIndex(), 0);
    }

    // Hiding the external block's inputs leaves the groups where they are.
    void theGroupsStayInPlaceWhenTheExternalInputsHide() {
        IoPortsForm form(EditorProgram::Workstation);
        form.resize(1300, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Show(test::OptionsPage());
        auto* block = Find<QCheckBox>(&form, "chbBVS");
        QVERIFY(block->isChecked());
        const QRect inputs = Find<QWidget>(&form, "gbInputs")->geometry();
        const QRect outputs = Find<QWidget>(&form, "gbOutputs")->geometry();
        const QRect apply = Find<QWidget>(&form, "bbIOSet")->geometry();
        // Round 0 switches the block off and hides its panels, round 1 brings them back. Both
        // directions must leave the groups and the apply button in place.
        for (int round = 0; round < 2; ++round) {
            test::Click(block);
            QTRY_COMPARE(Find<QWidget>(&form, "pnlBVS1")->isHidden(), round == 0);
            // Qt lays out again through a posted event. Delivering it here makes the comparisons
            // see the geometry after the change and not the old one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCOMPARE(Find<QWidget>(&form, "gbInputs")->geometry(), inputs);
            QCOMPARE(Find<QWidget>(&form, "gbOutputs")->geometry(), outputs);
            QCOMPARE(Find<QWidget>(&form, "bbIOSet")->geometry(), apply);
        }
    }

    void defaultsSetTheControlsOnly() {
        IoPortsForm form(EditorProgram::Workstation);
        test::Page page = test::OptionsPage();
        // Clears input 2 and output function 0 on the page, so the defaults have something to
        // restore. The two buttons work separately: the first leaves output 0 empty.
        page[1] = 0;
        page[16] = 0;
        form.Show(page);
        const test::Page before = page;
        Find<QPushButton>(&form, "bbInputsDefault")->click();
        QCOMPARE(List(form, "In2")->currentIndex(), kAnemometer);
        QCOMPARE(List(form, "In9")->currentIndex(), 0);
        QCOMPARE(Output(form, 0)->currentIndex(), -1); // outputs untouched
        Find<QPushButton>(&form, "bbOutputsDefault")->click();
        QCOMPARE(Output(form, 0)->currentText(), QStringLiteral("Out 1"));
        QCOMPARE(Output(form, 9)->currentText(), QStringLiteral("Out 7"));
        QCOMPARE(Output(form, 10)->currentIndex(), -1);
        // The page stays as it was: the defaults change selections, and storing them takes an
        // Apply.
        QVERIFY(page == before);
    }

    void applyResolvesDuplicatesAndWritesItsBytesOnly() {
        test::ScriptedPrompt prompt;
        IoPortsForm form(EditorProgram::Workstation);
        test::Page page = test::OptionsPage();
        form.Show(page);
        // Duplicates the list rules let through only when set without a user's choice.
        List(form, "In3")->setCurrentIndex(kAnemometer);
        List(form, "In5")->setCurrentIndex(kAnemometer);
        Find<QCheckBox>(&form, "chbBVS")->setChecked(false);
        test::Choose(Output(form, 12), 7);
        test::Page expected = page;
        expected[2] = 0; // input 2 holds it already: the lowest number keeps it
        expected[4] = 0;
        // Function 12 is stored at 16 + 12 = 28, and item 7 is bit 7, 0x80.
        expected[28] = 0x80;
        // Clears the external block's bit alone. The other bits of byte 35 hold settings from
        // another form and must come through unchanged.
        expected[35] = static_cast<std::uint8_t>(expected[35] & ~0x04);

        const SettingsApplyResult result = form.Apply(page);
        QVERIFY(result.ok());
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Применено!")});
        QVERIFY(page == expected);
        QCOMPARE(List(form, "In2")->currentIndex(), kAnemometer);
        QCOMPARE(List(form, "In3")->currentIndex(), 0);
        QCOMPARE(List(form, "In5")->currentIndex(), 0);
        // Inputs 9..16 keep their codes while the block is off.
        QCOMPARE(static_cast<int>(page[8]), 9);
    }

    void applyWithoutChangesWritesTheSameBytes() {
        for (const EditorProgram program :
             {EditorProgram::Workstation, EditorProgram::ServiceTool}) {
            test::ScriptedPrompt prompt;
            IoPortsForm form(program);
            test::Page page = test::OptionsPage();
            // A single relay bit can be shown and written back exactly. A byte with several bits
            // shows no selection, so it could not come back the same.
            page[16] = 0x10;
            const test::Page before = page;
            form.Show(page);
            QVERIFY(form.Apply(page).ok());
            QVERIFY(page == before);
            QCOMPARE(prompt.messages.size(), program == EditorProgram::Workstation ? 1 : 0);
        }
    }

    void shortBufferIsRefused() {
        test::ScriptedPrompt prompt;
        IoPortsForm form(EditorProgram::ServiceTool);
        // One byte short of the options block. Show and Apply must both refuse it without reading
        // or writing a part.
        std::array<std::uint8_t, kOptionsBlockSize - 1> shortPage{};
        form.Show(shortPage); // shows nothing
        QVERIFY(!form.Apply(shortPage).ok());
        QVERIFY(
            std::all_of(shortPage.begin(), shortPage.end(), [](std::uint8_t b) { return b == 0; }));
    }

    void readOnlyFormDisablesItsLists() {
        IoPortsForm form(EditorProgram::Workstation);
        QSignalSpy requests(&form, &IoPortsForm::applyRequested);
        form.SetEditable(false);
        QVERIFY(!List(form, "In1")->isEnabled());
        QVERIFY(!List(form, "out15")->isEnabled());
        QVERIFY(!form.applyButton()->isEnabled());
        form.SetEditable(true);
        // The button sends a request and takes no page itself. The owner answers by calling Apply
        // with the page to write.
        form.applyButton()->click();
        QCOMPARE(requests.size(), 1);
    }
};

QTEST_MAIN(IoPortsFormTest)
#include "io_ports_form_test.moc"
