// The command line: switches found anywhere in the joined arguments, a file only when alone.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "workstation/command_line.h"

using namespace kovl;

// Each row of table_data runs table() once: the row's arguments go through ParseCommandLine, and
// the five switches and the optional file of the result are compared with the row. The letters
// stand for fields: S service, D writeToFile, E ext, T skipVersionCheck, A alternativeSkin. A
// letter missing from the row means that its switch must be off.
class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void table_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("switches"); // letters of the switches that must be on
        QTest::addColumn<bool>("file");
        QTest::newRow("nothing") << QStringList{} << "" << false;
        QTest::newRow("service") << QStringList{"/Vrirwze"} << "S" << false;
        QTest::newRow("ext and try") << QStringList{"/ext", "/try"} << "ET" << false;
        QTest::newRow("alt") << QStringList{"/alt"} << "A" << false;
        // "/d" is found inside "/dir" too, as the joined text is searched for it.
        QTest::newRow("/d inside /dir") << QStringList{"/dir"} << "D" << false;
        // "/t" and "ry" give "/try" only if the arguments are joined with nothing between them.
        QTest::newRow("split over arguments") << QStringList{"/t", "ry"} << "T" << false;
        QTest::newRow("case matters") << QStringList{"/TRY"} << "" << false;
        QTest::newRow("single path") << QStringList{"@FILE@"} << "" << true;
        QTest::newRow("path with blanks around") << QStringList{"  @FILE@ "} << "" << true;
        QTest::newRow("try and file") << QStringList{"/try", "@FILE@"} << "T" << false;
        // The path holds "/d" ("/data file.bbu"): a path is no switch.
        QTest::newRow("missing file") << QStringList{"@FILE@.none"} << "D" << false;
        // The folder exists and its path ends in "/dir", yet writeToFile must stay off.
        QTest::newRow("folder is no switch") << QStringList{"/ext", "@DIR@"} << "E" << false;
    }

    void table() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, switches);
        QFETCH(bool, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data file.bbu"));
        QFile created(path);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        // The temporary folder is made per row, so the rows can hold only placeholders, filled in
        // here.
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("@FILE@"), path)
                .replace(QStringLiteral("@DIR@"), dir.path() + QStringLiteral("/dir"));
        // Must come before the parsing, as the folder row needs a path that exists.
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/dir")));

        const CommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.service, switches.contains(u'S'));
        QCOMPARE(line.writeToFile, switches.contains(u'D'));
        QCOMPARE(line.ext, switches.contains(u'E'));
        QCOMPARE(line.skipVersionCheck, switches.contains(u'T'));
        QCOMPARE(line.alternativeSkin, switches.contains(u'A'));
        // A failed comparison leaves the function, so the dereference below never meets an empty
        // file.
        QCOMPARE(line.file.has_value(), file);
        if (file)
            QCOMPARE(QString::fromStdU16String(line.file->u16string()), path);
    }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
