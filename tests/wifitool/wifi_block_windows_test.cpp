// The windows that work on blocks as a keyboard and a screen reader meet them: every sheet of
// the parameter editor, load tuning and service mode, found by object name, with a name for
// every field, Tab in layout order, the keyboard's way to every action, and a minimum size that
// fits a 1366x768 screen with no text cut. With KOVL_WIFI_PICTURES set to a folder, each window
// is also saved there as a picture (taken under Xvfb for the documentation and review).

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "tests/wifitool/support/device_images.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/pictures.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "wifitool/load_tuning_window.h"
#include "wifitool/parameter_editor.h"
#include "wifitool/service_mode_window.h"

using namespace kovl;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Picture;
using kovl::test::WifiFixture;

namespace {

// isVisibleTo asks whether the widget would show if `window` did, so the answer does not depend on
// the window itself being on screen.
bool Shown(QWidget* widget, QWidget* window) {
    return widget->isVisibleTo(window) && widget->isEnabled();
}

// Tests the TabFocus bit, which StrongFocus and WheelFocus contain as well; a widget with
// ClickFocus or NoFocus is no Tab stop.
bool TakesTab(QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The widgets Tab should visit, in the order the layouts show them: into scroll areas, the
// current page of stacks and tab widgets, and group boxes.
void Expected(QWidget* widget, QWidget* window, QList<QWidget*>& out);

// Walks the items depth first and calls Expected for widgets, which comes back here for their own
// layouts. Spacers have neither widget nor layout and fall through. In a grid, itemAt follows the
// order in which items were added, so that is the order Tab is held to.
void ExpectedIn(QLayout* layout, QWidget* window, QList<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* child = item->widget())
            Expected(child, window, out);
        else if (QLayout* inner = item->layout())
            ExpectedIn(inner, window, out);
    }
}

void Expected(QWidget* widget, QWidget* window, QList<QWidget*>& out) {
    // A hidden widget ends the walk for everything inside it too.
    if (!widget->isVisibleTo(window))
        return;
    // The area itself is not listed, only what it holds. Tables and plain text edits derive from
    // QAbstractScrollArea and not from QScrollArea, so they pass this test and count as fields
    // further down.
    if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget())
            Expected(scroll->widget(), window, out);
        return;
    }
    // Only the current page can take the focus; the other pages of the stack are hidden.
    if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
        if (stack->currentWidget())
            Expected(stack->currentWidget(), window, out);
        return;
    }
    // The tab bar is a single stop that comes before the fields of the current page. A QTabWidget
    // is not itself a QStackedWidget, so it needs its own case.
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        out << tabs->tabBar();
        if (tabs->currentWidget())
            Expected(tabs->currentWidget(), window, out);
        return;
    }
    // A checkable group box accepts Tab, yet it is left out as a stop; its children are still
    // collected through its layout below.
    if (TakesTab(widget) && widget->isEnabled() && !qobject_cast<QGroupBox*>(widget))
        out << widget;
    if (widget->layout())
        ExpectedIn(widget->layout(), window, out);
}

// Tab from the first of `expected`, as far as it goes.
QList<QWidget*> Visited(const QList<QWidget*>& expected, QWidget* window) {
    // Follows Qt's focus chain instead of sending Tab keys. The result is meant to be compared
    // with `expected`: a stop in the wrong place, an absent one or an extra one makes the two
    // lists differ.
    QList<QWidget*> visited;
    if (expected.isEmpty())
        return visited;
    QWidget* current = expected.first();
    visited << current;
    // Stops once as many widgets are found as expected; the step limit ends a chain that never
    // gets back to its start. With A, B, C expected and a chain A, X, B, C, the walk returns A, X,
    // B, and the comparison shows X.
    for (int step = 0; step < 2000 && visited.size() < expected.size(); ++step) {
        current = current->nextInFocusChain();
        // The focus chain is a ring, so meeting the first widget again means all of it has been
        // seen.
        if (current == expected.first())
            break;
        // Widgets outside `expected` are added as well if Tab would stop there. Group boxes,
        // scroll areas, tab widgets and the line edit inside a spin box are passed over, because
        // Expected does not list them either.
        if (expected.contains(current) && Shown(current, window) && !visited.contains(current))
            visited << current;
        else if (TakesTab(current) && Shown(current, window) && window->isAncestorOf(current) &&
                 !qobject_cast<QGroupBox*>(current) && !visited.contains(current) &&
                 !qobject_cast<QScrollArea*>(current) && !qobject_cast<QTabWidget*>(current) &&
                 current->objectName() != QStringLiteral("qt_spinbox_lineedit"))
            visited << current; // one Tab should not visit
    }
    return visited;
}

// Turns a list of widgets into one line of text, so that a failed comparison prints the Tab order.
// A widget without an object name appears under its class name.
QString Names(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* widget : widgets)
        names << (widget->objectName().isEmpty()
                      ? QString::fromLatin1(widget->metaObject()->className())
                      : widget->objectName());
    return names.join(u' ');
}

// Fields without a name a screen reader could say.
QStringList Unnamed(QWidget* window) {
    // Goes through all descendants and returns the object names of the offenders, so an empty list
    // is a pass.
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        // accessibleName holds only what was set on the widget itself, so a field that merely has
        // a label beside it is still reported.
        const bool field = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QAbstractSpinBox*>(widget) ||
                           qobject_cast<QPlainTextEdit*>(widget) ||
                           qobject_cast<QTableWidget*>(widget) || qobject_cast<QTabBar*>(widget);
        // The line edits inside spin boxes and editable combo boxes are parts of a field; the name
        // is asked of the outer widget.
        if (field && widget->objectName() != QStringLiteral("qt_spinbox_lineedit") &&
            !qobject_cast<QComboBox*>(widget->parentWidget()) &&
            widget->accessibleName().trimmed().isEmpty())
            unnamed << widget->objectName();
        // For buttons, check boxes included, the visible text is enough; an accessible name is
        // needed only where there is none.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            if (button->text().trimmed().isEmpty() && button->accessibleName().isEmpty() &&
                widget->objectName() != QStringLiteral("qt_scrollarea_viewport"))
                unnamed << widget->objectName();
    }
    return unnamed;
}

// Texts a widget shows narrower than they need.
QStringList Cut(QWidget* window) {
    // Covers labels and buttons, comparing their real size with the smallest one their style and
    // font ask for. The texts themselves are returned, so a failure names what was cut.
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        QString text;
        // A label with word wrap may be narrower than its text, so it is left out: its text stays
        // empty and the check below skips it.
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        if (text.isEmpty())
            continue;
        if (widget->width() < widget->minimumSizeHint().width() ||
            widget->height() < widget->minimumSizeHint().height())
            cut << text;
    }
    return cut;
}

} // namespace

// Each test connects a fresh main window to its own peer, and only the image is shared. Apart from
// the pictures, the tests depend on object names, so renaming a widget in the windows means
// changing it here.
class WifiBlockWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { image_ = test::DeviceTestImage(); }

    // A row names the button that opens a sheet, the sheet expected, the tab to turn to and
    // whether the window starts in factory mode. Sheets with several tabs have one row for each
    // tab tested.
    void everySheetOfTheEditor_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("factory");
        QTest::newRow("identification") << "identificationButton"
                                        << "identificationSheet" << 0 << false;
        QTest::newRow("modes") << "modesButton"
                               << "modesSheet" << 0 << false;
        QTest::newRow("normalisations") << "normalisationButton"
                                        << "normalisationSheet" << 0 << false;
        QTest::newRow("settings") << "normalisationButton"
                                  << "normalisationSheet" << 1 << false;
        QTest::newRow("clock") << "clockButton"
                               << "clockSheet" << 0 << false;
        QTest::newRow("global settings") << "optionsButton"
                                         << "optionsSheet" << 0 << false;
        QTest::newRow("factory global settings") << "optionsButton"
                                                 << "optionsSheet" << 0 << true;
        QTest::newRow("factory io ports") << "optionsButton"
                                          << "optionsSheet" << 1 << true;
        QTest::newRow("factory limiter information") << "informationButton"
                                                     << "informationSheet" << 0 << true;
    }
    void everySheetOfTheEditor() {
        QFETCH(QString, button);
        QFETCH(QString, sheet);
        QFETCH(int, tab);
        QFETCH(bool, factory);
        // Declared before the fixture, so that it is destroyed after it and the window still has
        // its peer while it closes.
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make(factory);
        QVERIFY(fixture.Connect(peer.port()));
        Find<QPushButton>(&main, "editorButton")->click();
        ParameterEditor& editor = main.editor();
        // Nine tenths of a 1366x768 screen, unless pictures show it as it opens on this one.
        if (qEnvironmentVariableIsEmpty("KOVL_WIFI_PICTURES"))
            editor.resize(1230, 690);
        // The temporary from toLatin1() lives until the end of this statement, which is long
        // enough for the lookup.
        Find<QPushButton>(&editor, button.toLatin1().constData())->click();
        QVERIFY(editor.currentSheet() != nullptr);
        QCOMPARE(editor.currentSheet()->objectName(), sheet);
        if (tab > 0) {
            // Only rows for the options and normalisation sheets have a tab above 0, so these two
            // names are enough; a new row for another sheet with tabs needs its own case.
            const char* tabs =
                sheet == QStringLiteral("optionsSheet") ? "optionsTabs" : "normalisationTabs";
            Find<QTabWidget>(&editor, tabs)->setCurrentIndex(tab);
        }
        // Message boxes go to the scripted prompt, so an empty list means that connecting and
        // opening the sheet reported nothing.
        QVERIFY(fixture.prompt.messages.isEmpty());
        QTest::qWait(20); // the layouts of the page just shown
        // The minimum is checked and not the size, because the size may just have been set by the
        // test itself.
        QVERIFY(editor.minimumSizeHint().width() <= 1366);
        QVERIFY(editor.minimumSizeHint().height() <= 740);
        QCOMPARE(Unnamed(&editor).join(u' '), QString());
        QCOMPARE(Cut(&editor).join(u'|'), QString());

        QList<QWidget*> expected;
        Expected(&editor, &editor, expected);
        // An almost empty list would match an almost empty Tab order, so a sheet that was not
        // really shown has to fail here.
        QVERIFY(expected.size() > 8);
        QCOMPARE(Names(Visited(expected, &editor)), Names(expected));
        // The row's name becomes part of the picture's name: "factory io ports" gives
        // "editor-factory-io-ports".
        Picture(&editor, QStringLiteral("editor-") +
                             QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void theNormalisationPanelOpensFromTheKeyboard() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        Find<QPushButton>(&main, "editorButton")->click();
        ParameterEditor& editor = main.editor();
        if (qEnvironmentVariableIsEmpty("KOVL_WIFI_PICTURES"))
            editor.resize(1230, 690);
        Find<QPushButton>(&editor, "normalisationButton")->click();
        auto* list = Find<QTableWidget>(&editor, "lvNormir");
        list->setFocus();
        // Rows count from 0 and the title from 1, with four sensors to a mode: 7 = 1 * 4 + 3 gives
        // mode 2, sensor 4. The cell is chosen before the key is sent because Return acts on the
        // current one.
        list->setCurrentCell(7, 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Find<QGroupBox>(&editor, "normirPanel")->title(),
                 QStringLiteral("Режим №2, Датчик №4"));
        // Opening the panel must also move the focus into its first field, or a keyboard user
        // would stay in the table. The cast is there because QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(editor.focusWidget(), static_cast<QWidget*>(Find<QLineEdit>(&editor, "Q0")));
        QTest::qWait(20);
        QCOMPARE(Cut(&editor), QStringList());
        Picture(&editor, QStringLiteral("editor-normalisation-panel"));
        // Escape is the window's; "Отмена" is reached by Tab and Space.
        auto* cancel = Find<QPushButton>(&editor, "bNormirCancel");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Space);
        QVERIFY(!Find<QGroupBox>(&editor, "normirPanel")->isVisible());
    }

    // In a dialog, Enter in a field presses an auto-default button, and push buttons there are
    // auto-default unless told otherwise. A sheet's button pressed that way would read the page
    // again and overwrite what was typed, so the test watches the request count, the text and the
    // flag of each button.
    void enterInAFieldReadsNothingAgain() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        Find<QPushButton>(&main, "editorButton")->click();
        ParameterEditor& editor = main.editor();
        Find<QPushButton>(&editor, "identificationButton")->click();
        auto* owner = Find<QLineEdit>(&editor, "eOwner");
        owner->setText(QStringLiteral("Новый владелец"));
        const std::size_t requests = peer.requests().size();
        // Return and the keypad's Enter are different keys in Qt, so both are tried.
        QTest::keyClick(owner, Qt::Key_Return);
        QTest::keyClick(owner, Qt::Key_Enter);
        QCOMPARE(peer.requests().size(), requests);
        QCOMPARE(owner->text(), QStringLiteral("Новый владелец"));
        QVERIFY(editor.isVisible());
        for (QPushButton* button : editor.findChildren<QPushButton*>())
            QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }

    void loadTuningCompactAndWithAWinch() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        Find<QPushButton>(&main, "tuningButton")->click();
        LoadTuningWindow& tuning = main.tuning();
        QVERIFY(tuning.LoadMode());
        QVERIFY(!tuning.expanded());
        // Kept as a copy, because the window grows when a winch is chosen and the height is
        // compared with this one.
        const QSize compact = tuning.size();
        QCOMPARE(Cut(&tuning), QStringList());
        Picture(&tuning, QStringLiteral("tuning-compact"));
        tuning.ChooseWinch(0);
        QVERIFY(tuning.expanded());
        QVERIFY(tuning.height() > compact.height());
        // The actual size is checked here, since the test does not resize this window as it does
        // the editor.
        QVERIFY(tuning.width() <= 1366 && tuning.height() <= 740);
        QCOMPARE(Unnamed(&tuning), QStringList());
        QCOMPARE(Cut(&tuning), QStringList());
        // Collected only after the winch is chosen: the fields that appear with it belong to the
        // Tab order, and hidden ones would not have been listed.
        QList<QWidget*> expected;
        Expected(&tuning, &tuning, expected);
        QCOMPARE(Names(Visited(expected, &tuning)), Names(expected));
        Picture(&tuning, QStringLiteral("tuning-winch"));
        tuning.close();
    }

    void serviceModeWindow() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        ServiceModeTimings timings;
        // One hour between ticks, so the timer does not fire during the test and the only tick is
        // the one asked for below.
        timings.tick = Milliseconds{3600 * 1000};
        timings.afterEntry = Milliseconds{10};
        // The timings have to be set before the button is clicked, since the click starts service
        // mode with them.
        main.serviceMode().SetTimings(timings);
        Find<QPushButton>(&main, "serviceModeButton")->click();
        ServiceModeWindow& service = main.serviceMode();
        // Entry takes some time, so this keeps the event loop running until the window appears or
        // the wait runs out.
        QTRY_VERIFY(service.isVisible());
        const int ticks = service.ticks();
        service.Tick();
        // The count is not expected to rise before Tick() returns, so it is awaited. The checks
        // that follow then see the window after an exchange with the peer.
        QTRY_VERIFY(service.ticks() > ticks);
        QVERIFY(service.width() <= 1366 && service.height() <= 740);
        QCOMPARE(Unnamed(&service), QStringList());
        QCOMPARE(Cut(&service), QStringList());
        // The two captions differ in spacing: there are two blanks before "0%" and one before
        // "100%". They are compared exactly, so tidying one in the window breaks this test.
        QCOMPARE(Find<QPushButton>(&service, "bNol")->text(), QStringLiteral("Нормировка  \"0%\""));
        QCOMPARE(Find<QPushButton>(&service, "bNominal")->text(),
                 QStringLiteral("Нормировка \"100%\""));
        QList<QWidget*> expected;
        Expected(&service, &service, expected);
        QCOMPARE(Names(Visited(expected, &service)), Names(expected));
        Picture(&service, QStringLiteral("service-mode"));
        service.close();
    }

    void theMainWindowWithItsButtonsEnabled() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& main = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        // An authorised connection is what should enable these three; Connect() returning true has
        // just confirmed that.
        for (const char* name : {"editorButton", "serviceModeButton", "tuningButton"})
            QVERIFY(Find<QPushButton>(&main, name)->isEnabled());
        Picture(&main, QStringLiteral("main-window"));
    }

  private:
    std::unique_ptr<RecorderImage> image_;
};

// The widget tests need the full application object, which this macro creates when the program is
// built with Qt Widgets.
QTEST_MAIN(WifiBlockWindowsTest)
#include "wifi_block_windows_test.moc"
