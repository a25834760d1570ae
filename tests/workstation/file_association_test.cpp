// The .bbu type for the current user: the files written and the quoting of the program path.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include "workstation/file_association.h"

using namespace kovl;

class FileAssociationTest : public QObject {
    Q_OBJECT

  private slots:
    void execLineQuotesThePath() {
        QCOMPARE(DesktopExecLine("/opt/kovl/KOVL"), QStringLiteral("\"/opt/kovl/KOVL\" %f"));
        // A blank stays inside the quotes; $ and " are escaped, the backslash doubled for the
        // key file; % cannot become a field code.
        QCOMPARE(DesktopExecLine("/opt/my $dir/\"k\"%u/KOVL"),
                 QStringLiteral("\"/opt/my \\\\$dir/\\\\\"k\\\\\"%%u/KOVL\" %f"));
    }

    void writesMimeTypeAndDesktopEntry() {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // No database tools in the test: nothing may be started.
        qputenv("PATH", home.path().toUtf8());
        QVERIFY(RegisterDataFileType("/opt/kovl/KOVL").ok());

        QFile mime(home.filePath(QStringLiteral("mime/packages/kovl-bbu.xml")));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        const QString types = QString::fromUtf8(mime.readAll());
        QVERIFY(types.contains(QStringLiteral("type=\"application/x-kovl-bbu\"")));
        QVERIFY(types.contains(QStringLiteral("<glob pattern=\"*.bbu\"/>")));
        QVERIFY(types.contains(QStringLiteral("Файл данных регистратора параметров")));

        QFile entry(home.filePath(QStringLiteral("applications/kovl.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString desktop = QString::fromUtf8(entry.readAll());
        QVERIFY(desktop.contains(QStringLiteral("\nExec=\"/opt/kovl/KOVL\" %f\n")));
        QVERIFY(desktop.contains(QStringLiteral("\nMimeType=application/x-kovl-bbu;\n")));

        // A second start rewrites the entry with its own path.
        QVERIFY(RegisterDataFileType("/usr/local/bin/KOVL").ok());
        entry.close();
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(entry.readAll())
                    .contains(QStringLiteral("Exec=\"/usr/local/bin/KOVL\" %f")));
    }
};

QTEST_MAIN(FileAssociationTest)
#include "file_association_test.moc"
