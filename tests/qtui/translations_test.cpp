// Qt's own dialogs speak Russian once the programs installed Qt's translation.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "qtui/translations.h"

class TranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    // English desktop or not: the programs' dialogs are Russian throughout.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void qtDialogsReadRussian() {
        // The control case has to come before the installation: a Cancel button that reads English
        // here shows that the Russian texts below come from InstallQtTranslations and not from the
        // desktop's language.
        QDialogButtonBox before(QDialogButtonBox::Cancel);
        QCOMPARE(before.button(QDialogButtonBox::Cancel)->text().remove(u'&'),
                 QStringLiteral("Cancel"));

        // On failure the message gives the folder where Qt keeps its translations, the first place
        // to look.
        QVERIFY2(kovl::InstallQtTranslations(*QCoreApplication::instance()),
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'),
                 QStringLiteral("Отмена"));
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
        QCOMPARE(buttons.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Нет"));

        // The file dialog's own labels.
        QFileDialog files(nullptr, QString(), QDir::tempPath());
        // Must be set before the labels are collected: a native dialog is drawn by the platform
        // and has no QLabel children to find.
        files.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (const QLabel* label : files.findChildren<QLabel*>())
            labels << label->text().remove(u'&');
        // A failure prints all the labels found, joined by "|".
        QVERIFY2(labels.contains(QStringLiteral("Имя файла:")), qPrintable(labels.join(u'|')));

        // Its "Тип" column, which Qt's translation leaves in English.
        QTemporaryDir folder;
        // The provider asks the file system what the path is, so the next check needs a folder
        // that really exists.
        QVERIFY(folder.isValid());
        QCOMPARE(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Папка"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
