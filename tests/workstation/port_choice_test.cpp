// The port-choice window among several reading devices: one entry per port, the first
// preselected, placed under the "Загрузить" button and sized by its entries; "Выбрать" (or Enter)
// gives the chosen index and empties the list; Escape gives none.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <string>
#include <vector>

#include "tests/qtui/support/form_keyboard.h"
#include "tests/qtui/support/modal_dialogs.h"
#include "workstation/dialogs/port_choice_dialog.h"

using namespace kovl;

namespace {

QStringList Entries(const PortChoiceDialog& form) {
    QStringList texts;
    for (const QRadioButton* entry : form.RadioGroup1->findChildren<QRadioButton*>())
        texts << entry->text();
    return texts;
}

} // namespace

class PortChoiceTest : public QObject {
    Q_OBJECT
  private slots:
    void showsThePortsUnderTheButtonAndGivesTheChosenOne() {
        QWidget window;
        auto* load = new QToolButton(&window);
        load->setText(QStringLiteral("Загрузить"));
        load->move(30, 10);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PortChoiceDialog form(&window);
        const std::vector<std::string> ports = {"ttyUSB0", "ttyUSB1", "ttyUSB2"};

        QStringList seen;
        bool firstChecked = false;
        QPoint where;
        int height = 0;
        QStringList unnamed;
        test::WhenModal<PortChoiceDialog>([&](PortChoiceDialog& shown) {
            seen = Entries(shown);
            firstChecked =
                shown.RadioGroup1->findChild<QRadioButton*>(QStringLiteral("Port0"))->isChecked();
            where = shown.pos();
            height = shown.height();
            unnamed = test::UnnamedFields(&shown);
            // The keyboard way: down to the third entry, Enter presses "Выбрать".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const std::optional<std::size_t> chosen = form.Ask(ports, load);

        QCOMPARE(seen, (QStringList{"ttyUSB0", "ttyUSB1", "ttyUSB2"}));
        QVERIFY(firstChecked);
        QCOMPARE(where, load->mapToGlobal(QPoint(0, load->height())));
        // 20 pixels per entry, the button panel and 17 more, unless the entries need more.
        const int formula = 20 * 3 + form.Button1->parentWidget()->sizeHint().height() + 17;
        QVERIFY2(height >= formula, qPrintable(QString::number(height)));
        QVERIFY(height >= form.minimumSizeHint().height());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(','))));
        QCOMPARE(chosen, std::optional<std::size_t>(2));
        QVERIFY(Entries(form).isEmpty()); // emptied for the next discovery
        QCOMPARE(form.RadioGroup1->title(), QStringLiteral("Выбрать СОМ порт"));
        QCOMPARE(form.Button1->text(), QStringLiteral("Выбрать"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    }

    void buttonTakesThePreselectedFirstEntry() {
        PortChoiceDialog form;
        test::WhenModal<PortChoiceDialog>([](PortChoiceDialog& shown) { shown.Button1->click(); });
        QCOMPARE(form.Ask({"/dev/pts/7", "/dev/pts/9"}, nullptr), std::optional<std::size_t>(0));
    }

    void escapeChoosesNothing() {
        PortChoiceDialog form;
        test::WhenModal<PortChoiceDialog>(
            [](PortChoiceDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
        QCOMPARE(form.Ask({"ttyUSB0", "ttyUSB1"}, nullptr), std::nullopt);
        QVERIFY(Entries(form).isEmpty());
    }
};

QTEST_MAIN(PortChoiceTest)
#include "port_choice_test.moc"
