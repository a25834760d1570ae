// The real message boxes of the prompt: titled by the window they belong to (or the program),
// never left for the window system to name; failures with the warning icon.
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "qtui/prompt.h"
#include "tests/qtui/support/modal_dialogs.h"
#include "tests/qtui/support/scripted_prompt.h"

using namespace kovl;

namespace {

// Copies taken while a box is up, because the checks run only after the modal call has returned
// and the box has been closed.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Closes the next message box once it is up and tells what it showed.
void Watch(Seen& seen, bool answerYes = false) {
    // The handler runs after Watch has returned, inside the modal call that follows. So seen is
    // captured by reference and must outlive that call, while answerYes, a mere parameter, is
    // copied. Watch has to come before the call that opens the box: that call blocks until a
    // button is clicked.
    test::WhenModal<QMessageBox>([&seen, answerYes](QMessageBox& box) {
        seen = {box.windowTitle(), box.text(), box.icon()};
        // QMessageBox::button gives null for a button the box lacks, which tells a plain Ok box
        // from a Yes/No question. Without answerYes the question is answered No.
        box.button(answerYes ? QMessageBox::Yes
                             : (box.button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No))
            ->click();
    });
}

} // namespace

class PromptTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before the other slots, so the fallback title they expect is already in
    // place.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("KOVL")); }

    void titlesNameTheWindowOrTheProgram() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Регистратор параметров работы крана v4.4.0.8"));
        auto* inner = new QWidget(&window);
        // The inner widget has no title of its own; the expected one belongs to the window around
        // it.
        QCOMPARE(MessageBoxTitle(inner), window.windowTitle());
        QCOMPARE(MessageBoxTitle(nullptr), QStringLiteral("KOVL"));
        QWidget untitled;
        QCOMPARE(MessageBoxTitle(&untitled), QStringLiteral("KOVL"));
        // A dialog is a window of its own.
        QDialog dialog(&window);
        // The title ends in a blank that the expected value lacks, so this covers trimming as
        // well.
        dialog.setWindowTitle(QStringLiteral("Коррекция нормировки "));
        QCOMPARE(MessageBoxTitle(&dialog), QStringLiteral("Коррекция нормировки"));
    }

    void realBoxesCarryTheTitleAndTheirIcon() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("KOVL-Online Wi-Fi"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString text = QStringLiteral("Режим сконфигурирован!");

        Seen seen;
        Watch(seen);
        CurrentPrompt().ShowMessage(&window, text);
        QCOMPARE(seen.title, window.windowTitle());
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.icon, QMessageBox::Information);

        // One Watch closes one box, so it is armed again before each call; the handler overwrites
        // all three fields of seen.
        Watch(seen);
        ShowFailure(&window, QStringLiteral("Ошибка при записи кода доступа!"));
        QCOMPARE(seen.title, window.windowTitle());
        QCOMPARE(seen.icon, QMessageBox::Warning);

        Watch(seen);
        CurrentPrompt().ShowTitledMessage(&window, QString(), text, Prompt::Icon::Warning);
        QCOMPARE(seen.title, window.windowTitle()); // an empty title is never shown

        // With true the handler presses Yes, and Confirm must turn that into its true result.
        Watch(seen, true);
        QVERIFY(CurrentPrompt().Confirm(&window, QStringLiteral("Продолжить выполнение?")));
        QCOMPARE(seen.title, window.windowTitle());
        QCOMPARE(seen.icon, QMessageBox::Question);
    }

    // Qt's own save dialog holds the documents' long names and its list whole dates.
    void theFileDialogFitsNamesAndDates() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("sample.bbu")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString name =
            QStringLiteral("ОЦЕНКА ОСТАТОЧНОГО РЕСУРСА от 12_01_2023  1007  РП №08232.pdf");
        // Proves that the handler ran: if no dialog opened, its checks would be skipped and an
        // empty answer alone would satisfy the check on AskSaveFile.
        bool seen = false;
        test::WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            seen = true;
            // Width and height are limited separately to nine tenths of the free screen area: with
            // 1000 by 700 available, the limit is 900 by 630.
            const QSize wanted =
                QSize(kFileDialogWidth, kFileDialogHeight)
                    .boundedTo(dialog.screen()->availableGeometry().size() * 9 / 10);
            QCOMPARE(dialog.size(), wanted);
            // Qt's own dialog gives its detail list this object name; a native dialog would have
            // no such child.
            auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            // Day and month both have two digits, so the sample is not narrower than usual for
            // want of a digit.
            const QString date = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)),
                                                    QLocale::ShortFormat);
            QVERIFY(list->header()->sectionSize(kFileDialogDateColumn) >
                    list->fontMetrics().horizontalAdvance(date));
            // Ends the blocking AskSaveFile below, which must then report that no file was chosen.
            dialog.reject();
        });
        QVERIFY(!CurrentPrompt().AskSaveFile(
            nullptr, QStringLiteral("Сохранение протокола РП"), folder.path(), name,
            QStringLiteral("Файл отчета (*.pdf)"), QStringLiteral("pdf")));
        QVERIFY(seen);
    }

    void aFailureReachesAScriptedPromptWithTitleAndIcon() {
        // Constructing it is enough to make ShowFailure reach it instead of a real box, so it must
        // exist before that call. No Watch is needed here.
        test::ScriptedPrompt prompt;
        QWidget window;
        window.setWindowTitle(QStringLiteral("Регистратор параметров работы крана v4.4.0.8"));
        ShowFailure(&window, QStringLiteral("Файл справки не найден"));
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Файл справки не найден")});
        QCOMPARE(prompt.messageTitles, QStringList{window.windowTitle()});
        QCOMPARE(prompt.messageIcons, QList<Prompt::Icon>{Prompt::Icon::Warning});
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(PromptTest)
#include "prompt_test.moc"
