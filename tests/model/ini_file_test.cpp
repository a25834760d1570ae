/*
 * Checks the INI settings store from parsing and typed reads with defaults to saving as
 * Windows-1251 with CRLF line ends. The parse tests work on strings in memory, while the fixture
 * tests use a folder of their own and compare raw bytes and file counts. Two of the failing saves
 * start from an existing file, whose old content has to survive. Throughout, names match
 * regardless of letter case and the first of several equal keys wins.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "model/ini_file.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kovl_ini_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // One test takes away write permission on the folder; unless it is given back, the files
        // inside could not be deleted. This also runs after a skipped test.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    static std::string ReadRaw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream-buffer iterators copy every byte, zeros and line ends included, and a
        // default-constructed one marks the end.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(IniFileTest, RoundTripStoresCyrillicAsWindows1251WithCrLf) {
    IniFile ini;
    ini.WriteString("Naladchik", "FIO", "Иванов Ё.");
    ini.WriteInteger("Main", "Port", 8888);
    ini.WriteBool("Main", "Check", false);
    const fs::path path = folder_ / "KOVL.INI";
    ASSERT_TRUE(ini.Save(path).ok());

    // Sections appear in the order they were first written, with an empty line between them, and
    // false is stored as 0.
    EXPECT_EQ(ReadRaw(path), "[Naladchik]\r\nFIO=\xC8\xE2\xE0\xED\xEE\xE2 \xA8.\r\n"
                             "\r\n[Main]\r\nPort=8888\r\nCheck=0\r\n");

    const auto loaded = IniFile::Load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded.value().ReadString("Naladchik", "FIO", ""), "Иванов Ё.");
    EXPECT_EQ(loaded.value().ReadInteger("Main", "Port", 0), 8888);
    // The default is true here, so false can only come from the file.
    EXPECT_FALSE(loaded.value().ReadBool("Main", "Check", true));
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary left behind
}

TEST_F(IniFileTest, MissingFileAndMissingKeysGiveDefaults) {
    const auto loaded = IniFile::Load(folder_ / "absent.ini");
    // A missing file is not an error but an empty set of settings; the reads below then return the
    // caller's defaults.
    ASSERT_TRUE(loaded.ok());
    const IniFile& ini = loaded.value();
    EXPECT_EQ(ini.ReadString("Main", "Naladchik", "Мастер"), "Мастер");
    EXPECT_EQ(ini.ReadInteger("Main", "Interval", 300), 300);
    EXPECT_TRUE(ini.ReadBool("Main", "OnMemo", true));
}

TEST_F(IniFileTest, UnreadableFileFailsNamingIt) {
    const auto loaded = IniFile::Load(folder_); // a folder exists but cannot be read as a file
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.message().find(folder_.string()), std::string::npos) << loaded.message();
}

TEST(IniFileParse, ToleratesWhatHandEditedFilesContain) {
    // The input is Windows-1251 with mixed line ends. "Orphan" has no section and is dropped, and
    // "[broken header" neither opens a section nor closes the current one, so Host still belongs
    // to Main.
    const IniFile ini = IniFile::Parse("Orphan=before any section\n"
                                       "; comment=1\r\n"
                                       "  [ Main ]  \r\n"
                                       "garbage line without equals\r\n"
                                       "[broken header\r\n"
                                       "  Host  =  10.0.0.1  \n"
                                       "=no key\r\n"
                                       "Host=repeated key is ignored\r\n"
                                       "Empty=\r\n"
                                       "[\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8]\n" // [Настройки]
                                       "\xCA\xEB\xFE\xF7=\xE4\xE0"); // Ключ=да, no final line end
    // Blanks around key and value are trimmed, and the later repeated Host is ignored.
    EXPECT_EQ(ini.ReadString("Main", "Host", "-"), "10.0.0.1");
    // A key with nothing after "=" has an empty value, which is not the same as a missing key, so
    // the default is not used.
    EXPECT_EQ(ini.ReadString("Main", "Empty", "-"), "");
    EXPECT_EQ(ini.ReadString("Main", "Orphan", "-"), "-");
    EXPECT_EQ(ini.ReadString("Main", "; comment", "-"), "-");
    EXPECT_EQ(ini.ReadString("Main", "", "-"), "-");
    EXPECT_EQ(ini.ReadString("Настройки", "Ключ", "-"), "да");
}

TEST(IniFileParse, NamesAreCaseInsensitiveIncludingCyrillic) {
    // "Ё" is 0xA8 and its small form 0xB8, 0x10 apart, while the letters А to Я are 0x20 away from
    // theirs; folding needs a separate case for it.
    const std::string cyrillic = "[\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8]\r\n\xA8\xCB\xCA\xC0=b\r\n";
    IniFile ini = IniFile::Parse("[MAIN]\r\nHOST=a\r\n" + cyrillic); // [Настройки] ЁЛКА=b
    EXPECT_EQ(ini.ReadString("main", "host", "-"), "a");
    EXPECT_EQ(ini.ReadString("настройки", "ёлка", "-"), "b");

    // Writing under another spelling replaces the entry instead of adding a second one.
    ini.WriteString("Main", "Host", "c");
    // The entry keeps its first spelling, HOST under [MAIN]; only the value changes.
    EXPECT_EQ(ini.Serialise(), "[MAIN]\r\nHOST=c\r\n\r\n" + cyrillic);
}

TEST(IniFileParse, NumbersAndBooleansFallBackOnAnythingElse) {
    constexpr int kDefault = -1;
    struct Case {
        const char* text;
        int integer;
        int boolean; // 1, 0 or kDefault
    };
    // A boolean is exactly "1" or "0"; "2" and "+7" are integers but no booleans. The whole text
    // has to be a number, so "12abc" gives the default, and so does 99999999999, which does not
    // fit an int.
    const Case cases[] = {
        {"1", 1, 1},
        {"0", 0, 0},
        {"-42", -42, kDefault},
        {"+7", 7, kDefault},
        {"  5 ", 5, kDefault},
        {"2", 2, kDefault},
        {"12abc", kDefault, kDefault},
        {"", kDefault, kDefault},
        {"true", kDefault, kDefault},
        {"99999999999", kDefault, kDefault},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::Parse(std::string("[S]\r\nK=") + c.text + "\r\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", kDefault), c.integer) << c.text;
        // Both fallbacks are tried because a reader that always returned false would pass with one
        // of them. For "2" the expected result is false first, then true.
        for (const bool fallback : {false, true}) {
            const bool expected = c.boolean == kDefault ? fallback : c.boolean == 1;
            EXPECT_EQ(ini.ReadBool("S", "K", fallback), expected) << c.text;
        }
    }
}

TEST(IniFileParse, LineBreaksInValuesCannotInjectEntries) {
    IniFile ini;
    ini.WriteString("Main", "NName", "Петров\r\n[Main]\nInterval=3");
    const IniFile reread = IniFile::Parse(ini.Serialise());
    // Each CR or LF in the value becomes a space. Written as they were, they would have started a
    // new [Main] with Interval=3, and 3 would be read here.
    EXPECT_EQ(reread.ReadInteger("Main", "Interval", 300), 300);
    EXPECT_EQ(reread.ReadString("Main", "NName", ""), "Петров  [Main] Interval=3");
}

TEST_F(IniFileTest, FailedSaveKeepsTheOldFile) {
    const fs::path path = folder_ / "KOVL.INI";
    WriteRaw(path, "[Main]\r\nPort=1\r\n");
    IniFile ini;
    ini.WriteString("Main", "NName", std::string(4096, 'x'));

    // A file-size limit makes the write itself fail, whoever runs the test.
    auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // Only the soft limit is lowered; the hard one stays, so an ordinary user can raise the soft
    // limit again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The signal has to be ignored by now: its default action ends the process, whereas an ignored
    // one lets the write past 100 bytes fail with an error. The limit applies to the whole
    // process, so it is lifted before anything is asserted.
    const Status saved = ini.Save(path);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(saved.ok());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the text.
    EXPECT_EQ(saved.message().rfind("Не удалось записать файл «" + path.string() + "»: ", 0), 0u)
        << saved.message();
    EXPECT_EQ(ReadRaw(path), "[Main]\r\nPort=1\r\n");
    // The unfinished output must be removed as well, leaving just the old file.
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(IniFileTest, SaveIntoUnwritableFolderFails) {
    const fs::path path = folder_ / "KOVL.INI";
    WriteRaw(path, "[Main]\r\nPort=1\r\n");
    // Reading and entering the folder stay allowed, but no file can be created, renamed or removed
    // in it.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser is not held back by permission bits, so the save would succeed and prove
    // nothing.
    if (::access(folder_.c_str(), W_OK) == 0)
        GTEST_SKIP() << "permissions do not bind this user";
    IniFile ini;
    ini.WriteInteger("Main", "Port", 2);
    const Status saved = ini.Save(path);
    // The file itself is still writable, so writing into it directly would have worked. The
    // failure shows that saving needs to create an entry in the folder.
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find(path.string()), std::string::npos);
    EXPECT_EQ(ReadRaw(path), "[Main]\r\nPort=1\r\n");
}

TEST_F(IniFileTest, SaveWhereNoFolderExistsFailsWithMessage) {
    // Save is expected to report the missing parent folder, not to create it.
    const fs::path path = folder_ / "missing" / "KOVL.INI";
    const Status saved = IniFile{}.Save(path);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.message().rfind("Не удалось записать файл «" + path.string() + "»: ", 0), 0u);
}

} // namespace
} // namespace kovl
