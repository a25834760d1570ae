// F1 and "Справка" open the manual at the section of the page or dialog in front, through the
// desktop opener's stand-in: the pages, the resource sub-page, the reporting period, the service
// options, the operation viewer (modal), the fleet summary and the installer dialog; every
// section the window names is in the manual.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include "model/data_file.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/opener_recorder.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/dialogs/fleet_dialog.h"
#include "workstation/dialogs/operation_viewer.h"
#include "workstation/help_sections.h"
#include "workstation/main_window.h"
#include "workstation/pages/operational_page.h"

using namespace kovl;

namespace {

// Reads the manual from the build folder, not the copy beside the program. A file that cannot be
// opened gives an empty string, which the caller has to check.
QString ManualText() {
    QFile manual(QStringLiteral(KOVL_BIN_DIR "/registrator.html"));
    return manual.open(QIODevice::ReadOnly) ? QString::fromUtf8(manual.readAll()) : QString();
}

} // namespace

class HelpContextsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_; // the program's folder, with the build's manual beside the program
    std::unique_ptr<test::ScriptedPrompt> prompt_;
    std::unique_ptr<test::OpenerRecorder> opener_;
    std::unique_ptr<MainWindow> window_;

    QString Manual() const { return folder_.filePath(QStringLiteral("registrator.html")); }

    // The section the opener was sent to; the page must forward to the manual beside the program.
    QString OpenedSection() {
        // Failures come back as text in angle brackets, so a failed comparison shows whether
        // nothing was opened or where the page led. A destination of registrator.html#viewer in
        // the program's folder gives "viewer".
        const QString opened = opener_->Opened();
        if (opened.isEmpty())
            return QStringLiteral("<nothing opened>");
        const QUrl destination = test::OpenerRecorder::Destination(opened);
        // toLocalFile leaves the fragment out, so the file is compared on its own and the section
        // is taken separately.
        if (destination.toLocalFile() != Manual())
            return QStringLiteral("<opened ") + destination.toString() + u'>';
        return destination.fragment();
    }

    void PressF1(QWidget* widget) {
        // A widget has keyboard focus only while its window is active, and the window system may
        // grant activation late, hence the wait before setFocus and another after it. The key then
        // goes to the very widget whose help section is wanted.
        widget->activateWindow();
        QTRY_VERIFY(widget->window()->isActiveWindow());
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        QTest::keyClick(widget, Qt::Key_F1);
    }

    QTabWidget* Pages() { return test::Find<QTabWidget>(window_.get(), "PageControl1"); }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        qputenv("XDG_DATA_HOME", folder_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", folder_.filePath(QStringLiteral("cache")).toUtf8());
        // The window is told below that its program is KOVL in this folder, so the manual has to
        // lie next to that path.
        QVERIFY(QFile::copy(QStringLiteral(KOVL_BIN_DIR "/registrator.html"), Manual()));
        const std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
        GenerateSampleImageInto(*image, {1, false});
        // The sample is saved as a real file because the window loads it by path further down.
        QVERIFY(SaveDataFile(std::filesystem::path(folder_.filePath("sample.bbu").toStdString()),
                             *image));
        // One window for every case: each sets the page and the focus it needs.
        test::ScriptedPrompt startUp;
        // QtTest runs initTestCase before the first init, so prompt_ is still null here and
        // startUp takes its place until this function ends.
        window_ = std::make_unique<MainWindow>(
            ParseCommandLine({QStringLiteral("/Vrirwze")}),
            std::filesystem::path(folder_.filePath(QStringLiteral("KOVL")).toStdString()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Start-up goes on in the event loop after show, so the recording is opened only once it
        // has finished.
        QTRY_VERIFY(window_->StartUpFinished());
        window_->OpenChosenFile(folder_.filePath(QStringLiteral("sample.bbu")));
        QVERIFY(window_->dataValid());
        // Start-up and loading must not bring up a message; if one appears, its text becomes the
        // reason for the failure.
        QVERIFY2(startUp.messages.isEmpty(), qPrintable(startUp.messages.join(u'\n')));
    }

    void init() {
        prompt_ = std::make_unique<test::ScriptedPrompt>();
        opener_ = std::make_unique<test::OpenerRecorder>(folder_.path());
    }

    void cleanup() {
        opener_.reset();
        // Applies to each test: help has to open without any message to the user. The prompt is
        // released only after its messages have been read.
        QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join(u'\n')));
        prompt_.reset();
    }

    void cleanupTestCase() { window_.reset(); }

    void everySectionIsInTheManual() {
        const QString manual = ManualText();
        QVERIFY(!manual.isEmpty());
        // The contents anchor is checked by itself in addition to the list of sections below.
        QVERIFY(manual.contains(QStringLiteral("id=\"%1\"").arg(kWorkstationContents)));
        // On failure the anchor itself is the message, so a section missing from the manual can be
        // identified at once.
        for (const HelpSection& section : WorkstationHelpSections())
            QVERIFY2(manual.contains(QStringLiteral("id=\"%1\"").arg(Q(section.anchor))),
                     section.anchor.data());
    }

    // F1 on the tab bar of each page: that page's section.
    void f1OpensThePageInFront_data() {
        // QtTest runs the test once for each row. The page number is the tab's position, so
        // reordering the tabs means changing this table.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("section");
        QTest::newRow("Главная") << 0 << "main";
        QTest::newRow("Статистическая информация") << 1 << "statistics";
        QTest::newRow("Оперативные данные") << 2 << "operational";
        QTest::newRow("Сервис") << 3 << "operations";
        QTest::newRow("Режимы") << 4 << "modes";
        QTest::newRow("Дополнительно...") << 5 << "extra";
        QTest::newRow("Имитатор прибора") << 6 << "simulator";
    }

    void f1OpensThePageInFront() {
        QFETCH(int, page);
        QFETCH(QString, section);
        Pages()->setCurrentIndex(page);
        // The focus is put on the tab bar, outside the page's controls, so that the page decides
        // the section and not a control with a section of its own.
        PressF1(Pages()->tabBar());
        QCOMPARE(OpenedSection(), section);
    }

    // A control inside a page: the section of its own help context.
    void f1OpensTheControlsSection_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("section");
        // The same page gives "main" from the tab bar, so "begin" can come only from this
        // control's own context.
        QTest::newRow("reporting period") << 0 << "eStartDateCheck"
                                          << "begin";
        QTest::newRow("set clock") << 3 << "chbSetRTC"
                                   << "set-clock";
        QTest::newRow("change identification") << 3 << "chbEditPKR"
                                               << "change-identification";
        QTest::newRow("normalisation correction") << 3 << "chbNormir"
                                                  << "normalisation-correction";
        QTest::newRow("erase") << 3 << "chbErase"
                               << "erase";
        QTest::newRow("program parameters") << 3 << "chbProgram"
                                            << "program-parameters";
        QTest::newRow("period list") << 2 << "lvLasts"
                                     << "period";
        // This list ends up at the section of its page, unlike the period list above, which has
        // its own.
        QTest::newRow("last cycles") << 2 << "lvLast"
                                     << "operational";
    }

    void f1OpensTheControlsSection() {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QString, section);
        // The page is brought to the front first: a control on a hidden tab is not visible and
        // could not take the focus.
        Pages()->setCurrentIndex(page);
        auto* widget = test::Find<QWidget>(window_.get(), qPrintable(control));
        // The period list is on the second sub-page of "Оперативные данные".
        test::Find<QTabWidget>(window_.get(), "pcOperational")
            ->setCurrentIndex(control == QStringLiteral("lvLasts") ? 1 : 0);
        // Fails here straight away if the control is on another page, without waiting for a focus
        // that cannot come.
        QVERIFY(widget->isVisible());
        PressF1(widget);
        QCOMPARE(OpenedSection(), section);
    }

    // A sub-page with a section of its own: "Остаточный ресурс" of the statistics.
    void f1OnTheResourceSubPage() {
        Pages()->setCurrentIndex(1);
        auto* resource = test::Find<QWidget>(window_.get(), "tsResource");
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent.
        auto* statistics = qobject_cast<QTabWidget*>(resource->parentWidget()->parentWidget());
        QVERIFY(statistics);
        statistics->setCurrentWidget(resource);
        // The focus is on the outer tab bar, yet the sub-page in front must win over the
        // "statistics" section of its page. The list inside the sub-page has to give the same
        // answer.
        PressF1(Pages()->tabBar());
        QCOMPARE(OpenedSection(), QStringLiteral("resource"));
        PressF1(test::Find<QWidget>(window_.get(), "lvResource"));
        QCOMPARE(OpenedSection(), QStringLiteral("resource"));
        // The window is shared, and the tests that expect "statistics" on this page need a
        // sub-page without a section of its own in front.
        statistics->setCurrentIndex(0);
    }

    // "Справка" in the toolbar: the section of the page the operator is on.
    void helpActionOpensThePageInFront() {
        Pages()->setCurrentIndex(1);
        Pages()->tabBar()->setFocus();
        // The action is triggered directly, with no key press, so this covers the toolbar's way to
        // the help.
        test::Find<QAction>(window_.get(), "Help")->trigger();
        QCOMPARE(OpenedSection(), QStringLiteral("statistics"));
    }

    // The operation viewer is modal: the window's own F1 action waits, F1 still opens help.
    void f1InTheModalViewerOpensItsSection() {
        auto* page = window_->findChild<OperationalPage*>(QStringLiteral("OperationalPage"));
        QVERIFY(page);
        Pages()->setCurrentIndex(2);
        // Takes the first cycle that has its operation; the loop stops as soon as row is no longer
        // -1.
        int row = -1;
        for (std::size_t i = 0; i < window_->results().lvLast.size() && row < 0; ++i)
            if (window_->results().lvLast[i].hasOperation)
                row = static_cast<int>(i);
        QVERIFY2(row >= 0, "the sample needs a cycle with its operation in the log");
        QString section;
        // The runner is called with the viewer while OpenViewerFor is under way, so F1 is pressed
        // with the modal dialog still open. A failed check leaves only the lambda; section then
        // stays empty and the comparison at the end fails too.
        page->SetViewerRunner([&](OperationViewer& viewer) {
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            // Confirms that the viewer really blocks the main window; otherwise F1 might be
            // answered by the window's own action.
            QCOMPARE(QApplication::activeModalWidget(), &viewer);
            PressF1(&viewer);
            section = OpenedSection();
        });
        page->OpenViewerFor(page->LastList(), row);
        QCOMPARE(section, QStringLiteral("viewer"));
    }

    void f1InTheFleetSummary() {
        // The action asks for a folder, and this one holds sample.bbu, so the summary has a
        // recording to read.
        prompt_->folders.push_back(folder_.path());
        test::Find<QAction>(window_.get(), "FleetSummary")->trigger();
        auto* dialog = test::Find<FleetDialog>(window_.get(), "FleetDialog");
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The run ends before F1 is pressed, so the background reading is over by the time the
        // dialog is hidden.
        QTRY_VERIFY(!dialog->running());
        PressF1(test::Find<QWidget>(dialog, "lvFleet"));
        QCOMPARE(OpenedSection(), QStringLiteral("fleet"));
        dialog->hide();
    }

    void f1InTheInstallerDialog() {
        auto* dialog = test::Find<QWidget>(window_.get(), "TfYstanovcshik");
        // The dialog already exists as part of the window and is shown directly, without going
        // through the command that normally opens it.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        PressF1(dialog);
        QCOMPARE(OpenedSection(), QStringLiteral("installer"));
        // Hidden again so that it does not stay in front of the shared window.
        dialog->hide();
    }
};

// The test object is created after the application and so destroyed before it, which widgets
// require. The return value is that of qExec, nonzero when a test fails.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    HelpContextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_contexts_test.moc"
