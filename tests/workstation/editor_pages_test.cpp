// The workstation's editor pages on a session: when they may edit, what they show, what an
// apply writes into the image and announces, what a refusal leaves alone, and their labels.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "config/widgets/global_settings_form.h"
#include "config/widgets/io_ports_form.h"
#include "config/widgets/mode_editor_form.h"
#include "config/widgets/port_settings_form.h"
#include "model/mode_record.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/pages/global_settings_page.h"
#include "workstation/pages/io_ports_page.h"
#include "workstation/pages/modes_page.h"
#include "workstation/pages/port_settings_page.h"
#include "workstation/pages/service_access_panel.h"
#include "workstation/session_model.h"

using namespace kovl;
using test::Find;

namespace {

// setCurrentIndex() alone does not emit activated(), which Qt sends only for a user's choice. The
// helper emits it by hand, so code that reacts to the user's pick runs as well.
void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

QString Text(const QWidget& page, const char* name) {
    return Find<QLineEdit>(&page, name)->text();
}

} // namespace

// Drives each page through its real controls and then checks the session behind it: image bytes,
// computed results and signals. A new session holds no reading, so a test calls LoadBytes()
// itself, before or after building its page, depending on what it checks.
class EditorPagesTest : public QObject {
    Q_OBJECT

  private:
    // Tests may change bytes here before LoadBytes() to prepare a special reading.
    std::unique_ptr<RecorderImage> sample_;
    // Pages are built on this object and follow its later changes. They are locals of the test
    // functions, so they are gone before the next init() replaces the session.
    std::unique_ptr<SessionModel> session_;
    // Collects what the pages announce through their label callback, in order. A test clears it
    // when only the announcements of its next step count.
    QStringList labels_;

    // The panel is created without a parent and handed to the page. It is later found among the
    // page's descendants, so Qt deletes it together with the page. The callback captures this and
    // appends to labels_, so the fixture must outlive the page.
    std::unique_ptr<ModesPage> NewModesPage(bool serviceMode = true) {
        auto* access = new ServiceAccessPanel([] { return QString(); });
        return std::make_unique<ModesPage>(*session_, access, serviceMode,
                                           [this](const QString& label) { labels_ << label; });
    }
    // Must return void, because a failing QVERIFY expands to a plain return. That return leaves
    // only this helper: the calling test is marked failed but continues.
    static void Show(QWidget& page) {
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    // Returns a copy, so a state taken before an action can be compared with the image after it.
    std::vector<std::uint8_t> Bytes() const {
        return {session_->image().bytes.begin(), session_->image().bytes.end()};
    }

  private slots:
    // Qt Test calls this before each test function, so edits, loaded readings and labels do not
    // carry over to the next one.
    void init() {
        sample_ = NewSampleImage({1, false});
        // A default LocaleFormat instead of the system's keeps expected texts such as "25,0", with
        // their decimal comma, the same on every machine.
        session_ = std::make_unique<SessionModel>(LocaleFormat{});
        labels_.clear();
    }

    // Editing needs two things at once: an accepted reading and the selected operation. The test
    // adds them one by one, then takes the reading away.
    void modesPageEditsOnlyWithDataAndTheOperation() {
        auto page = NewModesPage();
        Show(*page);
        ModeEditorForm* form = page->form();
        QVERIFY(!form->editable());
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        QVERIFY(!form->editable()); // the operation is not selected yet
        // Created just before the call, so the count of 1 belongs to this selection alone.
        QSignalSpy selected(session_.get(), &SessionModel::programParametersSelectedChanged);
        // The page passes the selection on to the session, which is why both the session's signal
        // and its flag are checked.
        page->SetProgramParametersSelected(true);
        QCOMPARE(selected.size(), 1);
        QVERIFY(session_->programParametersSelected());
        QVERIFY(form->editable());
        // A reading with a refused data version keeps the page read-only.
        auto refused = NewSampleImage({1, false});
        refused->bytes[72] = 7;
        // The form was editable a moment ago, so it is the failed load that locks it, although
        // nobody deselected the operation.
        QVERIFY(!session_->LoadBytes(refused->all(), false).ok());
        QVERIFY(!form->editable());
        QVERIFY(!Find<QWidget>(page.get(), "bbRegCancel")->isEnabled());
    }

    // Tab indexes start at 0 and mode numbers at 1: index 1 edits mode 2, and index 3 is titled
    // "Режим №4".
    void modesPageShowsTheModeOfItsTab() {
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto page = NewModesPage();
        Show(*page);
        QCOMPARE(Text(*page, "eSumGruz"), QStringLiteral("25,0"));
        // value(0) yields an empty string if nothing was announced, so the comparison fails
        // cleanly where an index access would assert.
        QCOMPARE(labels_.value(0), QStringLiteral("TC1Change0"));
        auto* tabs = Find<QTabBar>(page.get(), "TabControl1");
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(3), QStringLiteral("Режим №4"));
        tabs->setCurrentIndex(1);
        QCOMPARE(Text(*page, "eSumGruz"), QStringLiteral("16,0"));
        QCOMPARE(labels_.last(), QStringLiteral("TC1Change1"));
        QCOMPARE(page->form()->editedMode(), 2);
        // "Отменить" discards what was typed.
        page->SetProgramParametersSelected(true);
        Find<QLineEdit>(page.get(), "eSumGruz")->setText(QStringLiteral("99,0"));
        Find<QPushButton>(page.get(), "bbRegCancel")->click();
        QCOMPARE(Text(*page, "eSumGruz"), QStringLiteral("16,0"));
        QCOMPARE(labels_.last(), QStringLiteral("TC1Change1"));
        // The labels are refreshed only while the page is visible.
        auto* timer = page->form()->findChild<QTimer*>();
        QVERIFY(timer->isActive());
        page->hide();
        QVERIFY(!timer->isActive());
    }

    // Tab index 2 means mode 3, so the same mode appears below as page(3) of the image and as row
    // 2 of the results.
    void modesApplyWritesItsPageAndTheSummary() {
        test::ScriptedPrompt prompt;
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto page = NewModesPage();
        Show(*page);
        page->SetProgramParametersSelected(true);
        Find<QTabBar>(page.get(), "TabControl1")->setCurrentIndex(2); // the grab
        QCOMPARE(session_->results().lvGruz[2][0], QStringLiteral("2").toStdString());
        // Both spies start after the load and the tab change, so they count only what the apply
        // emits.
        QSignalSpy images(session_.get(), &SessionModel::imageChanged);
        QSignalSpy results(session_.get(), &SessionModel::resultsChanged);
        // Channel 2 out of use: one winch left.
        Find<QCheckBox>(page.get(), "chbChannel2")->setChecked(false);
        Find<QLineEdit>(page.get(), "eGruz2")->setText(QStringLiteral("0,0"));
        Find<QSpinBox>(page.get(), "PrevStop")->setValue(77);
        // Drops the labels of showing the page and changing the tab, which lets the check below
        // demand "RegSet" and nothing else.
        labels_.clear();
        Find<QPushButton>(page.get(), "bbRegSet")->click();

        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Режим сконфигурирован!")});
        QCOMPARE(labels_, QStringList{QStringLiteral("RegSet")});
        QCOMPARE(images.size(), 1);
        // The first argument is the page that was written, 3 for mode 3.
        QCOMPARE(images[0][0].toInt(), 3);
        QCOMPARE(images[0][1].toInt(), 1);
        QCOMPARE(results.size(), 1);
        const ModeRecord written = DecodeModeRecord(session_->image().page(3));
        QCOMPARE(static_cast<int>(written.prelimStop), 77);
        // The array counts from 0, so element 1 is channel 2, the one unticked above.
        QCOMPARE(written.channelAlone[1], std::uint8_t{0});
        QCOMPARE(session_->results().lvGruz[2][0], std::string("1"));
        // The whole record is compared, so the session's results must have been refreshed from the
        // same bytes that were written.
        QVERIFY(session_->results().modes[2] == written);
    }

    // Modes 1 and 2 of the sample work channels 1 and 2 as one winch (flags A 0xA3): on
    // "Режим №4" neither channel may be made a winch of its own, the mode switch ticked or not,
    // and the rule sees the stored modes as an edit of the image left them.
    void aChannelPairedInAnotherStoredModeIsRefused() {
        constexpr std::size_t kFlagsA = 51;
        // Clears the pairing bit in both stored modes before the load: 0xA3 & ~0x20 = 0x83. Either
        // mode could otherwise cause a refusal on its own. The cast is needed because ~ works on
        // int.
        for (const int paired : {1, 2})
            sample_->page(ModePage(paired))[kFlagsA] &= static_cast<std::uint8_t>(~0x20);
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto page = NewModesPage();
        Show(*page);
        page->SetProgramParametersSelected(true);
        Find<QTabBar>(page.get(), "TabControl1")->setCurrentIndex(3);
        auto* channel1 = Find<QCheckBox>(page.get(), "chbChannel1");
        auto* modeSwitch = Find<QCheckBox>(page.get(), "chbFunSwitch");
        // A mouse click emits clicked(), which setChecked() does not. The point near the left edge
        // hits the box itself even when the widget is wider than its text.
        auto click = [](QCheckBox* box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        };
        click(channel1); // nothing pairs channel 1 yet
        QVERIFY(channel1->isChecked());
        // Unticks the box again, so that the next click is once more a request to tick it.
        click(channel1);
        QVERIFY(!channel1->isChecked());

        // As the image grid writes it: mode 2 pairs channels 1 and 2 again.
        QVERIFY(session_->ApplyEdit({ImageEdit{ModePage(2), kFlagsA, {0xA3}}}).ok());
        // Mode 1 still holds 0x83, so the pairing in mode 2 alone is enough for the refusal. The
        // page was neither reloaded nor switched to another tab in between.
        click(channel1);
        QVERIFY(!channel1->isChecked());
        // Repeats the attempt with the mode switch ticked, for both channels of the pair.
        modeSwitch->setChecked(true);
        click(Find<QCheckBox>(page.get(), "chbChannel2"));
        QVERIFY(!Find<QCheckBox>(page.get(), "chbChannel2")->isChecked());
        click(channel1);
        QVERIFY(!channel1->isChecked());
        // Channel 3 is no part of pair 1.
        click(Find<QCheckBox>(page.get(), "chbChannel3"));
        QVERIFY(Find<QCheckBox>(page.get(), "chbChannel3")->isChecked());
    }

    void refusedApplyLeavesTheImage() {
        test::ScriptedPrompt prompt;
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto page = NewModesPage();
        Show(*page);
        page->SetProgramParametersSelected(true);
        const std::vector<std::uint8_t> before = Bytes();
        QSignalSpy images(session_.get(), &SessionModel::imageChanged);
        // The page opens on mode 1, whose capacity in the sample is 25,0, so a winch of 30,0 is
        // too strong for the crane.
        Find<QLineEdit>(page.get(), "eGruz3")->setText(QStringLiteral("30,0"));
        Find<QPushButton>(page.get(), "bbRegSet")->click();
        QCOMPARE(prompt.messages,
                 QStringList{QStringLiteral(
                     "Грузоподъёмность лебёдки не может превышать грузоподъёмность крана!!!")});
        QCOMPARE(images.size(), 0);
        QVERIFY(Bytes() == before);
        // Focus goes to the field that caused the refusal. Asking the form instead of QApplication
        // makes this independent of which window is active.
        QCOMPARE(page->form()->focusWidget(), Find<QWidget>(page.get(), "eGruz3"));
    }

    void deviceChoiceTakesTheModeOutOfUseAtOnce() {
        test::ScriptedPrompt prompt; // the weight prompt is cancelled
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto page = NewModesPage();
        Show(*page);
        page->SetProgramParametersSelected(true);
        Find<QTabBar>(page.get(), "TabControl1")->setCurrentIndex(1);
        labels_.clear();
        // No apply follows: the choice itself clears the in-use flag in the image. Tab index 1 is
        // mode 2, hence page(2) and row 1 of the results.
        Choose(Find<QComboBox>(page.get(), "chbEquipment"), 4);
        QCOMPARE(labels_, QStringList{QStringLiteral("chbEquipmentChange")});
        QVERIFY(!DecodeModeRecord(session_->image().page(2)).flagsA.inUse);
        QCOMPARE(session_->results().lvGruz[1][1], std::string("Не используется"));
        // "Отменить" shows the stored record again; the flag stays cleared.
        Find<QPushButton>(page.get(), "bbRegCancel")->click();
        QCOMPARE(Text(*page, "eSumGruz"), QStringLiteral("16,0"));
        QCOMPARE(Find<QComboBox>(page.get(), "chbEquipment")->currentIndex(), 1);
        QVERIFY(!DecodeModeRecord(session_->image().page(2)).flagsA.inUse);
    }

    // isHidden() tells whether a widget was hidden itself, not whether it is on screen. This lets
    // the second page below be checked without ever being shown.
    void accessPanelOpensTheServiceGroups() {
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto page = NewModesPage(false);
        Show(*page);
        QVERIFY(Find<QWidget>(page.get(), "gbThresholds")->isHidden());
        QVERIFY(Find<QWidget>(page.get(), "gbModules")->isHidden());
        QVERIFY(!Find<QWidget>(page.get(), "ServiceAccessPanel")->isHidden());
        // The empty stored hash of this page's panel matches no code: nothing opens.
        Find<QLineEdit>(page.get(), "PassEdit")->setText(QStringLiteral("*cyfdwf*"));
        QTest::keyClick(Find<QLineEdit>(page.get(), "PassEdit"), Qt::Key_Return);
        QVERIFY(Find<QWidget>(page.get(), "gbThresholds")->isHidden());
        // A page opened in service mode shows them at once.
        auto service = NewModesPage(true);
        QVERIFY(Find<QWidget>(service.get(), "ServiceAccessPanel")->isHidden());
        QVERIFY(!Find<QWidget>(service.get(), "gbWinchThresholds")->isHidden());
    }

    // An input's byte on the options page is its number minus 1. Choice 6 starts on In2 and moves
    // to In4, so byte 3 becomes 6 and byte 1 falls to 0.
    void ioPageApplySelectsTheOperation() {
        test::ScriptedPrompt prompt;
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        IoPortsPage page(*session_);
        Show(page);
        QVERIFY(Find<QWidget>(&page, "bbIOSet")->isEnabled()); // no operation needed
        QCOMPARE(Find<QComboBox>(&page, "In2")->currentIndex(), 6);
        Choose(Find<QComboBox>(&page, "In4"), 6);
        Find<QPushButton>(&page, "bbIOSet")->click();
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Применено!")});
        QCOMPARE(static_cast<int>(session_->image().page(kOptionsPage)[3]), 6);
        QCOMPARE(static_cast<int>(session_->image().page(kOptionsPage)[1]), 0);
        // Nothing selected the operation beforehand, so the apply did.
        QVERIFY(session_->programParametersSelected());
    }

    void globalPageStoresThePortFieldsAndTheSwitches() {
        test::ScriptedPrompt prompt;
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        QVERIFY(session_->results().mechanismMonitoring);
        PortSettingsPage ports(*session_, [this](const QString& label) { labels_ << label; });
        // The callback copies the port page's controls into the form it is given, so this apply
        // also stores port fields. It refers to ports, which is declared first and therefore
        // destroyed last.
        GlobalSettingsPage global(
            *session_, [&ports](SettingsForm& form) { ports.form()->CopyControls(form); });
        Show(ports);
        // Typed but not applied on the port page itself; the value reaches byte 110 only through
        // the other page's apply.
        Find<QSpinBox>(&ports, "SecondFiltr")->setValue(99);
        Show(global);
        QSignalSpy results(session_.get(), &SessionModel::resultsChanged);
        Find<QCheckBox>(&global, "CheckMehanizm")->setChecked(false);
        Find<QPushButton>(&global, "bbGlobalSet")->click();
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Применено!")});
        QCOMPARE(results.size(), 1);
        QVERIFY(!session_->results().mechanismMonitoring);
        // The two monitoring switches are stored separately: clearing one must leave the other
        // set.
        QVERIFY(session_->results().winchMonitoring);
        QCOMPARE(static_cast<int>(session_->image().page(kOptionsPage)[110]), 99);
        QVERIFY(session_->programParametersSelected());
    }

    // The apply also writes port fields, so the hidden port form must already hold the values of
    // this reading. Otherwise leftover control values would overwrite 5, 20 and 80.
    void globalApplyKeepsThePortFieldsOfAReadingTheirTabNeverShowed() {
        test::ScriptedPrompt prompt;
        sample_->page(kOptionsPage)[72] = 5;
        sample_->page(kOptionsPage)[109] = 20;
        sample_->page(kOptionsPage)[110] = 80;
        PortSettingsPage ports(*session_, [](const QString&) {});
        GlobalSettingsPage global(
            *session_, [&ports](SettingsForm& form) { ports.form()->CopyControls(form); });
        // Loaded after both pages were built, so the port form has to pick the values up without
        // being shown.
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        Show(global); // "Дополнительные настройки" never opened
        Find<QPushButton>(&global, "bbGlobalSet")->click();
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Применено!")});
        const ConstBytes options = session_->image().page(kOptionsPage);
        QCOMPARE(static_cast<int>(options[72]), 5);
        QCOMPARE(static_cast<int>(options[109]), 20);
        QCOMPARE(static_cast<int>(options[110]), 80);
    }

    void portPageNeedsTheOperation() {
        test::ScriptedPrompt prompt;
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        PortSettingsPage page(*session_, [this](const QString& label) { labels_ << label; });
        Show(page);
        QVERIFY(!Find<QWidget>(&page, "bbPortSet")->isEnabled());
        QVERIFY(!Find<QWidget>(&page, "FirstFiltr")->isEnabled());
        page.SetProgramParametersSelected(true);
        QVERIFY(Find<QWidget>(&page, "bbPortSet")->isEnabled());
        // Any value other than 16 would do: it makes the effect of the defaults button visible.
        Find<QSpinBox>(&page, "FirstFiltr")->setValue(3);
        Find<QPushButton>(&page, "bbFilterDef")->click();
        // The full list is compared, so showing this page and selecting the operation must
        // announce nothing.
        QCOMPARE(labels_, QStringList{QStringLiteral("FilterDef")});
        QCOMPARE(Find<QSpinBox>(&page, "FirstFiltr")->value(), 16);
        Find<QSpinBox>(&page, "LINAddr")->setValue(42);
        Find<QPushButton>(&page, "bbPortSet")->click();
        // The padding spaces are part of the message and of the comparison.
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("           Принято!        ")});
        QCOMPARE(static_cast<int>(session_->image().page(kOptionsPage)[117]), 42);
        QCOMPARE(static_cast<int>(session_->image().page(kOptionsPage)[109]), 16);
    }

    // Both pages are already on show when the second reading arrives, and must refresh without a
    // tab change or a new show.
    void visiblePagesFollowANewReading() {
        QVERIFY(session_->LoadBytes(sample_->all(), false).ok());
        auto modes = NewModesPage();
        IoPortsPage io(*session_);
        Show(*modes);
        Show(io);
        auto other = NewSampleImage({1, false});
        // The float at offset 2 of mode 1's page is the capacity shown in eSumGruz, so 25,0
        // becomes 40,0. Options byte 1 likewise moves In2 from 6 to 5.
        WriteF32(other->page(1), 2, 40.0f);
        other->page(kOptionsPage)[1] = 5;
        QVERIFY(session_->LoadBytes(other->all(), false).ok());
        QCOMPARE(Text(*modes, "eSumGruz"), QStringLiteral("40,0"));
        QCOMPARE(Find<QComboBox>(&io, "In2")->currentIndex(), 5);
    }
};

// Supplies main() with the QApplication that widgets need and runs the private slots as tests. The
// .moc include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(EditorPagesTest)
#include "editor_pages_test.moc"
