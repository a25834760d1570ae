// The text of a failure in the message boxes of both programs: the detail (a CRC pair, the
// bytes of a refusal) goes on its own line, and a failure without one is its message alone.

#include <QtTest>

#include <string>

#include "qtui/failure_text.h"

using namespace kovl;

class FailureTextTest : public QObject {
    Q_OBJECT
  private slots:
    void detailOnItsOwnLine_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no detail") << QStringLiteral("Нет связи с прибором.") << QString()
                                   << QStringLiteral("Нет связи с прибором.");
        QTest::newRow("detail") << QStringLiteral("Ошибка CRC.") << QStringLiteral("1A2B != 3C4D")
                                << QStringLiteral("Ошибка CRC.\n1A2B != 3C4D");
    }
    void detailOnItsOwnLine() {
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        const Failure failure{FailureKind::Protocol, message.toStdString(), detail.toStdString()};
        QCOMPARE(FailureText(failure), shown);
    }
};

QTEST_GUILESS_MAIN(FailureTextTest)
#include "failure_text_test.moc"
