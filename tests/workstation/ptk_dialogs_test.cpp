// "Настройка ПТК" and "ПЛАТА ПТК-2 №n": the board records and power switches they set, the
// connection entries a switch marks, their labels, and their keyboard paths.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/qtui/support/widget_lookup.h"
#include "workstation/dialogs/ptk_board_picture.h"
#include "workstation/dialogs/ptk_setup_dialog.h"
#include "workstation/dialogs/sensor_setup_dialog.h"

using namespace kovl;
using test::Find;

namespace {

// Runs the board dialogs against a PtkSetup that each test owns and checks both directions: a
// click or key changes the record, and a record changed from outside shows after a refresh or a
// new show. The sink appends each label the dialogs report to a list, so openings and closings can
// be compared in order. It captures the address of its Setup, so the Setup is declared before the
// dialog and must stay in place while that dialog lives. Board indexes count from 0 in the records
// and labels, but from 1 in the titles.
struct Setup {
    PtkSetup ptk;
    QStringList labels;
    SensorSetupDialog::LabelSink sink() {
        return [this](const QString& label) { labels << label; };
    }
};

// Follows Qt's circular focus chain to the next widget whose policy has the Qt::TabFocus bit.
// Coming round to the starting widget ends the loop, so a lone tab stop returns itself. Only the
// policy is looked at, not whether the widget is visible or enabled.
QWidget* NextTabStop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

} // namespace

// Qt Test runs the private slots in the order of declaration; each builds its own Setup, so no
// switch or label passes from one to the next.
class PtkDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void theSetupShowsThePowerOfEveryBoard() {
        Setup setup;
        setup.ptk.power = {true, false, true, false};
        SensorSetupDialog dialog(setup.ptk, setup.sink());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройка ПТК"));
        QCOMPARE(setup.labels, QStringList{QStringLiteral("PTK_CONFIG")});
        for (int b = 0; b < 4; ++b) {
            const auto index = static_cast<std::size_t>(b);
            QCOMPARE(dialog.CheckD[index]->isChecked(), setup.ptk.power[index]);
            QCOMPARE(dialog.CheckD[index]->text(), QStringLiteral("ВКЛ/ВЫКЛ"));
            QCOMPARE(
                Find<QGroupBox>(&dialog, qPrintable(QStringLiteral("Panel%1").arg(b + 1)))->title(),
                QStringLiteral("ПТК №%1").arg(b + 1));
        }
        // Board 2 starts off, so Space turns it on; the record changes at once, with the dialog
        // still open.
        QTest::keyClick(dialog.CheckD[1], Qt::Key_Space);
        QVERIFY(setup.ptk.power[1]);
        // The simulator changes the power too; the boxes follow when it says so.
        setup.ptk.power[0] = false;
        dialog.Refresh();
        QVERIFY(!dialog.CheckD[0]->isChecked());
        // Still only PTK_CONFIG: neither a switched box nor Refresh() reports a label.
        QCOMPARE(setup.labels.size(), 1);
        // Tab goes picture, its box, the next picture.
        QCOMPARE(NextTabStop(dialog.sImage[0]), dialog.CheckD[0]);
        QCOMPARE(NextTabStop(dialog.CheckD[0]), dialog.sImage[1]);
        QCOMPARE(NextTabStop(dialog.CheckD[2]), dialog.sImage[3]);
    }

    void theSetupClosesWithEscapeAndWithItsButton() {
        Setup setup;
        SensorSetupDialog dialog(setup.ptk, setup.sink());
        // open() returns at once, unlike exec(), so the test can go on to send keys to the visible
        // dialog.
        dialog.open();
        QVERIFY(dialog.isVisible());
        QTest::keyClick(dialog.CheckD[2], Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        dialog.open();
        auto* close = Find<QPushButton>(&dialog, "bbClose");
        QCOMPARE(close->text(), QStringLiteral("Закрыть"));
        QCOMPARE(NextTabStop(dialog.CheckD[3]), close);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Rejected));
    }

    void releasingTheMouseOnAPictureOpensItsBoard() {
        Setup setup;
        SensorSetupDialog dialog(setup.ptk, setup.sink());
        QStringList opened;
        // The runner decides how a board is shown: here it shows it, notes the title and rejects
        // it, so the release below returns with the board already closed.
        dialog.SetModalRunner([&](QDialog& board) {
            board.show();
            opened << board.windowTitle();
            board.reject();
        });
        dialog.show();
        // Drops PTK_CONFIG, leaving the list to what the boards report.
        setup.labels.clear();
        QTest::mousePress(dialog.sImage[2], Qt::LeftButton);
        QVERIFY(opened.isEmpty()); // not before the release
        QTest::mouseRelease(dialog.sImage[2], Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("ПЛАТА ПТК-2 №3")});
        QCOMPARE(setup.labels,
                 QStringList({QStringLiteral("PTK_SHOW2"), QStringLiteral("PTK_CLOSE2")}));
        dialog.sImage[0]->setFocus();
        QTest::keyClick(dialog.sImage[0], Qt::Key_Space);
        QCOMPARE(opened.last(), QStringLiteral("ПЛАТА ПТК-2 №1"));
        // The first two labels belong to the mouse; mid(2) leaves the pair that Space produced.
        QCOMPARE(setup.labels.mid(2),
                 QStringList({QStringLiteral("PTK_SHOW0"), QStringLiteral("PTK_CLOSE0")}));
    }

    void aSwitchStoresTheRecordAndMarksTheEntriesItDrives() {
        // The switches stand as in before, the one named by clicked is pressed, and then the board
        // must hold record and only the entries in marked may be 1.
        struct Case {
            const char* name;
            std::size_t board;
            PtkSwitches before; // set without a click
            const char* clicked;
            PtkBoard record;
            std::vector<std::size_t> marked;
        };
        // A0 counts 1 and A1 counts 2; N adds 4 only while the second channel is off. The marked
        // entry is the board index plus that sum: board index 1 with A1 gives 1 + 2 = 3. With the
        // second channel on, the following entry is marked too: 3 + 2 = 5, and 6.
        const Case cases[] = {
            // Index 3 + 4 = 7 on board 3: entry 2 + 7 = 9 does not exist.
            {"sum beyond the table", 2, {true, true, false, false}, "N", {7, true, false}, {}},
            {"second channel ignores N",
             0,
             {true, false, true, false},
             "M",
             {1, true, true},
             {1, 2}},
            {"address 2 on board 2", 1, {false, false, false, false}, "A1", {2, false, false}, {3}},
            {"all off on board 4", 3, {true, false, false, false}, "A0", {0, false, false}, {3}},
            {"second channel at the end",
             3,
             {false, true, false, false},
             "M",
             {2, false, true},
             {5, 6}},
        };
        for (const Case& c : cases) {
            // A fresh Setup for each case, so marks left by one cannot satisfy or spoil the next.
            Setup setup;
            PtkSetupDialog dialog(setup.ptk, setup.sink());
            dialog.SetBoard(c.board);
            dialog.show();
            dialog.A0->setChecked(c.before.a0);
            dialog.A1->setChecked(c.before.a1);
            dialog.N->setChecked(c.before.summing);
            dialog.M->setChecked(c.before.secondChannel);
            // One click must store all four switches, not just the clicked one: in the second case
            // A0 and N come from the lines above and only M from the click.
            QTest::mouseClick(Find<PtkSwitch>(&dialog, c.clicked), Qt::LeftButton);
            QVERIFY2(setup.ptk.boards[c.board] == c.record, c.name);
            // Walks the whole table, so a mark on an unexpected entry fails just as a missing one
            // does.
            for (std::size_t entry = 0; entry < kConnectionEntryCount; ++entry) {
                const bool expected =
                    std::find(c.marked.begin(), c.marked.end(), entry) != c.marked.end();
                QVERIFY2((setup.ptk.connection[entry] == 1) == expected, c.name);
            }
            QCOMPARE(dialog.Shape1->isChecked(), c.record.secondChannel);
            QVERIFY(dialog.Shape2->isChecked());
            dialog.reject();
        }
    }

    void reopeningShowsTheStoredSwitchesAndThePowerAsItIsNow() {
        Setup setup;
        // 7 is 1 + 2 + 4, so A0, A1 and N must come up on and M off.
        setup.ptk.boards[1] = {7, true, false};
        setup.ptk.power[1] = true;
        PtkSetupDialog dialog(setup.ptk, setup.sink());
        dialog.SetBoard(1);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ПЛАТА ПТК-2 №2"));
        QVERIFY(dialog.A0->isChecked() && dialog.A1->isChecked() && dialog.N->isChecked());
        QVERIFY(!dialog.M->isChecked() && !dialog.Shape1->isChecked());
        QVERIFY(dialog.Shape4->isChecked());
        // The keyboard sets the switches as the mouse does.
        QCOMPARE(dialog.focusWidget(), dialog.A0);
        // Space takes A0 off: 7 - 1 = 6, with the summing flag unchanged.
        QTest::keyClick(dialog.A0, Qt::Key_Space);
        QCOMPARE(setup.ptk.boards[1], (PtkBoard{6, true, false}));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(setup.labels.last(), QStringLiteral("PTK_CLOSE1"));

        setup.ptk.power[1] = false; // the simulator bound the boards meanwhile
        // Showing the same dialog again rereads record and power: 6 leaves A0 off and A1 on, and
        // the power contacts go off.
        dialog.show();
        QVERIFY(!dialog.A0->isChecked() && dialog.A1->isChecked());
        QVERIFY(!dialog.Shape4->isChecked());
        dialog.close(); // the title bar's button
        // Escape and close() must each report PTK_CLOSE1 exactly once; a doubled report would
        // lengthen the list.
        QCOMPARE(setup.labels,
                 QStringList({QStringLiteral("PTK_SHOW1"), QStringLiteral("PTK_CLOSE1"),
                              QStringLiteral("PTK_SHOW1"), QStringLiteral("PTK_CLOSE1")}));
    }

    void thePowerContactsSwitchTheBoardsBoxAndTheSensorContactsNothing() {
        Setup setup;
        setup.ptk.power = {false, true, false, false};
        SensorSetupDialog dialog(setup.ptk, setup.sink());
        dialog.SetModalRunner([&](QDialog& shown) {
            // The runner receives a plain QDialog; the cast relies on a picture opening a
            // PtkSetupDialog.
            auto& board = static_cast<PtkSetupDialog&>(shown);
            board.show();
            QVERIFY(board.Shape4->isChecked());
            QTest::mouseClick(board.Shape4, Qt::LeftButton);
            QVERIFY(!board.Shape4->isChecked());
            QVERIFY(!setup.ptk.power[1]);
            QVERIFY(!dialog.CheckD[1]->isChecked()); // at once, under the board
            board.Shape4->setFocus();
            QTest::keyClick(board.Shape4, Qt::Key_Space);
            QVERIFY(setup.ptk.power[1]);
            QVERIFY(dialog.CheckD[1]->isChecked());

            // The whole setup is compared after both clicks: the sensor contacts change only their
            // own state, Shape2 from on to off and Shape1 from off to on.
            const PtkSetup before = setup.ptk;
            QTest::mouseClick(board.Shape2, Qt::LeftButton);
            QTest::mouseClick(board.Shape1, Qt::LeftButton);
            QVERIFY(!board.Shape2->isChecked());
            QVERIFY(board.Shape1->isChecked());
            QVERIFY(setup.ptk == before);
            board.reject();
        });
        dialog.show();
        QTest::mouseClick(dialog.sImage[1], Qt::LeftButton);
        // Space turned the power on last, and closing the board must not undo that.
        QVERIFY(dialog.CheckD[1]->isChecked());
    }

    void theBoardsPartsHaveTheirHintsAndTabOrder() {
        Setup setup;
        PtkSetupDialog dialog(setup.ptk, setup.sink());
        dialog.show();
        // The order of this array is also the expected tab order.
        const std::pair<QWidget*, QString> hints[] = {
            {dialog.A0, QStringLiteral("Переключатель адреса А0")},
            {dialog.A1, QStringLiteral("Переключатель адреса А1")},
            {dialog.N, QStringLiteral("Переключатель режима суммирование двух каналов")},
            {dialog.M, QStringLiteral("Переключатель включения второго канала")},
            {dialog.Shape2, QStringLiteral("Контакты подключения тензо датчика (Канал №1)")},
            {dialog.Shape1, QStringLiteral("Контакты подключения тензо датчика (Канал №2)")},
            {dialog.Shape4,
             QStringLiteral(
                 "Подключение контактов питания \"+\", \"-\" и интерфейсной линии \"К\"")},
        };
        for (std::size_t i = 0; i < std::size(hints); ++i) {
            QCOMPARE(hints[i].first->toolTip(), hints[i].second);
            QCOMPARE(hints[i].first->accessibleName(), hints[i].second);
            // The last part has no successor here; without the bound, i = 6 would read past the
            // seven entries.
            if (i + 1 < std::size(hints))
                QCOMPARE(NextTabStop(hints[i].first), hints[i + 1].first);
        }
        const QStringList jumper = dialog.Shape3->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(jumper.size(), 3);
        QCOMPARE(jumper[0], QStringLiteral("Переключение режима работы ПТК"));
        QVERIFY(jumper[1].contains(QStringLiteral("38400")) &&
                jumper[1].contains(QStringLiteral("XOR")));
        QVERIFY(jumper[2].contains(QStringLiteral("19200")) &&
                jumper[2].contains(QStringLiteral("CRC8")));
        // Every part lies on the board.
        for (QWidget* part : dialog.findChildren<QWidget*>())
            QVERIFY(dialog.rect().contains(part->geometry()));
    }
};

// Creates the QApplication that widgets need and runs the slots; the moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(PtkDialogsTest)
#include "ptk_dialogs_test.moc"
