// The "Образ данных" grid: the dump, its colours, the jumps, the byte editing written through
// the session, and the image changes the session reports.

#include "tests/qtui/support/scripted_prompt.h"
#include "tools/sample/sample_generator.h"
#include "workstation/pages/image_grid_model.h"
#include "workstation/pages/image_grid_page.h"
#include "workstation/pages/image_regions.h"
#include "workstation/session_model.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace kovl;

namespace {

// Two neighbouring cells inside the log area, which begins at 77088. Load() gives the first an
// ordinary value and the second 0xFF, because the log's colour depends on the content of the byte.
constexpr std::size_t kLogCell = 200000;
constexpr std::size_t kErasedLogCell = 200001;

// The order of the members matters: page holds on to session, and the pointers below page are
// looked up in it, so each must be declared after what it uses. image points at the session's own
// image, so a test sees edits through it without asking again. The lookups by object name give
// null if a name changes; the first test checks them.
struct Fixture {
    test::ScriptedPrompt prompt; // nothing here may ask anything
    SessionModel session{LocaleFormat{}};
    const RecorderImage* image = &session.image();
    ImageGridPage page{session};
    ImageGridModel* model = page.model();
    QTableView* grid = page.findChild<QTableView*>(QStringLiteral("sgRAM"));
    QLineEdit* address = page.findChild<QLineEdit*>(QStringLiteral("sEdit1"));
    QPushButton* jump = page.findChild<QPushButton*>(QStringLiteral("sBitBtn1"));
    QPushButton* editSwitch = page.findChild<QPushButton*>(QStringLiteral("sBitBtn11"));

    Fixture() {
        page.resize(1000, 700);
        page.show();
    }
    // A reading of the sample with a few cells set, as the session takes it in.
    void Load() {
        // The values are chosen for the colour test: the first log byte is in use, the last byte
        // of the image is erased. qFatal ends the program on failure, whereas QVERIFY in a helper
        // would merely return from the helper and let the test go on.
        auto reading = NewSampleImage({1, false});
        reading->bytes[kLogCell] = 0x12;
        reading->bytes[kErasedLogCell] = 0xFF;
        reading->bytes[77088] = 0x01;
        reading->bytes[kImageSize - 1] = 0xFF;
        if (!session.LoadBytes(reading->all(), false))
            qFatal("the sample must load");
    }
    // One byte changed in the session's image, as another editor would change it.
    void Set(std::size_t offset, std::uint8_t value) {
        // An edit is addressed by page and offset within the page. With pages of 528 bytes, offset
        // 5000 becomes page 9, offset 248.
        const std::vector<ImageEdit> edit = {{offset / kPageSize, offset % kPageSize, {value}}};
        if (!session.ApplyEdit(edit))
            qFatal("the edit must fit");
    }
    QString Text(int row, int column) const { return model->index(row, column).data().toString(); }
    // Row 0 holds the column captions and column 0 the addresses, hence the + 1 on both. Offset
    // 528 is row 528 / 16 + 1 = 34, column 1.
    QModelIndex CellOf(std::size_t offset) const {
        return model->index(static_cast<int>(offset / 16) + 1, static_cast<int>(offset % 16) + 1);
    }
    // An invalid variant means the cell belongs to no coloured region.
    QVariant Background(std::size_t offset) const {
        return CellOf(offset).data(Qt::BackgroundRole);
    }
};

} // namespace

class ImageGridTest : public QObject {
    Q_OBJECT
  private slots:
    void emptyGridHasCaptionsAndOneBlankRow() {
        Fixture f;
        QVERIFY(f.grid && f.address && f.jump && f.editSwitch);
        // The tester watches the model's signals and checks its structure as they arrive.
        QAbstractItemModelTester tester(f.model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(f.page.objectName(), QStringLiteral("ImageGridPage"));
        QCOMPARE(f.model->rowCount(), 2);
        QCOMPARE(f.model->columnCount(), 17);
        QCOMPARE(f.Text(0, 1), QStringLiteral("00"));
        QCOMPARE(f.Text(0, 16), QStringLiteral("0F"));
        for (int column = 0; column < 17; ++column) {
            QCOMPARE(f.Text(1, column), QString());
            // Column 0 is left out because it is the address column, not data.
            if (column > 0)
                QVERIFY(!f.model->index(1, column).data(Qt::BackgroundRole).isValid());
        }
        QCOMPARE(f.address->text(), QStringLiteral("0"));
        QCOMPARE(f.jump->text(), QStringLiteral("Прыгнуть"));
        QCOMPARE(f.editSwitch->text(), QStringLiteral("Редактировать данные"));
        QVERIFY(f.editSwitch->isCheckable() && !f.editSwitch->isChecked());
        QCOMPARE(f.grid->palette().color(QPalette::Base),
                 f.page.palette().color(QPalette::ToolTipBase));
    }

    void filledGridShowsEveryByte() {
        Fixture f;
        // Created before Load() so that it also follows the change from the blank grid to the full
        // one.
        QAbstractItemModelTester tester(f.model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.Load();
        // 393888 bytes in rows of 16 make 24618 rows, plus the caption row.
        QCOMPARE(f.model->rowCount(), 24619);
        QCOMPARE(f.Text(1, 0), QStringLiteral("0000"));
        QCOMPARE(f.Text(2, 0), QStringLiteral("0010"));
        // Addresses have at least four hex digits and grow when needed: the last row starts at
        // byte 24617 * 16 = 393872, which is 60290 in hex.
        QCOMPARE(f.Text(24618, 0), QStringLiteral("60290"));
        QCOMPARE(f.Text(0, 16), QStringLiteral("0F"));
        QCOMPARE(f.model->headerData(2, Qt::Vertical).toString(), QStringLiteral("0010"));
        for (const std::size_t offset :
             {std::size_t{0}, std::size_t{72}, std::size_t{3200}, kErasedLogCell, kImageSize - 1}) {
            // The expected text is built from the image byte itself, padded to two digits, so a
            // value such as 1 must appear as 01.
            const QString expected =
                QStringLiteral("%1").arg(f.image->bytes[offset], 2, 16, QLatin1Char('0')).toUpper();
            QCOMPARE(f.CellOf(offset).data().toString(), expected);
        }
        QCOMPARE(f.Text(1, 1),
                 QStringLiteral("%1").arg(f.image->bytes[0], 2, 16, QLatin1Char('0')).toUpper());
    }

    // The rows sit on the edges of the regions, first and last byte and the bytes just outside,
    // where an error of one shows. For an uncoloured offset the rgb column is a filler that is not
    // compared.
    void regionColours_data() {
        QTest::addColumn<qulonglong>("offset");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<uint>("rgb");
        auto row = [](const char* name, std::size_t offset, bool coloured, uint rgb) {
            QTest::newRow(name) << static_cast<qulonglong>(offset) << coloured << rgb;
        };
        row("eeprom start", 0, true, 0x8000FF);
        row("eeprom end", 63, true, 0x8000FF);
        row("sensors start", 64, true, 0x808000);
        row("sensors end", 71, true, 0x808000);
        row("version start", 72, true, 0x7CAFFF);
        row("version end", 74, true, 0x7CAFFF);
        row("after version", 75, false, 0);
        row("before mode 1", 527, false, 0);
        row("mode 1", 528, true, 0xFF454D);
        row("options", 2640, true, 0x800080);
        // Page 7 (7 * 528 = 3696) has two small areas laid over its own colour: 3861 to 3868 and
        // 3869 to 3870. The page colour must return at 3871, so the lookup has to prefer the inner
        // areas to the page.
        row("service page", 3696, true, 0xC86D4D);
        row("before lime", 3860, true, 0xC86D4D);
        row("lime start", 3861, true, 0x00FF00);
        row("lime end", 3868, true, 0x00FF00);
        row("red start", 3869, true, 0xFF0000);
        row("red end", 3870, true, 0xFF0000);
        row("after red", 3871, true, 0xC86D4D);
        row("time spectra end", 9503, true, 0xCCFFFF);
        row("winch time spectra", 9504, false, 0);
        row("info text", 11616, false, 0);
        // Records of 22 bytes alternate between two colours: 13728 + 22 = 13750 starts the second.
        // The ring holds (24288 - 13728) / 22 = 480 records, so the last one has the odd index 479
        // and the second colour. The cycle records that follow alternate in the same way with
        // their own pair.
        row("stop record 0", 13728, true, 0xFFABFF);
        row("stop record 0 end", 13749, true, 0xFFABFF);
        row("stop record 1", 13750, true, 0xCCABFF);
        row("stop ring end", 24287, true, 0xCCABFF);
        row("cycle record 0", 24288, true, 0xAA95FF);
        row("cycle record 1", 24310, true, 0x0095FF);
        row("log", kLogCell, true, 0xFF33FF);
        // The same area as the row above, but the byte is 0xFF and takes the erased colour
        // instead. The last byte of the image checks this at the far end.
        row("log erased", kErasedLogCell, true, 0x808080);
        row("log start", 77088, true, 0xFF33FF);
        row("image end erased", 393887, true, 0x808080);
    }

    void regionColours() {
        QFETCH(qulonglong, offset);
        QFETCH(bool, coloured);
        QFETCH(uint, rgb);
        Fixture f;
        f.Load();
        const auto at = static_cast<std::size_t>(offset);
        const QVariant background = f.Background(at);
        QCOMPARE(background.isValid(), coloured);
        // Without a background there is no brush to read, so the comparison below would be
        // meaningless.
        if (!coloured)
            return;
        // The mask drops the alpha byte: an opaque colour reads 0xFF8000FF, while the table holds
        // 0x8000FF.
        QCOMPARE(background.value<QBrush>().color().rgb() & 0xFFFFFFu, rgb);
    }

    void plainParsing() {
        // An address may end in h or H. Any other character that is not a hex digit, a leading
        // blank included, turns the whole address into 0, and so does a lone H or a number of more
        // than 32 bits.
        QCOMPARE(ParseHexAddress("2A0"), std::size_t{0x2A0});
        QCOMPARE(ParseHexAddress("2a0h"), std::size_t{0x2A0});
        QCOMPARE(ParseHexAddress("2A0H"), std::size_t{0x2A0});
        QCOMPARE(ParseHexAddress("G0"), std::size_t{0});
        QCOMPARE(ParseHexAddress(" 10"), std::size_t{0});
        QCOMPARE(ParseHexAddress("H"), std::size_t{0});
        QCOMPARE(ParseHexAddress("100000000"), std::size_t{0});
        // A cell keeps the low byte of a longer number, so 1FF becomes FF; unreadable or empty
        // text becomes 0.
        QCOMPARE(ParseHexCell("1FF"), std::uint8_t{0xFF});
        QCOMPARE(ParseHexCell("G0"), std::uint8_t{0});
        QCOMPARE(ParseHexCell(""), std::uint8_t{0});
        QCOMPARE(ParseHexCell("7f"), std::uint8_t{0x7F});
        // 0x2A0 is 672, and 672 / 16 + 1 = 43. In the next line a look-alike letter makes the text
        // unreadable, so the address is 0 and the row 1.
        QCOMPARE(JumpRowForAddress(QStringLiteral("2A0")), 43);
        QCOMPARE(JumpRowForAddress(QStringLiteral("2А0")), 1); // Cyrillic А
        QCOMPARE(kImageLegend.size(), std::size_t{16});
        QCOMPARE(kImageLegend[0].caption,
                 std::string_view("Информация ПЗУ микроконтроллера Eeprom "));
        for (const LegendEntry& entry : kImageLegend)
            QVERIFY(entry.row >= 1 && entry.row <= 4819);
    }

    void addressFieldJumpsToTheRowAtTheTop() {
        Fixture f;
        f.Load();
        // The checks below ask the view which row is at pixel 0, so the window must be on screen
        // and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        f.address->clear();
        QTest::keyClicks(f.address, QStringLiteral("2A0"));
        QTest::keyClick(f.address, Qt::Key_Return);
        QCOMPARE(f.grid->currentIndex().row(), 43);
        QCOMPARE(f.grid->rowAt(0), 43);
        QCOMPARE(f.grid->indexAt(QPoint(1, 1)).row(), 43);

        // Moves away from row 43, so the jump by the button cannot pass on the position left by
        // the Return key.
        f.page.JumpToRow(1);
        QCOMPARE(f.grid->rowAt(0), 1);
        f.address->setText(QStringLiteral("2a0h"));
        QTest::mouseClick(f.jump, Qt::LeftButton);
        QCOMPARE(f.grid->currentIndex().row(), 43);
        QCOMPARE(f.grid->rowAt(0), 43);

        // An unreadable address counts as 0 and leads to the first data row; it does not leave the
        // view where it was.
        f.address->setText(QStringLiteral("G0"));
        QTest::mouseClick(f.jump, Qt::LeftButton);
        QCOMPARE(f.grid->currentIndex().row(), 1);
        QCOMPARE(f.grid->rowAt(0), 1);

        // Beyond the image: the last row, not a row that does not exist.
        f.address->setText(QStringLiteral("FFFFFF"));
        QTest::mouseClick(f.jump, Qt::LeftButton);
        // Unlimited, the formula would give 0xFFFFFF / 16 + 1 = row 1048576. The row at the top is
        // not compared here, because a view scrolled to its end shows the last row at the bottom.
        QCOMPARE(f.grid->currentIndex().row(), 24618);
    }

    void legendSwatchJumpsToItsRegion() {
        Fixture f;
        f.Load();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        for (int i = 1; i <= 16; ++i)
            QVERIFY(f.page.findChild<QPushButton*>(QStringLiteral("Shape%1").arg(i)));
        auto* shape4 = f.page.findChild<QPushButton*>(QStringLiteral("Shape4"));
        QTest::mouseClick(shape4, Qt::LeftButton);
        QCOMPARE(f.grid->currentIndex().row(), 34);
        QCOMPARE(f.grid->rowAt(0), 34);
        QCOMPARE(f.CellOf(528).row(), 34);
        // Keyboard path: the swatch takes focus and Space presses it.
        auto* shape16 = f.page.findChild<QPushButton*>(QStringLiteral("Shape16"));
        shape16->setFocus();
        QTest::keyClick(shape16, Qt::Key_Space);
        QCOMPARE(f.grid->currentIndex().row(), 4819);
        bool captionFound = false;
        // The caption is tied to its swatch as the label's buddy, so it is found through that link
        // and not by position or text.
        for (QLabel* label : f.page.findChildren<QLabel*>()) {
            if (label->buddy() == shape4) {
                captionFound = true;
                QCOMPARE(label->text(), QStringLiteral("Параметры режимов работы РЕЖИМ 1"));
            }
        }
        QVERIFY(captionFound);
    }

    void editedCellsReadBackIntoTheImage() {
        Fixture f;
        f.Load();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QSignalSpy edited(&f.page, &ImageGridPage::imageEdited);
        constexpr std::size_t kA = 5000, kB = 5001, kC = 70000;
        // The starting values all differ from what the typed texts will store (FF, 00 and 00), so
        // that exactly three bytes can be counted as changed later.
        f.Set(kA, 0x11);
        f.Set(kB, 0x22);
        f.Set(kC, 0x33);
        QCOMPARE(f.CellOf(kC).data().toString(), QStringLiteral("33"));
        // Both the copy and the spy on the next line come after the three preparing edits; taken
        // earlier, they would include those changes. The copy is on the heap because the image is
        // several hundred kilobytes.
        const auto before = std::make_unique<RecorderImage>(*f.image);
        QSignalSpy changed(&f.session, &SessionModel::imageChanged);

        // Not editable until the switch is down.
        QVERIFY(!(f.model->flags(f.CellOf(kA)) & Qt::ItemIsEditable));
        QTest::mouseClick(f.editSwitch, Qt::LeftButton);
        QVERIFY(f.editSwitch->isChecked());
        QVERIFY(f.model->flags(f.CellOf(kA)) & Qt::ItemIsEditable);
        QVERIFY(!(f.model->flags(f.model->index(1, 0)) & Qt::ItemIsEditable));

        // Types into a cell as an operator would. The old text is selected and deleted first, so
        // an empty text really leaves the editor empty. Without Return the editor stays open with
        // its text not yet handed to the model.
        auto type = [&](std::size_t offset, const QString& text, bool enter) {
            const QModelIndex cell = f.CellOf(offset);
            f.grid->setCurrentIndex(cell);
            f.grid->edit(cell);
            auto* editor = qobject_cast<QLineEdit*>(f.grid->indexWidget(cell));
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, text);
            if (enter)
                QTest::keyClick(editor, Qt::Key_Return);
        };
        type(kA, QStringLiteral("1FF"), true);
        type(kB, QStringLiteral("G0"), true);
        // Until the switch is released the cell shows the text as typed, even if it is longer than
        // a byte or unreadable. It is parsed when it is stored.
        QCOMPARE(f.CellOf(kA).data().toString(), QStringLiteral("1FF"));
        QCOMPARE(f.image->bytes[kA], before->bytes[kA]); // nothing stored yet
        type(kC, QString(), false); // left open: pressing the switch still takes it
        QCOMPARE(edited.count(), 0);

        // Pressed without taking the focus (as a shortcut would): the open editor still counts.
        f.editSwitch->click();
        QVERIFY(!f.editSwitch->isChecked());
        QCOMPARE(edited.count(), 1);
        QCOMPARE(f.image->bytes[kA], std::uint8_t{0xFF});
        QCOMPARE(f.image->bytes[kB], std::uint8_t{0x00});
        QCOMPARE(f.image->bytes[kC], std::uint8_t{0x00});
        // Comparing the whole image proves that no byte other than the three edited cells was
        // written.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < kImageSize; ++i)
            differing += f.image->bytes[i] != before->bytes[i] ? 1u : 0u;
        QCOMPARE(differing, std::size_t{3});
        // Written through the session, which names the pages from the first to the last edit.
        QCOMPARE(changed.count(), 1);
        // Offsets 5000 and 70000 lie on pages 9 and 132, so the signal names page 9 and a count of
        // 132 - 9 + 1 = 124, pages without edits in between included.
        QCOMPARE(changed.at(0).at(0).toInt(), static_cast<int>(kA / kPageSize));
        QCOMPARE(changed.at(0).at(1).toInt(),
                 static_cast<int>(kC / kPageSize - kA / kPageSize + 1));
        const std::vector<ImageEdit> runs = edited.at(0).at(0).value<std::vector<ImageEdit>>();
        // Edits of adjacent offsets are joined into one run: 5000 and 5001 give a run of two
        // bytes, 70000 a run of its own.
        QCOMPARE(runs.size(), std::size_t{2}); // A and B are neighbours
        QCOMPARE(runs[0].bytes, (std::vector<std::uint8_t>{0xFF, 0x00}));
        QCOMPARE(runs[1].page * kPageSize + runs[1].offset, kC);
        // Refilled: the cells show the stored bytes, and are read-only again.
        QCOMPARE(f.CellOf(kA).data().toString(), QStringLiteral("FF"));
        QCOMPARE(f.CellOf(kB).data().toString(), QStringLiteral("00"));
        QCOMPARE(f.model->pendingEdits(), std::size_t{0});
        QVERIFY(!(f.model->flags(f.CellOf(kA)) & Qt::ItemIsEditable));
    }

    void changesElsewhereRepaintOnlyTheirRows() {
        Fixture f;
        f.Load();
        QAbstractItemModelTester tester(f.model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(f.model, &QAbstractItemModel::modelReset);
        QSignalSpy repainted(f.model, &QAbstractItemModel::dataChanged);
        QTest::mouseClick(f.editSwitch, Qt::LeftButton);
        // A pending edit in row 7, well outside the page changed below. setData reports a changed
        // cell itself, which is why the spy is cleared before the change under test.
        QVERIFY(f.model->setData(f.CellOf(100), QStringLiteral("AB")));
        repainted.clear();

        // Page 10 covers bytes 5280 to 5807, hence rows 5280 / 16 + 1 = 331 to 5807 / 16 + 1 =
        // 363. One signal for that range and no reset is what keeps the pending edit alive.
        f.Set(10 * kPageSize + 7, 0x42); // page 10: rows 331..363
        QCOMPARE(resets.count(), 0);
        QCOMPARE(repainted.count(), 1);
        const auto top = repainted.at(0).at(0).value<QModelIndex>();
        const auto bottom = repainted.at(0).at(1).value<QModelIndex>();
        QCOMPARE(top.row(), 331);
        QCOMPARE(bottom.row(), 363);
        QCOMPARE(f.CellOf(10 * kPageSize + 7).data().toString(), QStringLiteral("42"));
        QCOMPARE(f.model->pendingEdits(), std::size_t{1}); // the operator's edit stays

        // A new reading fills the grid afresh.
        f.Load();
        // This is the one reset of the test. It discards the pending edit, which belonged to the
        // previous reading.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(f.model->pendingEdits(), std::size_t{0});
    }

    void switchWithoutAnImageLeavesTheImageAlone() {
        Fixture f;
        // The session takes the edit without a reading loaded, so the image has content while the
        // grid still has its blank row.
        f.Set(3, 0x5A);
        QCOMPARE(f.model->rowCount(), 2); // a changed byte is no reading to show
        QSignalSpy edited(&f.page, &ImageGridPage::imageEdited);
        QTest::mouseClick(f.editSwitch, Qt::LeftButton);
        // Column 4 of row 1 would be offset 3, the byte just set. It stays read-only with the
        // switch down, so nothing can be typed over an image that is not shown.
        QVERIFY(!(f.model->flags(f.model->index(1, 4)) & Qt::ItemIsEditable));
        QTest::mouseClick(f.editSwitch, Qt::LeftButton);
        QVERIFY(!f.editSwitch->isChecked());
        // Releasing the switch must not write the blank cells back: empty text would be stored as
        // 0 and wipe the 0x5A.
        QCOMPARE(f.image->bytes[3], std::uint8_t{0x5A});
        QCOMPARE(f.model->rowCount(), 2);
        QCOMPARE(edited.count(), 0);
    }
};

QTEST_MAIN(ImageGridTest)
#include "image_grid_test.moc"
