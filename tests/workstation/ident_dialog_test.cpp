// The identification dialog and the application-wide keys that act on it.

#include "workstation/dialogs/operator_dialog.h"
#include "workstation/hidden_sequence.h"
#include "workstation/shortcut_filter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace kovl;

namespace {

// A configured service code other than the default, so a test sees where the code comes from.
const QString kServiceCode = QStringLiteral("*svc-42*");

struct Shortcuts {
    OperatorDialog* dialog = nullptr;
    QString adjuster;
    int installerShown = 0;
    int sequences = 0;
    std::unique_ptr<ShortcutFilter> filter;

    Shortcuts() {
        filter = std::make_unique<ShortcutFilter>(
            [this] { return dialog; }, [this] { ++installerShown; }, [this] { return adjuster; },
            [] { return QStringLiteral("Мастер"); }, [] { return kServiceCode; },
            HiddenSequenceRecorder(QString::fromLatin1(kDefaultHiddenSequence)),
            [this] { ++sequences; });
        // Installed on the application, the filter sees an event before its receiver does, and
        // sees it again for each parent an ignored key press is passed on to.
        qApp->installEventFilter(filter.get());
    }
};

QPushButton* Ok(OperatorDialog& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("bOK"));
}

} // namespace

class IdentDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void preparedWithEmptyOperatorKeepsOkDisabled() {
        OperatorDialog dialog;
        dialog.Prepare(QStringLiteral("12"), QStringLiteral("   "));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Идентификация"));
        QCOMPARE(dialog.ePassword->text(), QStringLiteral("*12*"));
        QCOMPARE(dialog.ePassword->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.eOperator->text(), QString());
        QVERIFY(!Ok(dialog)->isEnabled());
    }

    void okEnablesWhenBothAreFilledAndStoresThem() {
        OperatorDialog dialog;
        dialog.Prepare(QStringLiteral("4711"), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.eOperator, QStringLiteral("Petrov"));
        QVERIFY(Ok(dialog)->isEnabled());
        dialog.ePassword->clear();
        QVERIFY(!Ok(dialog)->isEnabled());
        QTest::keyClicks(dialog.ePassword, QStringLiteral("abc"));
        QVERIFY(Ok(dialog)->isEnabled());
        QTest::mouseClick(Ok(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.accessCode(), QStringLiteral("abc"));
        QCOMPARE(dialog.operatorName(), QStringLiteral("Petrov"));
        QVERIFY(!dialog.serviceAccess());
    }

    void adjusterNameIsTrimmedAndCodeCutToEight() {
        OperatorDialog dialog;
        dialog.Prepare(QStringLiteral("1234567890"), QStringLiteral("  Иванов И.И. "));
        QCOMPARE(dialog.eOperator->text(), QStringLiteral("Иванов И.И."));
        QCOMPARE(dialog.ePassword->text(), QStringLiteral("*1234567"));
        QVERIFY(Ok(dialog)->isEnabled());
    }

    void ctrlAltSpaceFillsDefaultOperatorAndConfirms() {
        Shortcuts keys;
        OperatorDialog dialog;
        keys.dialog = &dialog;
        dialog.Prepare(QStringLiteral("77"), QString());
        dialog.ePassword->clear();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.eOperator, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.operatorName(), QStringLiteral("Мастер"));
        // The service code goes to the recorder with the written pages: it is what the field
        // received, shown masked.
        QCOMPARE(dialog.accessCode(), kServiceCode);
        QCOMPARE(dialog.ePassword->text(), kServiceCode);
        QCOMPARE(dialog.ePassword->echoMode(), QLineEdit::Password);
        QVERIFY(dialog.ePassword->displayText() != kServiceCode);
        QVERIFY(dialog.serviceAccess());
        QCOMPARE(dialog.eOperator->text(), QStringLiteral("Мастер")); // no space typed in
    }

    void ctrlAltSpacePrefersTheAdjuster() {
        Shortcuts keys;
        keys.adjuster = QStringLiteral(" Сидоров ");
        OperatorDialog dialog;
        keys.dialog = &dialog;
        dialog.Prepare(QStringLiteral("5"), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.ePassword, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.operatorName(), QStringLiteral("Сидоров"));
        // Replaces the recorder's own code the dialog was prepared with.
        QCOMPARE(dialog.accessCode(), kServiceCode);
    }

    void ctrlAltSpaceWithoutTheDialogDoesNothing() {
        Shortcuts keys;
        OperatorDialog dialog;
        keys.dialog = &dialog;
        dialog.Prepare(QStringLiteral("9"), QString());
        QWidget other;
        auto* edit = new QLineEdit(&other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.eOperator->text(), QString());
        QCOMPARE(dialog.operatorName(), QString());
        QVERIFY(!dialog.serviceAccess());
    }

    void ctrlAltNShowsTheInstaller() {
        Shortcuts keys;
        QWidget window;
        auto* edit = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(keys.installerShown, 1);
        // Without Alt the count must stay at 1. The field is empty at the end, so neither press
        // typed a letter.
        QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(keys.installerShown, 1);
        QCOMPARE(edit->text(), QString());
    }

    // Letters are ignored by a button and travel up to its parents; each press still
    // counts once, or the record would not match.
    void hiddenSequenceCountsEachPressOnce() {
        Shortcuts keys;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The extra level gives an ignored letter three receivers in turn: the button, the inner
        // widget and the window. Counted at each of them, the second key compared would be another
        // Z instead of K.
        auto* inner = new QWidget(&window);
        layout->addWidget(inner);
        auto* button = new QPushButton(QStringLiteral("x"), inner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto typeSequence = [button] {
            // Qt's key codes for A to Z equal the ASCII codes of the capital letters, so a
            // character converts directly.
            for (const char c : QByteArray("ZKOVL"))
                QTest::keyClick(button, Qt::Key(c));
            // With ShiftModifier, QTest sends a press of the Shift key before the S. That supplies
            // the Shift of the sequence: 5 + 2 + 12 = 19 presses.
            QTest::keyClick(button, Qt::Key_S, Qt::ShiftModifier);
            for (const char c : QByteArray("ERVICEMASTER"))
                QTest::keyClick(button, Qt::Key(c));
        };
        typeSequence();
        QCOMPARE(keys.sequences, 1);
        // Two stray Zs come before the sequence's own. Each one has to restart the recording; if
        // the second merely ended it as a mismatch for K, or was kept as a key, the count could go
        // wrong.
        QTest::keyClick(button, Qt::Key_Z);
        QTest::keyClick(button, Qt::Key_Z);
        typeSequence();
        QCOMPARE(keys.sequences, 2);
    }
};

QTEST_MAIN(IdentDialogTest)
#include "ident_dialog_test.moc"
