// Settings files and program folders: defaults for what a file lacks, foreign keys kept on a
// write, the per-user folders when the program's own folder cannot be written.

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/ini_file.h"
#include "qtui/program_folders.h"
#include "qtui/settings_file.h"
#include "qtui/text_conversion.h"

using namespace kovl;

namespace {

// Binary mode keeps line ends and Windows-1251 bytes exactly as they are on disk. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The tests work in temporary folders of their own and share only home_, which stands in for the
// user's configuration and data folders.
class SettingsFileTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Without a valid folder the setup fails here and Qt Test skips the tests. The two
        // variables keep the per-user folders out of the real home of whoever runs this, and their
        // different names let the tests tell settings from data.
        QVERIFY(home_.isValid());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
    }

    void missingFileGivesTheDefaults() {
        QTemporaryDir dir;
        // The file is never created: reading a missing one is no error, and each lookup returns
        // the fallback it was given.
        const IniFile ini = ReadSettingsFile(ToPath(dir.filePath(QStringLiteral("none.ini"))));
        QCOMPARE(ini.ReadString("Main", "Naladchik", "Мастер"), std::string("Мастер"));
        QCOMPARE(ini.ReadInteger("Main", "Interval", 300), 300);
    }

    void updateKeepsEveryOtherKey() {
        QTemporaryDir dir;
        const auto path = ToPath(dir.filePath(QStringLiteral("KOVL.INI")));
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the update reads it. The two escaped bytes are Windows-1251 letters, expected
        // back below as UTF-8 text.
        std::ofstream(path, std::ios::binary)
            << "[Main]\r\nServiceCode=abc\r\n[Naladchik]\r\nFIO=old\r\nOther=\xCA\xEE\r\n";
        // The callback edits what was loaded from the file: it replaces FIO and adds Srok. Other
        // and ServiceCode are not mentioned, so they survive only if the whole content is written
        // back.
        const Status saved = UpdateSettingsFile(path, [](IniFile& ini) {
            ini.WriteString("Naladchik", "FIO", "Иванов");
            ini.WriteString("Naladchik", "Srok", "2030");
        });
        QVERIFY(saved.ok());
        const IniFile ini = ReadSettingsFile(path);
        QCOMPARE(ini.ReadString("Naladchik", "FIO", ""), std::string("Иванов"));
        QCOMPARE(ini.ReadString("Naladchik", "Srok", ""), std::string("2030"));
        QCOMPARE(ini.ReadString("Naladchik", "Other", ""), std::string("Ко"));
        QCOMPARE(ini.ReadString("Main", "ServiceCode", ""), std::string("abc"));
        // Windows-1251 on disk, as the programs always wrote it.
        QVERIFY(ReadAll(path).find("FIO=\xC8\xE2\xE0\xED\xEE\xE2") != std::string::npos);
        // It may hold an access code: only its owner reads it.
        QCOMPARE(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    void updateCreatesAMissingFile() {
        QTemporaryDir dir;
        const auto path = ToPath(dir.filePath(QStringLiteral("new.ini")));
        // Unlike an unreadable file, a missing one does not stop the update: the callback still
        // runs and its key ends up in a new file.
        QVERIFY(
            UpdateSettingsFile(path, [](IniFile& ini) { ini.WriteInteger("Main", "N", 7); }).ok());
        QCOMPARE(ReadSettingsFile(path).ReadInteger("Main", "N", 0), 7);
    }

    void unreadableFileIsLeftAlone() {
        QTemporaryDir dir;
        // A folder where the file should be: it exists but cannot be read as a file.
        const auto path = ToPath(dir.filePath(QStringLiteral("folder.ini")));
        std::filesystem::create_directory(path);
        bool changed = false;
        // The flag shows that the update gives up before calling the callback, so nothing is built
        // on content that could not be read.
        const Status saved = UpdateSettingsFile(path, [&changed](IniFile&) { changed = true; });
        QVERIFY(!saved.ok());
        QCOMPARE(saved.kind(), FailureKind::File);
        QVERIFY(!changed);
        QVERIFY(std::filesystem::is_directory(path));
        // Reading is more lenient than updating: the same path simply yields the default.
        QCOMPARE(ReadSettingsFile(path).ReadString("Main", "Key", "default"),
                 std::string("default"));
    }

    void foldersNextToAWritableExecutable() {
        QTemporaryDir dir;
        // Only the path is made up; no such program file exists, and the folder around it is what
        // counts here.
        const auto executable = ToPath(dir.filePath(QStringLiteral("KOVL")));
        QCOMPARE(SettingsFilePath(executable, "KOVL.INI"), executable.parent_path() / "KOVL.INI");
        QCOMPARE(ProgramFolder(executable), executable.parent_path());
        // Nothing in the test creates this subfolder, so the call itself must do it.
        const auto data = ProgramSubfolder(executable, "Данные");
        QCOMPARE(data, executable.parent_path() / "Данные");
        QVERIFY(std::filesystem::is_directory(data));
    }

    void perUserFoldersWhenTheProgramFolderIsNotWritable() {
        // The parent folder does not exist, which FolderWritable must report as not writable, even
        // for root.
        const std::filesystem::path executable = "/nonexistent-kovl-folder/KOVL";
        QVERIFY(!FolderWritable(executable.parent_path()));
        const auto settings = SettingsFilePath(executable, "KOVL.INI");
        QCOMPARE(settings.filename(), std::filesystem::path("KOVL.INI"));
        QVERIFY(FromPath(settings).startsWith(home_.filePath(QStringLiteral("config"))));
        // The folder has to exist as soon as the path is returned, so that a caller can write the
        // file straight away.
        QVERIFY(std::filesystem::is_directory(settings.parent_path()));
        const auto folder = ProgramFolder(executable);
        QVERIFY(FromPath(folder).startsWith(home_.filePath(QStringLiteral("data"))));
        QVERIFY(FolderWritable(folder));
    }

    // Installed by the package: the per-user folders even where root could write to /usr/bin.
    void perUserFoldersWhenInstalledByThePackage() {
        QTemporaryDir prefix;
        const auto root = ToPath(prefix.path());
        std::filesystem::create_directories(root / "bin");
        const auto executable = root / "bin" / "KOVL";
        // The folder is writable and stays so; the marker file created below is the only thing
        // that changes the answer from next to the program to per user.
        QVERIFY(FolderWritable(executable.parent_path()));
        QVERIFY(!InstalledByPackage(executable));
        // The marker's path is joined to the folder above bin, so it is looked for relative to the
        // executable and a temporary prefix can pose as an installation.
        std::filesystem::create_directories((root / kPackageMimeFile).parent_path());
        std::ofstream(root / kPackageMimeFile) << "<mime-info/>";
        QVERIFY(InstalledByPackage(executable));
        QVERIFY(FromPath(SettingsFilePath(executable, "KOVL.INI"))
                    .startsWith(home_.filePath(QStringLiteral("config"))));
        QVERIFY(
            FromPath(ProgramFolder(executable)).startsWith(home_.filePath(QStringLiteral("data"))));
        // Asking for the paths must not leave a settings file beside the program.
        QVERIFY(!std::filesystem::exists(root / "bin" / "KOVL.INI"));
    }

    void textAndPathConversions() {
        const QString text = QStringLiteral("Лебёдка №1");
        QCOMPARE(Q(Utf8(text)), text);
        // The final 1 is written as \x31 because a hex escape takes in every hex digit after it:
        // \xB9 followed by a plain 1 would be read as one oversized value.
        QCOMPARE(ToCp1251(text), std::string("\xCB\xE5\xE1\xB8\xE4\xEA\xE0 \xB9\x31"));
        QCOMPARE(FromCp1251("\xCB\xE5\xE1\xB8\xE4\xEA\xE0 \xB9\x31"), text);
        // The euro sign has a byte; the snowman has none.
        QCOMPARE(ToCp1251(QStringLiteral("a€b☃")), std::string("a\x88"
                                                               "b?"));
        // Cyrillic letters, a blank and the number sign must survive the way to a filesystem path
        // and back, with the file name held as UTF-8.
        const QString path = QStringLiteral("/tmp/Данные/РП №5.bbu");
        QCOMPARE(FromPath(ToPath(path)), path);
        QCOMPARE(ToPath(path).filename().string(), std::string("РП №5.bbu"));
    }

  private:
    // A member, so the folders named in the environment last as long as the test object;
    // QTemporaryDir removes them when it is destroyed.
    QTemporaryDir home_;
};

// No widgets are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
