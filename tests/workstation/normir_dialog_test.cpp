// The normalisation correction dialog as the engineer uses it: the list copied and the first
// row selected, the key filters of the four fields, a refused value put back with its message,
// Qном recomputed by the button, "Ввод" writing the list and the normalisation block, "Отмена"
// and Escape leaving both as they were, and the keyboard and screen-reader names.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <array>
#include <string>

#include "model/normalisation_block.h"
#include "model/recorder_image.h"
#include "tests/qtui/support/form_keyboard.h"
#include "tests/qtui/support/modal_dialogs.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "workstation/dialogs/normalisation_correction_dialog.h"

using namespace kovl;

namespace {

const LocaleFormat kRussian{",", " ", "dd.MM.yyyy"};

// Sixteen rows, four sensors for each of four modes, with values that tell the row. Row 6 is mode
// 6 / 4 + 1 = 2 and sensor 6 % 4 + 1 = 3, with 60 and 1060 in the next two columns. The fifth
// column is their difference, 1000 throughout, and the last is filled for the first four rows.
CalibrationRows Calibration() {
    CalibrationRows rows;
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = {"Режим №" + std::to_string(row / 4 + 1),
                     "Датчик №" + std::to_string(row % 4 + 1),
                     std::to_string(10 * row),
                     std::to_string(1000 + 10 * row),
                     "1000",
                     row < 4 ? "7" : ""};
    return rows;
}

// Crane capacities run 10, 20, 30, 40 by mode, while the channel capacities are the same in each
// mode. The sums of neighbouring channels differ from the crane capacities, so a test can tell
// which source a nominal load came from.
NormirNominalSource Capacities() {
    NormirNominalSource source;
    for (std::size_t m = 0; m < 4; ++m) {
        source.modes[m].craneCapacity = 10.0f * static_cast<float>(m + 1);
        source.modes[m].channelCapacities = {1.0f, 2.0f, 3.0f, 4.5f};
    }
    return source;
}

using Page = std::array<std::uint8_t, kPageSize>;

// The fill value makes a byte that the dialog did not write recognisable afterwards.
Page FilledPage() {
    Page page;
    page.fill(0x77);
    return page;
}

// Runs the dialog with `steps` done in it once it is up.
bool RunWith(NormalisationCorrectionDialog& dialog, CalibrationRows& rows, Page& page,
             std::function<void(NormalisationCorrectionDialog&)> steps,
             const NormirNominalSource& source = Capacities()) {
    // The steps are registered before Run(), which does not return while the dialog is up. They
    // have to end by closing the dialog, or the test would hang.
    test::WhenModal<NormalisationCorrectionDialog>(std::move(steps));
    return dialog.Run(rows, source, page);
}

// Selecting the old text first makes the typed keys replace it. The keys arrive as real key events
// and so pass the field's key filter, which insert() would go round. The focus stays in the field,
// so the value is typed but not yet left.
void Type(QLineEdit* field, const QString& keys) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, keys);
}

} // namespace

class NormirDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheCopiedListWithTheFirstRowSelected() {
        NormalisationCorrectionDialog dialog(kRussian);
        CalibrationRows rows = Calibration();
        Page page = FilledPage();
        // The steps copy what they see into these variables and the comparisons follow after
        // Run(). A failed QCOMPARE inside the lambda would return from it before the dialog was
        // closed.
        QString sensor, qo, qnom, nom, caption;
        int listed = 0;
        QStringList unnamed;
        QStringList fifth;
        RunWith(dialog, rows, page, [&](NormalisationCorrectionDialog& shown) {
            caption = shown.windowTitle();
            listed = shown.lvSens->topLevelItemCount();
            // Item 5 is mode 5 / 4 + 1 = 2 and sensor 5 % 4 + 1 = 2, with 5 * 10 = 50 and 1000 +
            // 50 = 1050.
            QTreeWidgetItem* item = shown.lvSens->topLevelItem(5);
            fifth = {item->text(0), item->text(1), item->text(2), item->text(3)};
            sensor = shown.eSensor->text();
            qo = shown.eQo->text();
            qnom = shown.eQnom->text();
            nom = shown.eNom->text();
            unnamed = test::UnnamedFields(&shown);
            shown.bbCancel->click();
        });
        QCOMPARE(caption, QStringLiteral("Коррекция нормировки "));
        QCOMPARE(listed, 16);
        QCOMPARE(fifth, (QStringList{"Режим №2", "Датчик №2", "50", "1050"}));
        QCOMPARE(sensor, QStringLiteral("Режим №1  Датчик №1"));
        QCOMPARE(qo, QStringLiteral("0"));
        QCOMPARE(qnom, QStringLiteral("1000"));
        QCOMPARE(nom, QStringLiteral("10,00"));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(','))));
    }

    void keysAreFilteredAndSelectingARowShowsIt() {
        NormalisationCorrectionDialog dialog(kRussian);
        CalibrationRows rows = Calibration();
        Page page = FilledPage();
        QString qo, nom, sensor, nominalOfMode3;
        RunWith(dialog, rows, page, [&](NormalisationCorrectionDialog& shown) {
            // The letter, the point and the minus are dropped here, leaving 123. In eNom the point
            // is turned into the decimal comma of the locale instead, so 12.5x becomes 12,5.
            Type(shown.eQo, QStringLiteral("1a2.3-"));
            qo = shown.eQo->text();
            Type(shown.eNom, QStringLiteral("12.5x"));
            nom = shown.eNom->text();
            shown.lvSens->setFocus();
            // Item 9 is mode 3, sensor 2. Its nominal load is the crane capacity of that mode, 10
            // * 3, shown with two decimals; the 12,5 typed for the first row must not carry over.
            shown.lvSens->setCurrentItem(shown.lvSens->topLevelItem(9));
            sensor = shown.eSensor->text();
            nominalOfMode3 = shown.eNom->text();
            shown.bbCancel->click();
        });
        QCOMPARE(qo, QStringLiteral("123"));
        QCOMPARE(nom, QStringLiteral("12,5"));
        QCOMPARE(sensor, QStringLiteral("Режим №3  Датчик №2"));
        QCOMPARE(nominalOfMode3, QStringLiteral("30,00"));
    }

    void aPastedValueThatIsNoNumberIsPutBackWithItsMessage() {
        test::ScriptedPrompt prompt;
        NormalisationCorrectionDialog dialog(kRussian);
        CalibrationRows rows = Calibration();
        Page page = FilledPage();
        QString qo, qnom, listed;
        RunWith(dialog, rows, page, [&](NormalisationCorrectionDialog& shown) {
            // Row 2 holds 20 and 1020, the values expected back in the fields and in the list.
            shown.lvSens->setCurrentItem(shown.lvSens->topLevelItem(2));
            shown.eQo->setFocus();
            shown.eQo->selectAll();
            shown.eQo->insert(QStringLiteral("двадцать")); // pasted: no key filter
            shown.eNom->setFocus();                        // leaving the field
            qo = shown.eQo->text();
            qnom = shown.eQnom->text();
            listed = shown.lvSens->topLevelItem(2)->text(3);
            shown.bbCancel->click();
        });
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(qo, QStringLiteral("20"));
        QCOMPARE(qnom, QStringLiteral("1020"));
        QCOMPARE(listed, QStringLiteral("1020"));
    }

    // The new Qном keeps the zero and stretches the span by nominal over real load: 100 + (1100 -
    // 100) * 10 / 8 = 1350. The difference column follows as 1350 - 100 = 1250.
    void theButtonRecomputesQnomOnceAndAcceptWritesListAndBlock() {
        NormalisationCorrectionDialog dialog(kRussian);
        CalibrationRows rows = Calibration();
        Page page = FilledPage();
        QString qnom;
        bool enabledAfter = true, enabledAgain = false;
        const bool accepted =
            RunWith(dialog, rows, page, [&](NormalisationCorrectionDialog& shown) {
                shown.lvSens->setCurrentItem(shown.lvSens->topLevelItem(6));
                Type(shown.eQo, QStringLiteral("100"));
                Type(shown.eQnom, QStringLiteral("1100"));
                Type(shown.eNom, QStringLiteral("10"));
                Type(shown.eReal, QStringLiteral("8"));
                shown.sbScale->click();
                qnom = shown.eQnom->text();
                enabledAfter = shown.sbScale->isEnabled();
                // The button goes off after one use, since a second press would scale the
                // corrected value again; selecting another row turns it back on.
                shown.lvSens->setCurrentItem(shown.lvSens->topLevelItem(7));
                enabledAgain = shown.sbScale->isEnabled();
                shown.bbUpdate->click();
            });
        QVERIFY(accepted);
        QCOMPARE(qnom, QStringLiteral("1350"));
        QVERIFY(!enabledAfter);
        QVERIFY(enabledAgain);
        QCOMPARE(rows[6],
                 (std::array<std::string, 6>{"Режим №2", "Датчик №3", "100", "1350", "1250", ""}));
        QCOMPARE(rows[0][5], std::string()); // the current value is not kept
        const NormalisationBlock block = DecodeNormalisationBlock(page);
        // Row 6 lands in block[1][2], as 1 * 4 + 2 = 6. The check of block[3][3] below, row 15
        // with 1000 + 150, shows that rows nobody edited are written too.
        QCOMPARE(block[1][2].zero, std::int16_t{100});
        QCOMPARE(block[1][2].nominal, std::int16_t{1350});
        QCOMPARE(block[3][3].nominal, std::int16_t{1150});
        // Four modes of four sensors with two 16-bit values each take 64 bytes, so index 64 is the
        // first byte past the block.
        QCOMPARE(page[64], std::uint8_t{0x77}); // the rest of page 0 is not the dialog's
    }

    void typedButNotLeftValueCountsOnEnter() {
        NormalisationCorrectionDialog dialog(kRussian);
        CalibrationRows rows = Calibration();
        Page page = FilledPage();
        const bool accepted =
            RunWith(dialog, rows, page, [&](NormalisationCorrectionDialog& shown) {
                // No other field gets the focus between typing and Return, so accepting has to
                // take over the pending text itself.
                Type(shown.eQnom, QStringLiteral("999"));
                QTest::keyClick(shown.eQnom, Qt::Key_Return); // the default button "Ввод"
            });
        QVERIFY(accepted);
        QCOMPARE(rows[0][3], std::string("999"));
        QCOMPARE(DecodeNormalisationBlock(page)[0][0].nominal, std::int16_t{999});
    }

    void cancelAndEscapeChangeNothing() {
        for (const bool escape : {false, true}) {
            NormalisationCorrectionDialog dialog(kRussian);
            CalibrationRows rows = Calibration();
            Page page = FilledPage();
            const bool accepted =
                RunWith(dialog, rows, page, [&](NormalisationCorrectionDialog& shown) {
                    Type(shown.eQo, QStringLiteral("5"));
                    // Leaving the field commits the 5 inside the dialog first. Both ways out
                    // therefore have to discard an accepted edit, not just unfinished typing.
                    shown.eNom->setFocus();
                    if (escape)
                        QTest::keyClick(&shown, Qt::Key_Escape);
                    else
                        shown.bbCancel->click();
                });
            QVERIFY(!accepted);
            QCOMPARE(rows, Calibration());
            QCOMPARE(page, FilledPage());
        }
    }

    void theNominalLoadFollowsThePairBoxes() {
        NormalisationCorrectionDialog dialog(kRussian);
        CalibrationRows rows = Calibration();
        Page page = FilledPage();
        NormirNominalSource source = Capacities();
        // With this flag set the first row shows 7,50, which is 3.0 + 4.5 from the channel
        // capacities, in place of the crane capacity 10,00 of mode 1.
        source.cnbLeb2 = true;
        QString nom;
        RunWith(
            dialog, rows, page,
            [&](NormalisationCorrectionDialog& shown) {
                nom = shown.eNom->text();
                shown.bbCancel->click();
            },
            source);
        QCOMPARE(nom, QStringLiteral("7,50"));
    }
};

QTEST_MAIN(NormirDialogTest)
#include "normir_dialog_test.moc"
