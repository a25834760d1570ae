// "Загрузить" and "Записать в ПСИ" in the real window against psi-emu on a pseudo-terminal,
// named by "Main"/"PSIPort" of KOVL.INI: the reading lands in the window with the run's texts
// and progress while the window stays alive and no second run starts; a short page keeps the
// image held before; several devices ask for the port; the write-back sends the assembled pages
// 0..7 and reads them back, and an unanswered page or one the device did not keep is a failure.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/data_file.h"
#include "model/file_reader.h"
#include "model/service_page.h"
#include "protocol/reading_device_discovery.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/modal_dialogs.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tests/serial/emulator_process.h"
#include "tests/workstation/support/program_folder.h"
#include "tests/workstation/support/window_on_emulator.h"
#include "workstation/command_line.h"
#include "workstation/dialogs/operator_dialog.h"
#include "workstation/dialogs/port_choice_dialog.h"
#include "workstation/main_window.h"
#include "workstation/reading_device_runner.h"

using namespace kovl;
using test::EmulatorProcess;
using test::Find;

namespace {

// Drives the main window through its own actions and buttons while an emulator process plays the
// device, then compares three things: the image the window holds, the texts it shows, and the
// files the emulator read or wrote. A test arms its answer to a modal dialog first and then
// triggers the action, because the trigger returns only when the run is over. Message boxes are
// collected by the scripted prompt, so an empty list means that the run raised none. The program
// folder and the sample file are shared by the tests; windows, prompts and emulators belong to one
// test each.
std::unique_ptr<RecorderImage> ReadImage(const QString& path) {
    auto bytes = ReadFileBytes(ToPath(path), kImageSize);
    // Only a file of exactly kImageSize bytes counts as an image; a missing, shorter or longer one
    // gives null.
    if (!bytes || bytes.value().size() != kImageSize)
        return nullptr;
    auto image = std::make_unique<RecorderImage>();
    LoadImageFromBytes(*image, bytes.value());
    return image;
}

QString StatusText(const MainWindow& window) {
    return Find<QLabel>(&window, "StatusPanel1")->text();
}

// The four-iterator form of std::equal compares the lengths as well, so a short page never matches
// the beginning of a longer one.
bool SamePages(ConstBytes a, ConstBytes b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Takes width bytes at offset, cuts them at the first zero byte and converts the rest to UTF-8.
// Without the cut the padding would stay in the string and no comparison with a literal would
// hold: a 7-character code in an 8-byte field leaves one such byte. A field with no zero byte is
// used at its full width. The caller must keep offset + width within the page.
std::string Field(ConstBytes page, std::size_t offset, std::size_t width) {
    std::string text(reinterpret_cast<const char*>(page.data() + offset), width);
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return Cp1251ToUtf8(text);
}

// Clicks near the left edge, where the indicator is. The default point is the widget's centre, and
// in a box stretched wider than its text that can fall outside the part that reacts to the mouse.
void Click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class ReadingDeviceWindowTest : public QObject {
    Q_OBJECT

  private:
    // Outlives the single tests, so a port name written through NamePort stays until it is written
    // again; a test that builds its window directly has to name the port first.
    test::ProgramFolder folder_;
    QString sample_;

    // The callers each pass a name and a seed of their own, so that one test's file is not
    // overwritten by another's.
    QString Sample(const char* name, std::uint32_t seed) {
        return folder_.WriteSample(QString::fromLatin1(name), seed);
    }

    // The identification dialog of the write-back, answered as the operator does.
    static void IdentifyAs(const QString& name, const QString& code, bool confirm = true) {
        // The captures are copies because the lambda runs later, when the dialog opens, and by
        // then this function has returned and its parameters may be gone.
        test::WhenModal<OperatorDialog>([=](OperatorDialog& ident) {
            ident.eOperator->setText(name);
            ident.ePassword->setText(code);
            if (confirm)
                Find<QPushButton>(&ident, "bOK")->click();
            else
                Find<QPushButton>(&ident, "bCancel")->click();
        });
    }

  private slots:
    // Runs once before the other slots; if it fails, Qt Test runs none of them, so they can rely
    // on sample_.
    void initTestCase() {
        sample_ = folder_.PrepareWithSample();
        QVERIFY(!sample_.isEmpty());
    }

    void loadReadsTheDeviceWhileTheWindowStaysAlive() {
        const QString served = Sample("served.bbu", 2);
        // Slow enough that the run lasts many timer periods.
        test::WindowOnEmulator device(folder_, {served.toStdString(), "--slow-ms", "2"});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* pages = Find<QTabWidget>(&window, "PageControl1");
        // Leaves the first page on purpose, so that the check for index 0 after the run shows that
        // the load itself brought that page to the front.
        pages->setCurrentIndex(3);
        auto* load = Find<QAction>(&window, "GetFromCopyr");
        auto* progress = Find<QProgressBar>(&window, "ProgressBar");

        int ticks = 0, secondRuns = 0;
        int lastValue = -1, rises = 0;
        // These flags start true and are only ever and-ed, so a single bad sample during the run
        // leaves them false for good.
        bool heldMeanwhile = true, shownMeanwhile = true, statusMeanwhile = true;
        bool closeRefused = false;
        QTimer timer;
        timer.setInterval(5);
        // Fires inside trigger() below, which it can do only if the run keeps processing events; a
        // run that blocked the window would leave ticks at 0.
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            // Counts growth between two samples. lastValue starts at -1, so the first sample only
            // sets the base and is not counted.
            if (progress->value() > lastValue && lastValue >= 0)
                ++rises;
            lastValue = progress->value();
            heldMeanwhile = heldMeanwhile && !load->isEnabled() &&
                            !Find<QAction>(&window, "GetFromFile")->isEnabled() &&
                            !Find<QAction>(&window, "PkrSave")->isEnabled();
            shownMeanwhile = shownMeanwhile && progress->isVisible() &&
                             progress->maximum() == static_cast<int>(kPageCount);
            statusMeanwhile =
                statusMeanwhile &&
                StatusText(window) == QStringLiteral("Подождите, идет загрузка данных ...");
            // Once, in the middle of the run, tries to start a second run and to close the window.
            // secondRuns counts the attempt, not a run that started; it shows that this branch was
            // reached.
            if (ticks == 10) {
                load->trigger(); // disabled: nothing
                ++secondRuns;
                window.close();
                closeRefused = window.isVisible();
            }
        });
        timer.start();
        // Returns only after the run has ended, so the timer has to be started before it.
        load->trigger();
        timer.stop();

        // Guards the flags below: they would also be true if the timer had hardly fired during the
        // run.
        QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
        QVERIFY(rises > 10);
        QCOMPARE(secondRuns, 1);
        QVERIFY(heldMeanwhile);
        QVERIFY(shownMeanwhile);
        QVERIFY(statusMeanwhile);
        QVERIFY(closeRefused);

        QVERIFY(window.dataValid());
        // The emulator's own file is the reference, so a page lost, repeated or out of place shows
        // up as a difference.
        QVERIFY(window.image().bytes == ReadImage(served)->bytes);
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(StatusText(window), QStringLiteral("Данные загружены в программу"));
        // The progress bar is hidden and also set back to 0, ready for the next run.
        QVERIFY(!progress->isVisible());
        QCOMPARE(progress->value(), 0);
        QVERIFY(load->isEnabled());
        QVERIFY(Find<QAction>(&window, "GetFromFile")->isEnabled());
        QVERIFY(Find<QAction>(&window, "SaveData")->isEnabled());
        QVERIFY(Find<QAction>(&window, "PkrSave")->isEnabled());
        QVERIFY(Find<QToolButton>(&window, "tbPreview")->isEnabled());
        QCOMPARE(pages->currentIndex(), 0); // "Главная" in front
        QCOMPARE(Find<QLineEdit>(&window, "eMarka")->text(),
                 QString::fromStdString(window.results().eMarka));
        QVERIFY(!window.results().eMarka.empty());
        window.close();
        QVERIFY(!window.isVisible()); // closes once the run is over
    }

    void aShortPageFailsTheRunAndKeepsTheImageHeldBefore() {
        const QString served = Sample("other.bbu", 3);
        test::WindowOnEmulator device(folder_, {served.toStdString(), "--short-page", "17"});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        test::OpenDataFile(window, prompt, sample_);
        // A copy, not a reference: the comparison after the run needs the bytes as they were
        // before it.
        const auto before = std::make_unique<RecorderImage>(window.image());
        const std::string marka = window.results().eMarka;

        Find<QAction>(&window, "GetFromCopyr")->trigger();
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messageTitles, QStringList{QStringLiteral("Прибор считывания информации")});
        QCOMPARE(prompt.messageIcons.value(0), Prompt::Icon::Warning);
        // The message has to name the page that failed, the one given to --short-page.
        QVERIFY2(prompt.messages[0].contains(QStringLiteral("страница 17")),
                 qPrintable(prompt.messages[0]));
        QCOMPARE(StatusText(window), QStringLiteral("Данные не загружены в программу"));
        // Nothing received before the failure may reach the window: the image and the results
        // derived from it stay those of the opened file.
        QVERIFY(window.image().bytes == before->bytes);
        QVERIFY(window.dataValid());
        QCOMPARE(window.results().eMarka, marka);
        QVERIFY(!Find<QProgressBar>(&window, "ProgressBar")->isVisible());
        QVERIFY(Find<QAction>(&window, "GetFromCopyr")->isEnabled());
        window.close();
    }

    void aStrayByteOnTheLineDoesNotShiftTheReading() {
        // It lands in front of page 51, whose own last byte is then left over: page 51 is
        // asked for again, and the window holds the image as the device has it.
        const QString served = Sample("strayed.bbu", 6);
        test::WindowOnEmulator device(folder_, {served.toStdString(), "--stray-after", "50"});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        Find<QAction>(&window, "GetFromCopyr")->trigger();
        // Asking again for a page is not reported to the operator; should a message appear after
        // all, its text becomes the failure text.
        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.messages.join('|')));
        QCOMPARE(StatusText(window), QStringLiteral("Данные загружены в программу"));
        QVERIFY(window.dataValid());
        QVERIFY(window.image().bytes == ReadImage(served)->bytes);
        window.close();
    }

    void aPortThatDoesNotOpenIsReported() {
        // A path inside the program folder where no terminal exists, so opening it fails without
        // any emulator running.
        folder_.NamePort(folder_.FilePath(QStringLiteral("no-such-terminal")).toStdString());
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        Find<QAction>(&window, "GetFromCopyr")->trigger();
        QCOMPARE(prompt.messages.size(), 1);
        // Only the beginning of the message is fixed here; what follows it is left open.
        QVERIFY(prompt.messages[0].startsWith(
            QStringLiteral("Не возможно открыть последовательный порт")));
        QCOMPARE(prompt.messageIcons.value(0), Prompt::Icon::Warning);
        QVERIFY(!window.dataValid());
        QVERIFY(Find<QAction>(&window, "GetFromCopyr")->isEnabled());
        QVERIFY(!Find<QAction>(&window, "PkrSave")->isEnabled()); // nothing loaded to write
        window.close();
    }

    void severalDevicesAskForThePortOnEveryLoad() {
        const QString servedA = Sample("a.bbu", 4), servedB = Sample("b.bbu", 5);
        // Declared before the window and captured by reference below, so both emulators are still
        // there whenever the discovery is called.
        EmulatorProcess a({servedA.toStdString()}), b({servedB.toStdString()});
        QVERIFY(a.running() && b.running());
        // With no port named in the settings, the load has to go through the discovery.
        folder_.NamePort("");
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, folder_.Executable());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* runner = window.findChild<ReadingDeviceRunner*>();
        QVERIFY(runner);
        // Replaces the search of the machine's ports, so that the result is exactly the two
        // pseudo-terminals, in sorted order, whatever else is connected.
        runner->SetDiscovery([&] {
            ReadingDeviceDiscovery found;
            found.ports = {a.port(), b.port()};
            std::sort(found.ports.begin(), found.ports.end());
            found.foundDescription = std::string(kReadingDeviceName);
            return found;
        });
        int asked = 0;
        // Arms the answer for one dialog, so it is called again before each load. The port is
        // copied into the lambda, which runs after this call has returned, while asked is shared
        // to count the dialogs.
        auto choose = [&](const std::string& port) {
            test::WhenModal<PortChoiceDialog>([&asked, port](PortChoiceDialog& form) {
                ++asked;
                // Entries are found by their text, so the test does not depend on which of the two
                // ports sorts first.
                for (QRadioButton* entry : form.RadioGroup1->findChildren<QRadioButton*>())
                    if (entry->text() == QString::fromStdString(port))
                        entry->setChecked(true);
                form.Button1->click();
            });
        };
        choose(b.port());
        Find<QAction>(&window, "GetFromCopyr")->trigger();
        QCOMPARE(asked, 1);
        QVERIFY(window.image().bytes == ReadImage(servedB)->bytes);
        // The second load picks the other port. One of the two choices is therefore not the
        // preselected entry, and a window that ignored the choice would fail one of the image
        // comparisons.
        choose(a.port());
        Find<QAction>(&window, "GetFromCopyr")->trigger();
        QCOMPARE(asked, 2); // every load asks again
        QVERIFY(window.image().bytes == ReadImage(servedA)->bytes);
        QVERIFY(prompt.messages.isEmpty());
        window.close();
    }

    void writeBackSendsTheAssembledPagesAndClearsTheOperations() {
        const QString saved = folder_.FilePath(QStringLiteral("written.bbu"));
        test::WindowOnEmulator device(folder_, {"--save", saved.toStdString()});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::OpenDataFile(window, prompt, sample_);
        // Taken before any box is clicked, because the selected operations are written into the
        // window's own image.
        const auto loaded = std::make_unique<RecorderImage>(window.image());

        auto* pages = Find<QTabWidget>(&window, "PageControl1");
        pages->setCurrentIndex(3);
        Find<QTabWidget>(&window, "PageControl2")->setCurrentIndex(0);
        Click(Find<QCheckBox>(&window, "chbProgram"));
        Click(Find<QCheckBox>(&window, "chbSetRTC"));
        Find<QDateEdit>(&window, "RTCDate")->setDate(QDate(2018, 3, 5));
        Find<QTimeEdit>(&window, "RTCTime")->setTime(QTime(14, 7));
        // Has to come before the click: the dialog opens inside click(), which returns only when
        // the write is finished.
        IdentifyAs(QStringLiteral("Петров П. П."), QStringLiteral("*08232*"));
        Find<QPushButton>(&window, "bPkrSave")->click();

        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Данные успешно записаны в память!")});
        QCOMPARE(StatusText(window), QStringLiteral("Данные записаны на ПСИ"));
        QVERIFY(!Find<QCheckBox>(&window, "chbProgram")->isChecked());
        QVERIFY(!Find<QCheckBox>(&window, "chbSetRTC")->isChecked());
        // The window clears the operations after the write, while the device keeps the byte as it
        // was sent, 0x09, checked below.
        QCOMPARE(window.image().page(kServicePage)[kRequestedOperationsOffset], std::uint8_t{0});
        QVERIFY(!Find<QTabWidget>(&window, "PageControl2")->isTabEnabled(2));
        QVERIFY(Find<QLineEdit>(&window, "eRegSetup")->isReadOnly());
        // The emulator is ended, with exit code 0, before the file it saves is read.
        QCOMPARE(device.emulator.Stop(), 0);

        const auto written = ReadImage(saved);
        QVERIFY(written);
        const ConstBytes page7 = written->page(kServicePage);
        // 0x09 is 0x01 | 0x08, one bit for each of the two boxes checked above; the second byte
        // must hold the same value.
        QCOMPARE(page7[kRequestedOperationsOffset], std::uint8_t{0x09});
        QCOMPARE(page7[kRequestedOperationsCopyOffset], std::uint8_t{0x09});
        // Minute, hour, day, month and the year less 2000, at bytes 5 to 9: 14:07 on 5 March 2018
        // gives 7, 14, 5, 3, 18.
        const std::uint8_t clock[] = {7, 14, 5, 3, 18};
        QVERIFY(std::equal(std::begin(clock), std::end(clock), page7.begin() + 5));
        // The name entered in the dialog goes into two fields, at 10 and at 84; the field at 47
        // keeps what the file had.
        QCOMPARE(Field(page7, 10, 32), std::string("Петров П. П."));
        QCOMPARE(Field(page7, 84, 32), std::string("Петров П. П."));
        QCOMPARE(Field(page7, 47, 32), Field(loaded->page(kServicePage), 47, 32));
        QCOMPARE(Field(page7, kAccessCodeOffset, 8), std::string("*08232*"));
        // Pages 0..6 as they were in memory (the version bytes already 2, 0, 0); nothing after 7.
        for (std::size_t page = 0; page < kServicePage; ++page)
            QVERIFY2(SamePages(written->page(page), loaded->page(page)),
                     qPrintable(QString::number(page)));
        // Pages 0 to 7 fill the first 8 * kPageSize bytes, so a write to page 8 or later would
        // leave something other than zero here.
        QVERIFY(std::all_of(written->bytes.begin() + 8 * kPageSize, written->bytes.end(),
                            [](std::uint8_t byte) { return byte == 0; }));
        window.close();
    }

    void anUnansweredPageFailsTheWriteBack() {
        test::WindowOnEmulator device(folder_, {"--no-answer", "write", "--no-answer-page", "3"});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        test::OpenDataFile(window, prompt, sample_);
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(3);
        Click(Find<QCheckBox>(&window, "chbProgram"));
        IdentifyAs(QStringLiteral("Петров"), QStringLiteral("*08232*"));
        // Uses the action, where the test above uses the button bPkrSave; both lead to the same
        // identification and write.
        Find<QAction>(&window, "PkrSave")->trigger();
        QCOMPARE(prompt.messages, QStringList{QStringLiteral("Ошибка при записи кода доступа!")});
        // The message box gives only the general text; the page number stands in the status panel.
        QVERIFY(StatusText(window).contains(QStringLiteral("страница 3")));
        // Nothing reported as done: the operation stays selected for another try.
        QVERIFY(Find<QCheckBox>(&window, "chbProgram")->isChecked());
        // A failed write must release the controls just as a successful one does.
        QVERIFY(Find<QAction>(&window, "GetFromCopyr")->isEnabled());
        QVERIFY(Find<QAction>(&window, "PkrSave")->isEnabled());
        window.close();
    }

    void aDeviceThatDoesNotKeepThePagesIsNamed() {
        test::WindowOnEmulator device(folder_, {"--store-nothing"});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        test::OpenDataFile(window, prompt, sample_);
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(3);
        Click(Find<QCheckBox>(&window, "chbProgram"));
        IdentifyAs(QStringLiteral("Петров"), QStringLiteral("*08232*"));
        Find<QAction>(&window, "PkrSave")->trigger();
        // The pages are accepted and the fault shows only on reading back; as none was kept, the
        // first page, 0, is the one named.
        QCOMPARE(prompt.messages,
                 QStringList{QStringLiteral(
                     "Данные в приборе считывания отличаются от записанных (страница 0)")});
        QVERIFY(StatusText(window).startsWith(
            QStringLiteral("Данные в приборе считывания отличаются от записанных")));
        // Nothing reported as done: the operation stays selected for another try.
        QVERIFY(Find<QCheckBox>(&window, "chbProgram")->isChecked());
        QVERIFY(Find<QAction>(&window, "PkrSave")->isEnabled());
        window.close();
    }

    void aCancelledIdentificationSendsNothing() {
        const QString log = folder_.FilePath(QStringLiteral("headers.log"));
        test::WindowOnEmulator device(folder_, {"--log", log.toStdString()});
        QVERIFY(device.ready());
        MainWindow& window = device.window;
        test::ScriptedPrompt& prompt = device.prompt;
        test::OpenDataFile(window, prompt, sample_);
        const auto before = std::make_unique<RecorderImage>(window.image());
        const bool editableBefore = window.results().regSetupEditable;
        Find<QTabWidget>(&window, "PageControl1")->setCurrentIndex(3);
        Click(Find<QCheckBox>(&window, "chbEditPKR"));
        // Checking the box changes the image at once, before any write, so the state to keep after
        // cancelling is this one and not the image as loaded.
        const auto selected = std::make_unique<RecorderImage>(window.image());
        // The fields are filled in and the dialog is then cancelled, so it is the button that
        // decides, not empty input.
        IdentifyAs(QStringLiteral("Петров"), QStringLiteral("*08232*"), false);
        Find<QAction>(&window, "PkrSave")->trigger();
        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(window.image().bytes == selected->bytes);
        // Only the bit of the checked box differs from the loaded image.
        QCOMPARE(selected->page(kServicePage)[kRequestedOperationsOffset],
                 static_cast<std::uint8_t>(before->page(kServicePage)[kRequestedOperationsOffset] |
                                           0x02));
        // The installation date closes only after a write that got past the identification.
        QCOMPARE(window.results().regSetupEditable, editableBefore);
        QCOMPARE(device.emulator.Stop(), 0);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An empty log means that no request reached the device at all, not even one to read. The
        // file must still open, so a log that was never created does not pass for an empty one.
        QCOMPARE(file.size(), qint64{0});
        window.close();
    }
};

// Supplies main() with a QApplication; the moc include below is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(ReadingDeviceWindowTest)
#include "reading_device_window_test.moc"
