// The generic rows table: captions, cells read from the owner's rows at display time, resets
// watched by the model tester, and rows that vanish before the next Show.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <string>
#include <vector>

#include "qtui/rows_table_model.h"
#include "qtui/text_conversion.h"

using namespace kovl;

namespace {

struct Row {
    std::string name;
    int amount = 0;
};

// A role outside Qt's own, used to show that the model hands any role on to the reader.
constexpr int kAmountRole = Qt::UserRole + 7;

// The reader the model calls for each cell. The amount role answers in every column, the display
// role by column, and any other role gets an invalid value, meaning nothing to show.
QVariant Cell(const Row& row, int column, int role) {
    if (role == kAmountRole)
        return row.amount;
    if (role != Qt::DisplayRole)
        return {};
    return column == 0 ? Q(row.name) : QString::number(row.amount);
}

} // namespace

// The model holds no data of its own: ShowRows is given the rows and a reader, and cells are
// fetched through both when asked. The rows therefore belong to the test and have to outlive their
// display.
class RowsTableModelTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheRowsThroughTheReader() {
        RowsTableModel model({QStringLiteral("Имя"), QStringLiteral("Количество")});
        // Watches the model's signals from here on and fails the test as soon as they break the
        // rules of Qt's item models.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Количество"));
        // Two captions, so section 2 is past the end and has no header.
        QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());

        const std::vector<Row> rows = {{"Лебёдка", 3}, {"Кран", 12}, {"Стрела", 0}};
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.ShowRows(rows, Cell);
        // One reset for the whole set of rows, not one per row; Clear below brings the count to
        // two.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Лебёдка"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("12"));
        // The same row through the private role: the number itself, not the text of the name
        // column.
        QCOMPARE(model.index(1, 0).data(kAmountRole).toInt(), 12);
        QVERIFY(!model.index(2, 0).data(Qt::DecorationRole).isValid());
        // Nothing below a cell, and nothing outside the table.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
        QVERIFY(!model.index(3, 0).isValid());

        model.Clear();
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.rowCount(), 0);
        model.ShowRows(rows, Cell);
        QCOMPARE(model.rowCount(), 3);
    }

    void cellsAreReadWhenAsked() {
        RowsTableModel model({QStringLiteral("Имя"), QStringLiteral("Количество")});
        std::vector<Row> rows = {{"Лебёдка", 3}};
        model.ShowRows(rows, Cell);
        rows[0].amount = 5; // no copy is kept: the view sees the row as it is now
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("5"));
    }

    void rowsGoneBeforeTheNextShowReadAsEmpty() {
        RowsTableModel model({QStringLiteral("Имя")});
        std::vector<Row> rows = {{"a", 1}, {"b", 2}, {"c", 3}};
        model.ShowRows(rows, Cell);
        // The vector shrinks without a new ShowRows. Row 0 still reads "a", while asking for the
        // vanished row 2 must give an invalid value.
        rows.resize(1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("a"));
        QVERIFY(!model.index(2, 0).data().isValid());
    }

    void showWithoutAReaderShowsNothing() {
        RowsTableModel model({QStringLiteral("Имя")});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Ten rows are announced, but without a reader there is no way to fill them, so the model
        // stays empty.
        model.Show(10, nullptr);
        QCOMPARE(model.rowCount(), 0);
        // Show is the form without a container: a count and a reader that gets the row number, so
        // row 1 answers 1.
        model.Show(2, [](std::size_t row, int, int role) {
            return role == Qt::DisplayRole ? QVariant(static_cast<int>(row)) : QVariant();
        });
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(RowsTableModelTest)
#include "rows_table_model_test.moc"
