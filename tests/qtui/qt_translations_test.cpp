// Qt's own button texts come in Russian once the translations are installed.

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

#include "qtui/qt_translations.h"

class QtTranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    // Skipped where Qt's own Russian file is not installed, since there would be nothing to load.
    void dialogButtonsSpeakRussian() {
        const QString file =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
        if (!QFile::exists(file))
            QSKIP("Qt's Russian translations are not installed");
        // Has to come before the button box, whose buttons take their texts when they are created.
        QVERIFY(kovl::InstallQtTranslations(*QCoreApplication::instance()));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
        // The ampersand marks the keyboard shortcut and may stand anywhere in a translation, so it
        // is removed before comparing.
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'),
                 QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
