// The main window driven through its actions, with every dialog answered by the script.
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "model/Structu.h"
#include "model/data_file.h"
#include "model/ini_file.h"
#include "model/period_combination.h"
#include "model/recorder_image.h"
#include "qtui/looks.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/command_line.h"
#include "workstation/main_window.h"

using namespace kovl;

namespace {} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Lives for the whole run, unlike dir_, because the environment variables set in initTestCase
    // keep pointing into it.
    QTemporaryDir home_;
    // Replaced before each test. Resetting the pointer deletes the previous directory with its
    // KOVL.INI and images, so no settings carry over between tests.
    std::unique_ptr<QTemporaryDir> dir_;
    QString samplePath_;

    std::filesystem::path Executable() const {
        return ToPath(dir_->filePath(QStringLiteral("KOVL")));
    }

    QString WriteImage(const QString& name, const RecorderImage& image) const {
        const QString path = dir_->filePath(name);
        if (!SaveDataFile(ToPath(path), image))
            qFatal("cannot write a fixture");
        return path;
    }

    template <class T> static T* Find(const QObject* parent, const char* name) {
        return test::Find<T>(parent, name);
    }

    static QString Text(const MainWindow& window, const char* name) {
        return Find<QLineEdit>(Find<QWidget>(&window, "tsMain"), name)->text();
    }

    static QLabel* Panel(const MainWindow& window, int number) {
        const QByteArray name = "StatusPanel" + QByteArray::number(number);
        return Find<QLabel>(&window, name.constData());
    }

    static void Open(MainWindow& window, test::ScriptedPrompt& prompt, const QString& path) {
        prompt.openFiles.push_back(path);
        Find<QAction>(&window, "GetFromFile")->trigger();
    }

    // The text the image grid shows for an image byte.
    static QString GridCell(const MainWindow& window, std::size_t offset) {
        const QAbstractItemModel* grid = Find<QTableView>(&window, "sgRAM")->model();
        return grid->index(static_cast<int>(offset / 16) + 1, static_cast<int>(offset % 16) + 1)
            .data()
            .toString();
    }

    // The documents follow every load; saving and combining only a reading that passed its
    // check.
    static void ExpectLoadedButtons(const MainWindow& window, bool accepted = true) {
        QCOMPARE(Find<QAction>(&window, "OpenPrev")->isEnabled(), accepted);
        QCOMPARE(Find<QAction>(&window, "SaveData")->isEnabled(), accepted);
        for (const char* name : {"tbPreview", "tbPrint", "tbSaveHTML"})
            QVERIFY(Find<QToolButton>(&window, name)->isEnabled());
    }

    // Whether the window was on screen, painted, when each message came.
    struct MessageMoments {
        QList<bool> windowShown;
        explicit MessageMoments(test::ScriptedPrompt& prompt, const MainWindow& window) {
            prompt.onMessage = [this, &window](QWidget*, const QString&) {
                windowShown << (window.isVisible() && window.windowHandle() &&
                                window.windowHandle()->isExposed());
            };
        }
    };

  private slots:
    void initTestCase() {
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", home_.filePath(QStringLiteral("cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
    }

    // Runs before each test function. The directory must come first, since WriteImage puts the
    // sample into it.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        samplePath_ = WriteImage(QStringLiteral("sample.bbu"), GenerateSampleImage({1, false}));
    }

    void startsWithDefaultsAndWritesAdjusterAtClose() {
        test::ScriptedPrompt prompt;
        {
            MainWindow window(CommandLine{}, Executable());
            QCOMPARE(window.objectName(), QStringLiteral("TfMain"));
            QCOMPARE(window.windowTitle(),
                     QStringLiteral("Регистратор параметров работы крана v4.4.0.8"));
            QWidget* adjuster = Find<QWidget>(&window, "tsAdjuster");
            auto* fio = Find<QLineEdit>(adjuster, "eFIO_Naladchika");
            QVERIFY(fio->text().isEmpty());
            QVERIFY(!window.dataValid());
            QCOMPARE(Find<QLabel>(&window, "StatusPanel3")->text(),
                     QStringLiteral("Версия v4.4.0.8"));
            QVERIFY(Find<QWidget>(&window, "ProgressBar")->isHidden());
            window.show();
            fio->setText(QStringLiteral("Иванов И.И."));
            Find<QLineEdit>(adjuster, "eSrokDeistviya")->setText(QStringLiteral("2030"));
            QVERIFY(window.close());
        }
        const Outcome<IniFile> ini = IniFile::Load(Executable().parent_path() / "KOVL.INI");
        QVERIFY(ini.ok());
        QCOMPARE(ini.value().ReadString("Naladchik", "FIO", "-"), std::string("Иванов И.И."));
        QCOMPARE(ini.value().ReadString("Naladchik", "Srok", "-"), std::string("2030"));
        QCOMPARE(ini.value().ReadString("Naladchik", "MestoR", "-"), std::string());
        QCOMPARE(ini.value().ReadString("Naladchik", "Nomer", "-"), std::string());

        // Read back by the next start.
        MainWindow again(CommandLine{}, Executable());
        QCOMPARE(Find<QLineEdit>(Find<QWidget>(&again, "tsAdjuster"), "eFIO_Naladchika")->text(),
                 QStringLiteral("Иванов И.И."));
    }

    void commandLineFileIsLoadedWhenShown() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({samplePath_}), Executable());
        QVERIFY(!window.dataValid());
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        QVERIFY(window.dataValid());
        const Results& results = window.results();
        QVERIFY(!results.eMarka.empty());
        QCOMPARE(Text(window, "eMarka"), QString::fromStdString(results.eMarka));
        QCOMPARE(Text(window, "eRegNum"), QString::fromStdString(results.eRegNum));
        QCOMPARE(Text(window, "eKp"), QString::fromStdString(results.eKp));
        QCOMPARE(Find<QPlainTextEdit>(&window, "mInfo")->toPlainText(),
                 QString::fromStdString(results.infoText)
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        ExpectLoadedButtons(window);
        // A hint of the toolbar may hold panel 1 while the pointer is over it; it ends.
        QStatusTipEvent hintEnds{QString()};
        QApplication::sendEvent(&window, &hintEnds);
        QVERIFY(
            Find<QLabel>(&window, "StatusPanel1")->text().contains(QStringLiteral("sample.bbu")));
        QCOMPARE(Find<QTabWidget>(&window, "PageControl1")->currentIndex(), 0);
    }

    void trySwitchWithFileOpensNothing() {
        test::ScriptedPrompt prompt;
        const CommandLine line = ParseCommandLine({QStringLiteral("/try"), samplePath_});
        QVERIFY(line.skipVersionCheck);
        MainWindow window(line, Executable());
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        QVERIFY(!window.dataValid());
        QVERIFY(Text(window, "eMarka").isEmpty());
        QVERIFY(!Find<QToolButton>(&window, "tbPreview")->isEnabled());
    }

    void wrongExtensionIsRefused() {
        test::ScriptedPrompt prompt;
        const QString wrong = dir_->filePath(QStringLiteral("data.bbd"));
        QVERIFY(QFile::copy(samplePath_, wrong));
        MainWindow window(ParseCommandLine({wrong}), Executable());
        const MessageMoments moments(prompt, window);
        // Said once the window is there to say it over, not before.
        QVERIFY(prompt.messages.isEmpty());
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        QCOMPARE(prompt.messages, QStringList{QString::fromUtf8(kWrongExtensionMessage)});
        QCOMPARE(moments.windowShown, QList<bool>{true});
        QVERIFY(!window.dataValid());

        Open(window, prompt, wrong);
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages.last(), QString::fromUtf8(kWrongExtensionMessage));
        QCOMPARE(prompt.openTitles.last(),
                 QStringLiteral("Выбор файла данных регистратора параметров"));
        QVERIFY(!window.dataValid());
    }

    void rejectedVersionKeepsTheDisplays() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.show();
        Open(window, prompt, samplePath_);
        QVERIFY(window.dataValid());
        const QString marka = Text(window, "eMarka");
        QVERIFY(!marka.isEmpty());

        RecorderImage other = GenerateSampleImage({2, false});
        other.bytes[kDataVersionOffset] = 3;
        const QString rejected = WriteImage(QStringLiteral("other.bbu"), other);
        prompt.messages.clear();
        Open(window, prompt, rejected);
        QCOMPARE(prompt.messages, QStringList{QString::fromUtf8(kDataVersionMessage)});
        QVERIFY(!window.dataValid());
        QCOMPARE(Text(window, "eMarka"), marka);
        // The grid shows what the image now holds: the refused reading.
        QCOMPARE(window.image().bytes[kDataVersionOffset], std::uint8_t{3});
        QCOMPARE(GridCell(window, kDataVersionOffset), QStringLiteral("03"));
        ExpectLoadedButtons(window, false);
        QVERIFY(
            Find<QLabel>(&window, "StatusPanel1")->text().contains(QStringLiteral("other.bbu")));
    }

    void combinationRefusedThenAccepted() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.show();
        Open(window, prompt, samplePath_);
        QVERIFY(window.dataValid());

        prompt.messages.clear();
        prompt.openFiles.push_back(samplePath_);
        Find<QAction>(&window, "OpenPrev")->trigger();
        QCOMPARE(prompt.openTitles.last(), QStringLiteral("Выбор файла данных"));
        QCOMPARE(prompt.messages, QStringList{QString::fromUtf8(kWrongPreviousFileMessage)});
        QVERIFY(Find<QAction>(&window, "OpenPrev")->isEnabled());

        // The same recorder read a year earlier.
        RecorderImage previous = GenerateSampleImage({1, false});
        Timestamp stamp = ReadTimestamp(previous.page(kServicePage), 0);
        QVERIFY(TimestampValid(stamp));
        QVERIFY(stamp[4] > 0);
        stamp[4] = static_cast<std::uint8_t>(stamp[4] - 1);
        WriteTimestamp(previous.page(kServicePage), 0, stamp);
        const QString previousPath = WriteImage(QStringLiteral("previous.bbu"), previous);
        const std::string startBefore = window.results().eStartDateCheck;
        prompt.openFiles.push_back(previousPath);
        Find<QAction>(&window, "OpenPrev")->trigger();
        // Accepted: no message beyond the refusal before.
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(!Find<QAction>(&window, "OpenPrev")->isEnabled());
        QVERIFY(!Find<QAction>(&window, "SaveData")->isEnabled());
        QVERIFY(Find<QToolButton>(&window, "tbPreview")->isEnabled());
        QVERIFY(window.dataValid());
        QVERIFY(window.results().eStartDateCheck != startBefore);
        QCOMPARE(Text(window, "eStartDateCheck"),
                 QString::fromStdString(window.results().eStartDateCheck));
    }

    void gridEditsReachTheImageThatIsSaved() {
        test::ScriptedPrompt prompt;
        MainWindow window(ParseCommandLine({QStringLiteral("/Vrirwze")}), Executable());
        window.show();
        Open(window, prompt, samplePath_);
        constexpr std::size_t kOffset = 5000;
        const QString before = GridCell(window, kOffset);
        QCOMPARE(before, QStringLiteral("%1")
                             .arg(window.image().bytes[kOffset], 2, 16, QLatin1Char('0'))
                             .toUpper());
        const std::string kp = window.results().eKp;

        auto* editSwitch = Find<QPushButton>(&window, "sBitBtn11");
        editSwitch->click();
        auto* grid = Find<QTableView>(&window, "sgRAM");
        const QModelIndex cell = grid->model()->index(kOffset / 16 + 1, kOffset % 16 + 1);
        const QString typed =
            before == QStringLiteral("5A") ? QStringLiteral("A5") : QStringLiteral("5A");
        QVERIFY(grid->model()->setData(cell, typed));
        editSwitch->click();
        QCOMPARE(window.image().bytes[kOffset], typed == QStringLiteral("5A") ? 0x5A : 0xA5);
        QCOMPARE(GridCell(window, kOffset), typed);
        QCOMPARE(window.results().eKp, kp); // an edit does not decode the image again

        const QString target = dir_->filePath(QStringLiteral("edited.bbu"));
        prompt.saveFiles.push_back(target);
        Find<QAction>(&window, "SaveData")->trigger();
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(static_cast<std::uint8_t>(saved.readAll().at(kOffset)),
                 window.image().bytes[kOffset]);
    }

    void saveCancelledAndConfirmed() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.show();
        Open(window, prompt, samplePath_);

        Find<QAction>(&window, "SaveData")->trigger();
        QCOMPARE(prompt.saveTitles.last(),
                 QStringLiteral("Сохранение данных регистратора параметров"));
        QVERIFY(prompt.saveProposals.last().startsWith(QStringLiteral("РП от ")));
        QCOMPARE(Find<QLabel>(&window, "StatusPanel1")->text(),
                 QStringLiteral("Файл данных регистратора не сохранен!"));

        const QString target = dir_->filePath(QStringLiteral("saved.bbu"));
        prompt.saveFiles.push_back(target);
        Find<QAction>(&window, "SaveData")->trigger();
        QCOMPARE(QFileInfo(target).size(), qint64{393888});
        QVERIFY(
            Find<QLabel>(&window, "StatusPanel1")->text().contains(QStringLiteral("saved.bbu")));
        QFile saved(target), original(samplePath_);
        QVERIFY(saved.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), original.readAll());
    }

    void toolbarHasCaptionsHintsAndKeys() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } actions[] = {
            {"GetFromCopyr", "Загрузить", "Загрузить данные из ПСИ"},
            {"GetFromFile", "Открыть", "Открыть файл данных регистратора"},
            {"SaveData", "Сохранить", "Сохранить файл данных регистратора"},
            {"OpenPrev", "Начало", "Выбор файла данных начала отчетного периода"},
            {"Help", "Справка", "Вызов файла справки"},
            {"ShutDown", "Выход", "Прекращение работы программы"},
        };
        for (const auto& expected : actions) {
            auto* action = Find<QAction>(&window, expected.name);
            QCOMPARE(action->text(), QString::fromUtf8(expected.caption));
            QCOMPARE(action->toolTip(), QString::fromUtf8(expected.hint));
            QCOMPARE(action->statusTip(), QString::fromUtf8(expected.hint));
            QVERIFY(!action->shortcut().isEmpty());
            // Nothing to save or combine before a reading is loaded.
            const bool needsReading =
                QByteArray(expected.name) == "SaveData" || QByteArray(expected.name) == "OpenPrev";
            QCOMPARE(action->isEnabled(), !needsReading);
        }
        for (const char* name : {"tbPreview", "tbPrint", "tbSaveHTML"}) {
            auto* button = Find<QToolButton>(&window, name);
            QVERIFY(!button->isEnabled());
            QVERIFY(!button->toolTip().isEmpty());
        }
        // No reading device attached: the status bar says so, no box.
        Find<QAction>(&window, "GetFromCopyr")->trigger();
        QCOMPARE(prompt.messages.size(), 0);
        QCOMPARE(Find<QLabel>(&window, "StatusPanel1")->text(),
                 QStringLiteral("Прибор считывания информации не обнаружен!"));
        QVERIFY(Find<QAction>(&window, "GetFromCopyr")->isEnabled());
        // No help file next to the program.
        Find<QAction>(&window, "Help")->trigger();
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages.last().contains(QStringLiteral("registrator.html")));

        auto* pages = Find<QTabWidget>(&window, "PageControl1");
        QCOMPARE(pages->count(), 7);
        QCOMPARE(pages->tabText(0), QStringLiteral("Главная"));
        QCOMPARE(pages->tabText(5), QStringLiteral("Дополнительно..."));
        QVERIFY(!pages->isTabVisible(5));
    }

    void serviceSwitchShowsTheServiceParts() {
        test::ScriptedPrompt prompt;
        MainWindow plain(CommandLine{}, Executable());
        plain.show();
        QVERIFY(!Find<QWidget>(&plain, "ServiceAccessPanel")->isHidden());
        QVERIFY(Find<QWidget>(&plain, "gbThresholds")->isHidden());

        MainWindow service(ParseCommandLine({QStringLiteral("/Vrirwze")}), Executable());
        service.show();
        QVERIFY(Find<QTabWidget>(&service, "PageControl1")->isTabVisible(5));
        QVERIFY(Find<QWidget>(&service, "ServiceAccessPanel")->isHidden());
        QVERIFY(!Find<QWidget>(&service, "gbModules")->isHidden());
    }

    // "/alt" dresses the program in the second look; without it the desktop's look stays.
    void altSwitchChangesTheLook() {
        test::ScriptedPrompt prompt;
        const QColor plainWindow = QApplication::palette().color(QPalette::Window);
        {
            MainWindow plain(CommandLine{}, Executable());
            QCOMPARE(QApplication::palette().color(QPalette::Window), plainWindow);
        }
        MainWindow dressed(ParseCommandLine({QStringLiteral("/alt")}), Executable());
        QVERIFY(QApplication::palette().color(QPalette::Window) != plainWindow);
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        ApplyLook(false, 0); // the other tests keep the desktop's look
        QCOMPARE(QApplication::palette().color(QPalette::Window), plainWindow);
    }

    // A damaged settings file and a refused command-line file: both said over the painted
    // window, in the order they were found, and the program goes on with defaults.
    void startUpMessagesComeAfterTheWindowIsShown() {
        test::ScriptedPrompt prompt;
        const QString ini = dir_->filePath(QStringLiteral("KOVL.INI"));
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, '\0')); // zeros after a power cut
        }
        RecorderImage other = GenerateSampleImage({2, false});
        other.bytes[kDataVersionOffset] = 3;
        const QString refused = WriteImage(QStringLiteral("other.bbu"), other);
        MainWindow window(ParseCommandLine({refused}), Executable());
        const MessageMoments moments(prompt, window);
        QVERIFY(prompt.messages.isEmpty());
        window.show();
        QTRY_VERIFY(window.StartUpFinished());
        QCOMPARE(prompt.messages,
                 (QStringList{QString::fromStdString(DamagedSettingsMessage(ToPath(ini))),
                              QString::fromUtf8(kDataVersionMessage)}));
        QCOMPARE(moments.windowShown, (QList<bool>{true, true}));
        QVERIFY(!window.dataValid());
        // Defaults: the adjuster is empty, and the window still works.
        QVERIFY(Find<QLineEdit>(&window, "eFIO_Naladchika")->text().isEmpty());
        Open(window, prompt, samplePath_);
        QVERIFY(window.dataValid());
    }

    // Nothing to save (an all-zero image) and no reading to combine before a load.
    void saveAndBeginWaitForAReading() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.show();
        auto* save = Find<QAction>(&window, "SaveData");
        auto* begin = Find<QAction>(&window, "OpenPrev");
        QVERIFY(!save->isEnabled() && !begin->isEnabled());
        save->trigger();
        begin->trigger();
        QVERIFY(prompt.saveTitles.isEmpty() && prompt.openTitles.isEmpty());
        // Cancelled: still nothing loaded.
        Find<QAction>(&window, "GetFromFile")->trigger();
        QVERIFY(!save->isEnabled() && !begin->isEnabled());
        Open(window, prompt, samplePath_);
        QVERIFY(save->isEnabled() && begin->isEnabled());
        const QString target = dir_->filePath(QStringLiteral("saved.bbu"));
        prompt.saveFiles.push_back(target);
        save->trigger();
        QCOMPARE(QFileInfo(target).size(), qint64(kImageSize));
    }

    // Four panels in a row from the left edge, each as wide as the layout asks and its text
    // needs; a hint shows in panel 1 and moves none of them.
    void statusPanelsStandInOrderFromTheLeft() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Open(window, prompt, samplePath_);
        QStatusTipEvent none{QString()};
        QApplication::sendEvent(&window, &none);
        const int widths[] = {400, 100, 100, 200};
        QList<QRect> placed;
        for (int i = 0; i < 4; ++i) {
            QLabel* panel = Panel(window, i + 1);
            QVERIFY(panel->isVisible());
            const QRect rect(panel->mapTo(&window, QPoint(0, 0)), panel->size());
            QVERIFY2(rect.width() >= widths[i], qPrintable(QString::number(rect.width())));
            QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) <=
                    panel->contentsRect().width());
            if (i > 0)
                QVERIFY(rect.left() >= placed.last().right());
            placed << rect;
        }
        QVERIFY(placed.first().left() <= 8);
        QCOMPARE(Find<QLabel>(&window, "StatusPanel3")->text(), QStringLiteral("Версия v4.4.0.8"));
        auto* panel1 = Find<QLabel>(&window, "StatusPanel1");
        QVERIFY(panel1->text().contains(QStringLiteral("sample.bbu")));

        // The pointer moves on to a button after the news of the open.
        QCursor::setPos(QCursor::pos() + QPoint(3, 3));
        QStatusTipEvent hint(QStringLiteral("Открыть файл данных регистратора"));
        QApplication::sendEvent(&window, &hint);
        QCOMPARE(panel1->text(), QStringLiteral("Открыть файл данных регистратора"));
        for (int i = 0; i < 4; ++i) {
            QLabel* panel = Panel(window, i + 1);
            QVERIFY(panel->isVisible());
            QCOMPARE(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size()), placed[i]);
        }
        QApplication::sendEvent(&window, &none);
        QVERIFY(panel1->text().contains(QStringLiteral("sample.bbu")));
    }

    // "Справка" hands the manual next to the program to the desktop's opener, at the section of
    // the page in front ("Главная"), through the page that forwards to it.
    void helpOpensTheManualNextToTheProgram() {
        test::ScriptedPrompt prompt;
        const QString manual = dir_->filePath(QStringLiteral("registrator.html"));
        {
            QFile file(manual);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        }
        // An opener that writes down what it was given.
        const QString opened = dir_->filePath(QStringLiteral("opened.txt"));
        const QString opener = dir_->filePath(QStringLiteral("opener.sh"));
        {
            QFile file(opener);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > ") + QFile::encodeName(opened) +
                       ".part && mv " + QFile::encodeName(opened) + ".part " +
                       QFile::encodeName(opened) + "\n");
        }
        QVERIFY(
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray before = qgetenv("KOVL_OPEN_COMMAND");
        qputenv("KOVL_OPEN_COMMAND", QFile::encodeName(opener));
        MainWindow window(CommandLine{}, Executable());
        window.show();
        Find<QAction>(&window, "Help")->trigger();
        qputenv("KOVL_OPEN_COMMAND", before);
        QVERIFY(prompt.messages.isEmpty());
        QTRY_VERIFY(QFile::exists(opened));
        QFile file(opened);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QFile forwarding(QString::fromLocal8Bit(file.readAll()));
        QVERIFY2(forwarding.open(QIODevice::ReadOnly), qPrintable(forwarding.fileName()));
        const QRegularExpressionMatch target = QRegularExpression(QStringLiteral("url=([^\"]+)\""))
                                                   .match(QString::fromUtf8(forwarding.readAll()));
        QVERIFY(target.hasMatch());
        const QUrl url(target.captured(1));
        QCOMPARE(url.toLocalFile(), manual);
        QCOMPARE(url.fragment(), QStringLiteral("main"));
    }

    // The build puts the manual and every picture it shows next to the program.
    void theManualLiesNextToTheProgram() {
        // The directory is fixed at compile time by the build. This test looks at the real program
        // directory, not at the temporary one.
        const QDir bin(QStringLiteral(KOVL_BIN_DIR));
        QFile manual(bin.filePath(QStringLiteral("registrator.html")));
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
        const QString html = QString::fromUtf8(manual.readAll());
        for (const QString& section :
             {QStringLiteral("Главная"), QStringLiteral("Статистическая информация"),
              QStringLiteral("Оперативные данные"), QStringLiteral("Данные за период"),
              QStringLiteral("/try"), QStringLiteral("KOVL.INI")})
            QVERIFY2(html.contains(section), qPrintable(section));
        // Captures what stands between src=" and the next quote. The result is taken relative to
        // the program directory, the way a browser resolves it from the manual's place.
        const QRegularExpression picture(QStringLiteral("src=\"([^\"]+)\""));
        int pictures = 0;
        for (const QRegularExpressionMatch& match : picture.globalMatch(html)) {
            QVERIFY2(QFileInfo(bin.filePath(match.captured(1))).isFile(),
                     qPrintable(match.captured(1)));
            ++pictures;
        }
        // Without a lower limit the loop above would also pass for a manual in which no picture
        // was found.
        QVERIFY(pictures >= 4);
    }

    // The page the inspector sees first: no sideways scrolling on a 1366 x 768 laptop, and
    // every number and date whole.
    void mainPageFitsALaptopScreen() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString full = WriteImage(QStringLiteral("full.bbu"), GenerateSampleImage({7, true}));
        for (const QString& path : {samplePath_, full}) {
            Open(window, prompt, path);
            QVERIFY(window.dataValid());
            QTest::qWait(20);
            auto* scroll = Find<QScrollArea>(&window, "tsMainScroll");
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
            QWidget* page = Find<QWidget>(&window, "tsMain");
            QVERIFY(page->width() <= scroll->viewport()->width());
            for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                if (!edit->isVisible() || edit->text().isEmpty())
                    continue;
                const int room = edit->width() - 8;
                QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                         qPrintable(edit->objectName() + u':' + edit->text()));
            }
            auto* modes = Find<QTreeWidget>(page, "lvGruz");
            for (int column = 0; column < modes->columnCount(); ++column) {
                int widest = modes->header()->fontMetrics().horizontalAdvance(
                    modes->headerItem()->text(column));
                for (int row = 0; row < modes->topLevelItemCount(); ++row)
                    widest = std::max(widest, modes->fontMetrics().horizontalAdvance(
                                                  modes->topLevelItem(row)->text(column)));
                QVERIFY2(modes->columnWidth(column) >= widest,
                         qPrintable(modes->headerItem()->text(column)));
            }
        }
    }

    void everyMainPageFieldHasALabel() {
        test::ScriptedPrompt prompt;
        MainWindow window(CommandLine{}, Executable());
        QWidget* page = Find<QWidget>(&window, "tsMain");
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        const QList<QLineEdit*> edits = page->findChildren<QLineEdit*>();
        QVERIFY(edits.size() >= 33);
        for (QLineEdit* edit : edits) {
            const bool labelled = std::any_of(labels.begin(), labels.end(), [edit](QLabel* label) {
                return label->buddy() == edit;
            });
            QVERIFY2(labelled || !edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
        }
        QCOMPARE(Find<QLineEdit>(page, "eMarka")->maxLength(), 32);
        QCOMPARE(Find<QLineEdit>(page, "eGroup")->maxLength(), 2);
        QCOMPARE(Find<QLineEdit>(page, "eEnter")->maxLength(), 20);
    }
};

// Creates the application object before the tests run, which widgets need. The class sits in this
// .cpp file, so its generated .moc has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
