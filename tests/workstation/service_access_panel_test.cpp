// The access-code panel of the mode page.

#include "tests/qtui/support/scripted_prompt.h"
#include "workstation/pages/service_access_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kovl;

// Drives the panel as an operator would, by typing into the field and pressing the button or a
// key, and watches three results: the accessGranted signal, the panel's visibility and the text
// left in the field. The prompt records messages, so silence can be checked too.
class ServiceAccessPanelTest : public QObject {
    Q_OBJECT
  private:
    // The order of the members matters. The prompt comes first and is destroyed last, so it
    // outlives the page and the panel; the panel belongs to the page and is deleted with it, which
    // is why plain pointers are enough.
    struct Fixture {
        test::ScriptedPrompt prompt;
        QWidget page;
        ServiceAccessPanel* panel = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* enter = nullptr;

        // The code is handed over as a function and not as a text. The field and the button are
        // searched for after the panel exists, by the object names it gives them; a renamed child
        // leaves a null pointer, which the first test checks.
        Fixture() {
            panel = new ServiceAccessPanel([] { return QStringLiteral("*cyfdwf*"); }, &page);
            edit = page.findChild<QLineEdit*>(QStringLiteral("PassEdit"));
            enter = page.findChild<QPushButton*>(QStringLiteral("bEnter"));
            page.show();
        }
    };

  private slots:
    void fieldHidesTheCodeAndHasItsLabel() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.panel->objectName(), QStringLiteral("ServiceAccessPanel"));
        QVERIFY(f.edit && f.enter);
        QCOMPARE(f.edit->echoMode(), QLineEdit::Password);
        QCOMPARE(f.enter->text(), QStringLiteral("Ввод"));
        const auto labels = f.panel->findChildren<QLabel*>();
        // Exactly one label is required before front() is used, which would be invalid on an empty
        // list.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front()->text(), QStringLiteral("Введите код доступа:"));
        QCOMPARE(labels.front()->buddy(), f.edit);
    }

    // "Does nothing": the typed text stays for the operator to correct, still masked.
    void wrongCodeChangesNothingAndSaysNothing() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QSignalSpy granted(f.panel, &ServiceAccessPanel::accessGranted);
        QTest::keyClicks(f.edit, QStringLiteral("*cyfdwf"));
        QTest::mouseClick(f.enter, Qt::LeftButton);
        QVERIFY(f.panel->isVisible());
        QCOMPARE(granted.count(), 0);
        QVERIFY(f.prompt.messages.isEmpty());
        QCOMPARE(f.edit->text(), QStringLiteral("*cyfdwf"));
        QCOMPARE(f.edit->echoMode(), QLineEdit::Password);
        // Completing the code in place opens the panel.
        QTest::keyClicks(f.edit, QStringLiteral("*"));
        QTest::mouseClick(f.enter, Qt::LeftButton);
        QCOMPARE(granted.count(), 1);
    }

    void rightCodeHidesThePanel() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QSignalSpy granted(f.panel, &ServiceAccessPanel::accessGranted);
        QTest::keyClicks(f.edit, QStringLiteral("*cyfdwf*"));
        QTest::mouseClick(f.enter, Qt::LeftButton);
        QCOMPARE(granted.count(), 1);
        QVERIFY(!f.panel->isVisible());
        // Success empties the field, unlike a wrong code, so the entry is gone if the panel is
        // shown again.
        QCOMPARE(f.edit->text(), QString());
        QVERIFY(f.prompt.messages.isEmpty());
    }

    void enterInTheFieldPressesTheButton() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QSignalSpy granted(f.panel, &ServiceAccessPanel::accessGranted);
        QTest::keyClicks(f.edit, QStringLiteral("wrong"));
        QTest::keyClick(f.edit, Qt::Key_Return);
        QCOMPARE(granted.count(), 0);
        QCOMPARE(f.edit->text(), QStringLiteral("wrong"));
        // A refused entry stays in the field, so without clearing it the next keys would be
        // appended to "wrong" and refused as well.
        f.edit->clear();
        QTest::keyClicks(f.edit, QStringLiteral("*cyfdwf*"));
        QTest::keyClick(f.edit, Qt::Key_Return);
        QCOMPARE(granted.count(), 1);
        QVERIFY(!f.panel->isVisible());
    }

    void configuredCodeReplacesTheDefault() {
        test::ScriptedPrompt prompt;
        // The function below captures this string by reference, so it must be declared before the
        // panel and outlive it.
        const QString configured = QStringLiteral("novyi-7");
        ServiceAccessPanel panel([&configured] { return configured; });
        panel.show();
        QSignalSpy granted(&panel, &ServiceAccessPanel::accessGranted);
        auto* edit = panel.findChild<QLineEdit*>(QStringLiteral("PassEdit"));
        QTest::keyClicks(edit, QStringLiteral("*cyfdwf*"));
        // Key_Enter is the key of the numeric keypad; the test above uses Key_Return, so both are
        // covered between the two.
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(granted.count(), 0);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("novyi-7"));
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(granted.count(), 1);
    }
};

QTEST_MAIN(ServiceAccessPanelTest)
#include "service_access_panel_test.moc"
