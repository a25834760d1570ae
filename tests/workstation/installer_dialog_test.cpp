// The installer identification dialog and the installation date rule.

#include "config/installation_date.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "workstation/dialogs/installer_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kovl;

namespace {

// The name is looked up through the whole child tree of the dialog. findChild gives null for an
// unknown name and the callers use the result at once, so a button renamed in the dialog must be
// renamed here too.
QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

class InstallerDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void fieldsCarryTheirLabelsAndLimits() {
        InstallerDialog dialog;
        struct Field {
            const char* name;
            const char* label;
            int maxLength;
        };
        const Field fields[] = {
            {"eFIO_Naladchika", "Ф.И.О.", 32},
            {"eMestoRaboty", "Место работы", 32},
            {"eNomer_Ydostovereniya", "№ удостоверения, дата и место выдачи", 45},
            {"eSrokDeistviya", "Срок действия удостоверения", 28}};
        const auto labels = dialog.findChildren<QLabel*>();
        for (const Field& field : fields) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field.name));
            QVERIFY2(edit, field.name);
            QCOMPARE(edit->maxLength(), field.maxLength);
            const auto label = std::find_if(labels.begin(), labels.end(),
                                            [edit](QLabel* l) { return l->buddy() == edit; });
            QVERIFY2(label != labels.end(), field.name);
            QCOMPARE((*label)->text(), QString::fromUtf8(field.label));
        }
        QVERIFY(Button(dialog, "bDelYstanovka")->isHidden());
        dialog.SetEraseVisible(true);
        QVERIFY(!Button(dialog, "bDelYstanovka")->isHidden());
    }

    void firstOpenIgnoresEscapeUntilAButtonIsUsed() {
        test::ScriptedPrompt prompt;
        InstallerDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.eFIO_Naladchika, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(Button(dialog, "sBitBtn2"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The permission lasts: the next opening closes with Escape.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.eFIO_Naladchika, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(prompt.messages.isEmpty());
    }

    void oneEmptyFieldKeepsTheDialogOpen() {
        test::ScriptedPrompt prompt;
        InstallerDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.SetTexts(
            {QStringLiteral("Иванов"), QStringLiteral("СМУ-2"), QString(), QStringLiteral("2030")});
        QTest::mouseClick(Button(dialog, "sBitBtn1"), Qt::LeftButton);
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Необходимо заполнить все поля!")});
        QVERIFY(dialog.isVisible());
        QTest::keyClick(dialog.eFIO_Naladchika, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());

        QTest::keyClicks(dialog.eNomer_Ydostovereniya, QStringLiteral("No 5"));
        QTest::mouseClick(Button(dialog, "sBitBtn1"), Qt::LeftButton);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Texts()[2], QStringLiteral("No 5"));
    }

    void spacesCountAsFilled() {
        test::ScriptedPrompt prompt;
        InstallerDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.SetTexts(
            {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});
        QTest::mouseClick(Button(dialog, "sBitBtn1"), Qt::LeftButton);
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void clearingEmptiesTheTextsAndTheDate() {
        test::ScriptedPrompt prompt;
        InstallerDialog dialog;
        dialog.SetEraseVisible(true);
        dialog.SetTexts(
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        QSignalSpy cleared(&dialog, &InstallerDialog::installationDateCleared);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(Button(dialog, "bDelYstanovka"), Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        for (const QString& text : dialog.Texts())
            QVERIFY(text.isEmpty());
    }

    // QtTest feeds these rows to installationDate by the matching name. 0 and -5 both lie below
    // 40000, so a bare "earlier than" comparison would accept them; the rows demand a positive
    // first number as well. 40000 against 40000 shows that the comparison is strict.
    void installationDate_data() {
        QTest::addColumn<int>("otk");
        QTest::addColumn<int>("installation");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("equal refused") << 40000 << 40000 << false;
        QTest::newRow("no OTK date refused") << 0 << 40000 << false;
        QTest::newRow("negative OTK refused") << -5 << 40000 << false;
        QTest::newRow("OTK earlier accepted") << 39999 << 40000 << true;
        QTest::newRow("OTK later refused") << 40001 << 40000 << false;
    }

    void installationDate() {
        QFETCH(int, otk);
        QFETCH(int, installation);
        QFETCH(bool, acceptable);
        QCOMPARE(InstallationDateAcceptable(otk, installation), acceptable);
    }
};

// Supplies main() with the application object widgets need. The .moc include below it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(InstallerDialogTest)
#include "installer_dialog_test.moc"
