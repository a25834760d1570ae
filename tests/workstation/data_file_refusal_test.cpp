// A data file that is not exactly one recorder image is refused by every way into the window
// ("Открыть", drag and drop, the command line, "Начало"): the size message, and the reading on
// show stays the one that was there, with its validity.
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "model/data_file.h"
#include "model/recorder_image.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

using namespace kovl;

namespace {

using test::Find;

QString Text(const MainWindow& window, const char* name) {
    return Find<QLineEdit>(Find<QWidget>(&window, "tsMain"), name)->text();
}

void Drop(MainWindow& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Qt delivers a drop only where the drag entered and was accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

} // namespace

class DataFileRefusalTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString samplePath_, cutPath_;
    RecorderImage sample_;

    std::filesystem::path Executable() const {
        return ToPath(dir_->filePath(QStringLiteral("KOVL")));
    }

    // What the window shows of the sample, which a refused file must leave as it is.
    struct Shown {
        QString marka, cycles, panel1;
        bool valid = false;
    };
    static Shown Snapshot(const MainWindow& window) {
        return {Text(window, "eMarka"), Text(window, "eNcicl"),
                Find<QLabel>(&window, "StatusPanel1")->text(), window.dataValid()};
    }
    void ExpectUnchanged(const MainWindow& window, const Shown& before) const {
        const Shown now = Snapshot(window);
        QCOMPARE(now.marka, before.marka);
        QCOMPARE(now.cycles, before.cycles);
        QCOMPARE(now.panel1, before.panel1);
        QCOMPARE(now.valid, before.valid);
        QVERIFY(window.image().bytes == sample_.bytes);
    }
    QString SizeMessage() const { return QString::fromStdString(DataFileSizeText(kPageSize)); }

  private slots:
    void initTestCase() {
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        sample_ = GenerateSampleImage({1, false});
    }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        samplePath_ = dir_->filePath(QStringLiteral("sample.bbu"));
        QVERIFY(SaveDataFile(ToPath(samplePath_), sample_));
        // The first page of another recorder's file: its version bytes pass the check.
        const RecorderImage other = GenerateSampleImage({2, false});
        QVERIFY(!std::equal(other.bytes.begin(), other.bytes.begin() + kPageSize,
                            sample_.bytes.begin()));
        cutPath_ = dir_->filePath(QStringLiteral("cut.bbu"));
        QFile cut(cutPath_);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(reinterpret_cast<const char*>(other.bytes.data()), kPageSize);
    }

    void openDropAndBeginRefuseItOverAReading() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        prompt.openFiles.push_back(samplePath_);
        Find<QAction>(&window, "GetFromFile")->trigger();
        QVERIFY(window.dataValid());
        QVERIFY(prompt.messages.isEmpty());
        const Shown before = Snapshot(window);

        prompt.openFiles.push_back(cutPath_);
        Find<QAction>(&window, "GetFromFile")->trigger();
        QCOMPARE(prompt.messages, QStringList{SizeMessage()});
        ExpectUnchanged(window, before);

        Drop(window, cutPath_);
        QCOMPARE(prompt.messages, (QStringList{SizeMessage(), SizeMessage()}));
        ExpectUnchanged(window, before);

        prompt.openFiles.push_back(cutPath_);
        Find<QAction>(&window, "OpenPrev")->trigger();
        QCOMPARE(prompt.messages.size(), 3);
        QCOMPARE(prompt.messages.last(), SizeMessage());
        ExpectUnchanged(window, before);
        QVERIFY(Find<QAction>(&window, "OpenPrev")->isEnabled()); // still a reading to combine
        QVERIFY(Find<QAction>(&window, "SaveData")->isEnabled());
        // Failures: titled by the window, with the warning icon.
        QCOMPARE(prompt.messageTitles, QStringList(3, window.windowTitle()));
        QCOMPARE(prompt.messageIcons, QList<Prompt::Icon>(3, Prompt::Icon::Warning));
    }

    // Refused when the window is first shown: no path in the status bar, nothing to print.
    void commandLineFileIsRefused() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({cutPath_}), Executable());
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        QCOMPARE(prompt.messages, QStringList{SizeMessage()});
        QVERIFY(!window.dataValid());
        QVERIFY(Text(window, "eMarka").isEmpty());
        QVERIFY(!Find<QLabel>(&window, "StatusPanel1")->text().contains("cut.bbu"));
        QVERIFY(!Find<QToolButton>(&window, "tbPreview")->isEnabled());
        QVERIFY(!Find<QAction>(&window, "SaveData")->isEnabled());
        QVERIFY(std::all_of(window.image().bytes.begin(), window.image().bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
    }

    // "/try" skips the version check, never the size.
    void tryOpeningByTheToolbarStillChecksTheSize() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/try")}), Executable());
        window.show();
        prompt.openFiles.push_back(cutPath_);
        Find<QAction>(&window, "GetFromFile")->trigger();
        QCOMPARE(prompt.messages, QStringList{SizeMessage()});
        QVERIFY(!window.dataValid());
        QVERIFY(!Find<QToolButton>(&window, "tbPreview")->isEnabled());
    }
};

QTEST_MAIN(DataFileRefusalTest)
#include "data_file_refusal_test.moc"
