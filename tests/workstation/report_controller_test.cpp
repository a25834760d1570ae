// The document flow of the main window: menus, row-limit dialog, temporary file, view, print and
// save, driven through the real menus and buttons with every dialog answered by a script.
//
// main() points TMPDIR at a fresh folder before the application starts, so the temporary
// document ($temp$.html) of these tests never lands in the real temporary folder.

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include <sys/stat.h>

#include "analysis/decode_pipeline.h"
#include "analysis/format.h"
#include "model/Structu.h"
#include "model/cp1251.h"
#include "model/identification_page.h"
#include "reports/report_kind.h"
#include "reports/report_lines.h"
#include "tests/qtui/support/file_contents.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/workstation/support/documents_test_main.h"
#include "tools/sample/sample_generator.h"
#include "workstation/report_controller.h"

using kovl::ReportKind;
using kovl::test::ReadAll;

namespace {

// Puts known content in a file, so a test can tell a file left alone from one that was replaced.
// The file is closed when the function returns, so the text is on disk before the caller goes on.
void WriteMarker(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("old");
}

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

// The documents take the conventions the window's session was given; anything but the system's
// shows a controller that asks the system.
kovl::LocaleFormat SessionLocale() {
    return kovl::LocaleFormat{.decimalSeparator = ";"};
}

// The image and its analysis are made once; window, controller and labels are new for each test.
// The folder lasts for the whole class, so files written by one test are still there in the next.
// Each flow is checked by its traces: the temporary file, the target, the prompt's records and the
// labels sent.
class ReportControllerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        image_ = kovl::GenerateSampleImage({1, false});
        const auto id = kovl::DecodeIdentificationPage(image_.page(kovl::kIdentificationPage));
        // The analysis takes its date from the set-up day stored on the identification page of the
        // same image. The result is reused by every test and by Expected(), so it has to be valid
        // before the first one starts.
        results_ =
            kovl::AnalyseImage(image_, kovl::DateTimeFromDayNumber(id.regSetupDay), true, {});
        QVERIFY(results_.valid);
        specialist_.eFIO_Naladchika = "Иванов И. И.";
    }

    void init() {
        QVERIFY(folder_.isValid());
        // The temporary path is the same for all tests, and some of them leave a document there on
        // purpose. Without the removal, a flow that wrote nothing could pass on the previous
        // test's file.
        QFile::remove(TempPath());
        labels_.clear();
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // The object names are what Button() searches by, and the window owns the buttons as their
        // parent.
        for (const char* name : {"tbPreview", "tbPrint", "tbSaveHTML"}) {
            auto* button = new QToolButton(window_.get());
            button->setObjectName(QString::fromLatin1(name));
            button->setText(QString::fromLatin1(name));
            layout->addWidget(button);
        }
        kovl::ReportController::Sources sources;
        // Results and image are handed out by reference, the assessment and the adjuster as copies
        // made at each call. A test may therefore change resource_ after init() and still see the
        // change in the next document. The locale is different: it is copied here, once.
        sources.results = [this]() -> const kovl::Results& { return results_; };
        sources.image = [this]() -> const kovl::RecorderImage& { return image_; };
        sources.resource = [this] { return resource_; };
        sources.locale = locale_;
        sources.specialist = [this] { return specialist_; };
        sources.sendLabel = [this](const QString& label) { labels_ << label; };
        sources.programFolder = folder_.path();
        // cleanup() destroys the window and the next init() overwrites this pointer, so it is
        // meaningful only within one test.
        controller_ = new kovl::ReportController(window_.get(), sources);
        controller_->Attach(Button("tbPreview"), Button("tbPrint"), Button("tbSaveHTML"));
        window_->show();
        // The window must really be on screen, because buttonClickBuildsProtocolTwo() sends a
        // mouse click to a position on a button.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void menusCarryEveryDocument() {
        // The digit is the first one in the names of a menu's items: 1 for view, 2 for print and 3
        // for save. The other tests rely on this naming when they pick an item.
        const struct {
            const char* menu;
            const char* button;
            int digit;
        } menus[] = {{"PopMenuView", "tbPreview", 1},
                     {"PopMenuPrint", "tbPrint", 2},
                     {"PopMenuSave", "tbSaveHTML", 3}};
        for (const auto& m : menus) {
            auto* menu = window_->findChild<QMenu*>(QString::fromLatin1(m.menu));
            QVERIFY2(menu, m.menu);
            QCOMPARE(Button(m.button)->menu(), menu);
            // In this mode a click on the face of the button acts directly and only the arrow
            // opens the menu.
            QCOMPARE(Button(m.button)->popupMode(), QToolButton::MenuButtonPopup);
            // The five documents and the resource assessment.
            QCOMPARE(menu->actions().size(), 6);
            for (int tag = 1; tag <= 6; ++tag) {
                QAction* item = menu->actions().at(tag - 1);
                // Tags count from 1 and the table from 0, so tag 6 is described by entry 5.
                const auto& info = kovl::kReportKinds.at(static_cast<std::size_t>(tag - 1));
                // The menu's digit comes first and the document's tag second: the save menu's
                // fourth document is MenuItem34. The same tag is stored in the item's data.
                QCOMPARE(item->objectName(), QStringLiteral("MenuItem%1%2").arg(m.digit).arg(tag));
                QCOMPARE(item->data().toInt(), tag);
                QCOMPARE(item->text(), Text(info.menuCaption));
                QCOMPARE(item->statusTip(), Text(info.menuHint));
            }
        }
    }

    void viewWritesEveryDocument() {
        kovl::test::ScriptedPrompt prompt;
        // The loop stops at 5 because the sixth document asks for no row limit, and the answer
        // queued for it would never be used.
        for (int tag = 1; tag <= 5; ++tag) {
            const auto kind = static_cast<ReportKind>(tag);
            // Removing the file in each pass proves that every kind writes its own document and
            // does not leave the preceding one to be read.
            QFile::remove(TempPath());
            prompt.texts.push_back(QStringLiteral("5"));
            Item(QStringLiteral("MenuItem1%1").arg(tag))->trigger();

            const QByteArray bytes = ReadAll(TempPath());
            QVERIFY(bytes.startsWith(
                "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"));
            QVERIFY(bytes.contains("charset=windows-1251"));
            QCOMPARE(bytes, Expected(kind, 5));
            QCOMPARE(prompt.textCaptions.last(), Text(kovl::ReportKindDetails(kind).documentName));
            // The dialog opens with a proposed limit derived from the results, and the answer 5
            // replaces it.
            QCOMPARE(prompt.textInitials.last(), Text(kovl::ProposedRowLimit(results_)));
        }
        // Each of the five views sends exactly one label.
        QCOMPARE(labels_, QStringList(5, QStringLiteral("OPER_SAVE")));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(controller_->TemporaryReportPath(), TempPath());
    }

    // The assessment comes from the window (the reading as loaded, never the combination), and
    // the document lists no cycles, so no row limit is asked.
    void resourceDocumentAsksNoRowLimit() {
        kovl::test::ScriptedPrompt prompt;
        resource_ = kovl::AssessImageResource(image_);
        // The altered text exists only in the object the window supplies. A controller that
        // computed the assessment from the image itself would produce a document without it.
        resource_.elements[0].state = "из окна";
        Item(QStringLiteral("MenuItem16"))->trigger();
        QVERIFY(prompt.textCaptions.isEmpty());
        QVERIFY(prompt.messages.isEmpty());
        const QByteArray bytes = ReadAll(TempPath());
        QVERIFY(bytes.contains("charset=windows-1251"));
        QVERIFY(bytes.contains(kovl::Utf8ToCp1251("из окна").c_str()));
        QCOMPARE(bytes, Expected(ReportKind::Resource, 0, locale_, &resource_));
        QCOMPARE(labels_, QStringList{QStringLiteral("OPER_SAVE")});

        const QString target = folder_.filePath(QStringLiteral("resource.html"));
        // The second half runs the save menu with the same assessment. Again only the file name is
        // queued, so a row-limit question would show up in textCaptions.
        prompt.saveFiles.push_back(target);
        Item(QStringLiteral("MenuItem36"))->trigger();
        QCOMPARE(ReadAll(target), Expected(ReportKind::Resource, 0, locale_, &resource_));
        QVERIFY(prompt.textCaptions.isEmpty());
    }

    void documentsTakeTheSessionsConventions() {
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("5"));
        Item(QStringLiteral("MenuItem12"))->trigger();
        const QByteArray bytes = ReadAll(TempPath());
        QCOMPARE(bytes, Expected(ReportKind::Protocol2, 5));
        // The second comparison gives the first its weight: if the document held no number
        // affected by the locale, both would be equal and the match would prove nothing about the
        // session's conventions.
        QVERIFY(bytes != Expected(ReportKind::Protocol2, 5, kovl::LocaleFormat{}));
    }

    void cancelledRowLimitBuildsNothingButIsReported() {
        kovl::test::ScriptedPrompt prompt; // no answers: every dialog is cancelled
        // The marker shows whether a document was built. One item from each menu is triggered and
        // the text must still be "old" afterwards. Each one asked for the limit, hence three
        // captions, and none reached the save or printer dialog.
        WriteMarker(TempPath());
        Item(QStringLiteral("MenuItem11"))->trigger();
        Item(QStringLiteral("MenuItem25"))->trigger();
        Item(QStringLiteral("MenuItem33"))->trigger();
        QCOMPARE(ReadAll(TempPath()), QByteArray("old"));
        QCOMPARE(prompt.textCaptions.size(), 3);
        QVERIFY(prompt.saveTitles.isEmpty());
        QCOMPARE(prompt.printerRequests, 0);
        // View and save tell the monitor; print does not.
        QCOMPARE(labels_, QStringList(2, QStringLiteral("OPER_SAVE")));
    }

    void textThatIsNoNumberGivesTenRows() {
        // With ten cycles or fewer, limits of 10 and 11 would list the same rows, and the last
        // check could not tell them apart.
        QVERIFY2(results_.lvLast.size() > 10, "the sample needs more than ten cycles");
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("abc"));
        Item(QStringLiteral("MenuItem12"))->trigger();
        const QByteArray bytes = ReadAll(TempPath());
        QCOMPARE(bytes, Expected(ReportKind::Protocol2, 10));
        QVERIFY(bytes != Expected(ReportKind::Protocol2, 11));
    }

    void buttonClickBuildsProtocolTwo() {
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("3"));
        QToolButton* preview = Button("tbPreview");
        // The click lands 4 pixels from the left edge at half height, on the face of the button
        // and away from the arrow that would open the menu.
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(4, preview->height() / 2));
        QCOMPARE(prompt.textCaptions, QStringList{QStringLiteral("ПРОТОКОЛ №2")});
        QCOMPARE(ReadAll(TempPath()), Expected(ReportKind::Protocol2, 3));
        QCOMPARE(labels_, QStringList{QStringLiteral("OPER_SAVE")});
    }

    void saveMovesTheDocumentOverTheTarget() {
        kovl::test::ScriptedPrompt prompt;
        const QString target = folder_.filePath(QStringLiteral("saved.html"));
        // The target already exists, so the save has to replace its content without an error
        // message.
        WriteMarker(target);
        prompt.texts.push_back(QStringLiteral("2"));
        prompt.saveFiles.push_back(target);
        Item(QStringLiteral("MenuItem34"))->trigger();

        // The document is moved, not copied: after a successful save nothing remains under the
        // temporary name.
        QVERIFY(!QFile::exists(TempPath()));
        QCOMPARE(ReadAll(target), Expected(ReportKind::Protocol4, 2));
        QCOMPARE(controller_->LastSavedPath(), target);
        QCOMPARE(prompt.saveTitles, QStringList{QStringLiteral("Сохранение протокола РП")});
        // The dialog is offered a folder below the program folder the controller was given in
        // init(), not the working directory.
        QCOMPARE(prompt.saveFolders, QStringList{folder_.path() + QStringLiteral("/Отчеты")});
        const std::string title = kovl::ReportTitle(ReportKind::Protocol4, results_);
        QCOMPARE(prompt.saveProposals.first(), Text(kovl::ProposedReportFileName(title)));
        // The proposal is derived from the document's title, but a colon must not get into the
        // file name.
        QVERIFY(!prompt.saveProposals.first().contains(QLatin1Char(':')));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(labels_, QStringList{QStringLiteral("OPER_SAVE")});
    }

    void saveToAnotherFileSystemCopiesTheDocument() {
        // A file cannot be renamed from one file system to another, so here the document has to be
        // copied and the temporary one removed. The test needs a target on a different device from
        // the temporary folder and is skipped when the folder cannot be made or both lie on the
        // same device.
        QTemporaryDir other(QStringLiteral("/dev/shm/kovl-report-XXXXXX"));
        if (!other.isValid() ||
            QStorageInfo(other.path()).device() == QStorageInfo(QDir::tempPath()).device())
            QSKIP("no second file system to save to");
        kovl::test::ScriptedPrompt prompt;
        const QString target = other.filePath(QStringLiteral("saved.html"));
        prompt.texts.push_back(QStringLiteral("2"));
        prompt.saveFiles.push_back(target);
        Item(QStringLiteral("MenuItem32"))->trigger();
        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(!QFile::exists(TempPath()));
        QCOMPARE(ReadAll(target), Expected(ReportKind::Protocol2, 2));
    }

    void cancelledSaveKeepsTheTemporaryDocument() {
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("2"));
        // The row limit is answered but no file name is queued, so the save dialog counts as
        // cancelled. By then the document has been built, and it stays under its temporary name.
        Item(QStringLiteral("MenuItem31"))->trigger();
        QCOMPARE(prompt.saveTitles.size(), 1);
        QCOMPARE(ReadAll(TempPath()), Expected(ReportKind::Protocol1, 2));
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(labels_, QStringList{QStringLiteral("OPER_SAVE")});
    }

    void failedSaveSaysSoAndKeepsTheDocument() {
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("2"));
        // The folder "missing" is never created, so the target cannot be opened or renamed into
        // place.
        prompt.saveFiles.push_back(folder_.filePath(QStringLiteral("missing/saved.html")));
        Item(QStringLiteral("MenuItem35"))->trigger();
        // The reason the writer gives, naming the file.
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages.first().startsWith(QStringLiteral("Не удалось записать файл «")) &&
                     prompt.messages.first().contains(QStringLiteral("missing/saved.html")),
                 qPrintable(prompt.messages.first()));
        QCOMPARE(ReadAll(TempPath()), Expected(ReportKind::Journal, 2));
        // The controller is new in this test, so the path stays empty unless the failed save
        // recorded it by mistake.
        QVERIFY(controller_->LastSavedPath().isEmpty());
    }

    // A link chosen as the target keeps leading to the document it names, now the new one.
    void saveThroughALinkReplacesItsTarget() {
        kovl::test::ScriptedPrompt prompt;
        const QString real = folder_.filePath(QStringLiteral("real.html"));
        const QString link = folder_.filePath(QStringLiteral("link.html"));
        WriteMarker(real);
        QVERIFY(QFile::link(real, link));
        prompt.texts.push_back(QStringLiteral("2"));
        prompt.saveFiles.push_back(link);
        Item(QStringLiteral("MenuItem32"))->trigger();
        QVERIFY(prompt.messages.isEmpty());
        // Renaming the document onto the link would replace the link itself and leave the old text
        // in the real file. The three checks together rule that out: the link is still a link,
        // still names the same file, and that file holds the new document.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(ReadAll(real), Expected(ReportKind::Protocol2, 2));
    }

    // A pipe (or a device) is not a document file: refused, nothing written into it.
    void saveOntoAPipeIsRefused() {
        kovl::test::ScriptedPrompt prompt;
        const QString pipe = folder_.filePath(QStringLiteral("pipe.html"));
        // An ordinary open of a pipe for writing waits until somebody reads from it, and nobody
        // does here. The controller must recognise the target by its kind, or the test would hang
        // instead of failing.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        prompt.texts.push_back(QStringLiteral("2"));
        prompt.saveFiles.push_back(pipe);
        Item(QStringLiteral("MenuItem32"))->trigger();
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages.first().startsWith(QStringLiteral("Не удалось записать файл «")),
                 qPrintable(prompt.messages.first()));
        QFileInfo info(pipe);
        // The pipe is still there and is not a regular file, so it was not replaced by the
        // document either. It is examined without being opened, since reading it would wait for a
        // writer.
        QVERIFY(info.exists() && !info.isFile());
        QCOMPARE(ReadAll(TempPath()), Expected(ReportKind::Protocol2, 2));
        QFile::remove(pipe);
    }

    void unwritableTemporaryFileIsReported() {
        kovl::test::ScriptedPrompt prompt;
        QVERIFY(QDir().mkdir(TempPath())); // a folder in the way cannot be replaced by a file
        prompt.texts.push_back(QStringLiteral("2"));
        Item(QStringLiteral("MenuItem11"))->trigger();
        // The folder is removed before the checks, because a failed check returns at once.
        // QFile::remove() in init() does not delete folders, so one left behind would break every
        // later test.
        QDir().rmdir(TempPath());
        QCOMPARE(prompt.messages.size(), 1);
        const QString title = Text(kovl::ReportTitle(ReportKind::Protocol1, results_));
        QVERIFY2(prompt.messages.first().startsWith(QStringLiteral("Ошибка формирования:\n ") +
                                                    title + QStringLiteral("\n")),
                 qPrintable(prompt.messages.first()));
        // The message must be longer than its fixed heading and title, meaning that some reason
        // follows them.
        QVERIFY(prompt.messages.first().size() >
                (QStringLiteral("Ошибка формирования:\n ") + title + QStringLiteral("\n")).size());
    }

    void viewerThatCannotStartIsReported() {
        kovl::test::ScriptedPrompt prompt;
        const QByteArray saved = qgetenv("KOVL_OPEN_COMMAND");
        // The command names a program that does not exist, so the document is written but its
        // viewer cannot be started. The variable is restored before the first check, so a failure
        // here does not pass the broken command on to later tests.
        qputenv("KOVL_OPEN_COMMAND", "/nonexistent/viewer");
        prompt.texts.push_back(QStringLiteral("2"));
        Item(QStringLiteral("MenuItem13"))->trigger();
        qputenv("KOVL_OPEN_COMMAND", saved);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages.first().startsWith(QStringLiteral("Ошибка формирования:\n ")));
        QVERIFY(prompt.messages.first().contains(QStringLiteral("/nonexistent/viewer")));
    }

    void cancelledPrintPrintsNothing() {
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("2"));
        // The row limit is given and only the printer dialog is refused. The dialog must have been
        // asked for once, and printing sends no label, whether or not it is confirmed.
        prompt.printerAnswer = false;
        Item(QStringLiteral("MenuItem22"))->trigger();
        QCOMPARE(prompt.printerRequests, 1);
        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(labels_.isEmpty());
        // The document was still built first.
        QCOMPARE(ReadAll(TempPath()), Expected(ReportKind::Protocol2, 2));
    }

    void confirmedPrintRendersTheDocument() {
        const QString pdf = folder_.filePath(QStringLiteral("printed.pdf"));
        kovl::test::ScriptedPrompt prompt;
        prompt.texts.push_back(QStringLiteral("3"));
        prompt.printerAnswer = true;
        // The prompt directs the printer to a file, so no real printer is needed. The checks are
        // coarse: the output starts as a PDF does and has more than 2000 bytes, which says that
        // something was rendered but not what.
        prompt.printToPdf = pdf;
        Item(QStringLiteral("MenuItem21"))->trigger();
        QVERIFY(prompt.messages.isEmpty());
        const QByteArray bytes = ReadAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.size() > 2000);
    }

  private:
    // The path is worked out afresh on each call from the temporary folder of the process.
    // viewWritesEveryDocument() checks that the controller reports the same path.
    QString TempPath() const { return QDir::tempPath() + QStringLiteral("/$temp$.html"); }
    QToolButton* Button(const char* name) const {
        return window_->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QAction* Item(const QString& name) const {
        auto* item = window_->findChild<QAction*>(name);
        // A name that is not found ends the whole run with that name in the message, where a null
        // pointer would crash in the caller without saying which item was missing.
        if (!item)
            qFatal("no menu item %s", qPrintable(name));
        return item;
    }
    QByteArray Expected(ReportKind kind, int rowLimit) const {
        return Expected(kind, rowLimit, locale_);
    }
    // Builds the document directly with the report functions, from the test's own results, image
    // and adjuster. Equality therefore shows that the controller passed on the right kind, limit,
    // locale and assessment; it does not judge the content of the report itself.
    QByteArray Expected(ReportKind kind, int rowLimit, const kovl::LocaleFormat& locale,
                        const kovl::ResourceAssessment* resource = nullptr) const {
        kovl::ReportContext context{results_, image_, specialist_, "KOVL", locale, nullptr};
        // Left null for the five ordinary documents; the resource tests pass the same object that
        // the window's source hands to the controller.
        context.resource = resource;
        const std::string bytes = kovl::ReportBytes(
            kovl::BuildReport(kind, context, kovl::ReportTitle(kind, results_), rowLimit));
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

    kovl::RecorderImage image_;
    kovl::Results results_;
    kovl::SpecialistInfo specialist_;
    kovl::ResourceAssessment resource_;
    // The same value goes to the controller in init() and to Expected() by default, so both sides
    // format numbers alike unless a test passes another locale.
    kovl::LocaleFormat locale_ = SessionLocale();
    QTemporaryDir folder_;
    QStringList labels_;
    std::unique_ptr<QWidget> window_;
    kovl::ReportController* controller_ = nullptr;
};

int main(int argc, char** argv) {
    return kovl::test::RunDocumentsTest<ReportControllerTest>(argc, argv);
}

#include "report_controller_test.moc"
