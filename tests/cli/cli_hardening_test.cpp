// kovl-cli where it meets the file system and the user's arguments: FIFOs and devices, -o
// targets, refused previous files, Russian reasons, date arguments and settings files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "model/Structu.h"
#include "model/cp1251.h"
#include "model/data_file.h"
#include "model/error_reason.h"
#include "model/ini_file.h"
#include "model/period_combination.h"
#include "model/recorder_image.h"
#include "model/service_page.h"
#include "tests/cli/cli_runner.h"
#include "tools/sample/sample_generator.h"

namespace kovl::test {
namespace {

namespace fs = std::filesystem;

// Single quotes keep a path with spaces in it one argument of the command string that RunCli
// takes. Nothing inside is escaped, so a path must not contain an apostrophe.
std::string Q(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Looks at the node itself and not through links: lstat on a symbolic link to a FIFO reports a
// link, so the answer is false. It is false for a missing path too.
bool IsFifo(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Each test works in its own scratch folder, with the same image held twice: as sample.bbu for the
// command line and in memory as the source of altered recordings.
class CliHardening : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = MakeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        sample = folder / "sample.bbu";
        image = NewSampleImage({3, false});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing sample; TearDown still removes the folder.
        ASSERT_TRUE(SaveDataFile(sample, *image));
    }
    void TearDown() override { fs::remove_all(folder); }

    // The sample with its date of reading moved by `years`, and optionally one byte of its
    // identification page changed.
    fs::path Variant(const std::string& name, int years, bool otherRecorder) {
        // The change goes into a copy, so every variant starts from the same sample: moves of -1
        // and +1 are a year either side of it and do not add up.
        auto copy = std::make_unique<RecorderImage>(*image);
        auto service = copy->page(kServicePage);
        Timestamp reading = ReadTimestamp(service, kDateOfReadingOffset);
        // Byte 4 of the timestamp is the year. The sum is an int and is cast back to a byte: 22
        // with -1 becomes 21. The other bytes of the date stay as they are.
        reading[4] = static_cast<std::uint8_t>(reading[4] + years);
        WriteTimestamp(service, kDateOfReadingOffset, reading);
        if (otherRecorder)
            copy->page(kIdentificationPage)[10] ^= 1;
        const fs::path path = folder / name;
        // EXPECT and not ASSERT, because the fatal macros of gtest return without a value and this
        // method has to return a path.
        EXPECT_TRUE(SaveDataFile(path, *copy));
        return path;
    }

    fs::path folder, sample;
    // The image that sample.bbu was saved from. Tests alter copies of it, never this one, or file
    // and memory would no longer agree.
    std::unique_ptr<RecorderImage> image;
};

// One command line and how it has to fail, filled by position in the lists below; the name only
// labels a failed check.
struct Case {
    std::string name;
    std::string arguments;
    // The codes expected in these tests: 0 for success, 2 for a refused argument or output target,
    // 3 for a recording whose contents are refused, 4 for a file or folder that cannot be used.
    int exitCode;
    std::string message; // part of stderr
};

// Runs the cases in order in the same folder, so files left by one are seen by the next. The
// checks are not fatal: one bad case does not hide the others. Standard output has to be empty, so
// this suits refusals only and not commands that print a result. An empty message would match any
// stderr.
void ExpectRuns(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.name;
    }
}

// Opening a FIFO to read waits until somebody opens it to write, and nobody does here. A loader
// that opened it in the plain way would hang the test instead of failing it.
TEST_F(CliHardening, EveryLoaderRefusesAFifoAtOnce) {
    const fs::path fifo = folder / "fifo.bbu", fifoIni = folder / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifoIni.c_str(), 0600), 0);
    // The closing quotation mark and colon tie the reason to the end of a file name, so the same
    // words elsewhere in stderr do not count.
    const std::string refused = std::string("»: ") + kNotRegularFileReason;
    const fs::path out = folder / "out.html";
    ExpectRuns({
        {"info", "info " + Q(fifo), 4, refused},
        {"dump", "dump " + Q(fifo) + " --json", 4, refused},
        {"results", "results " + Q(fifo), 4, refused},
        {"results --previous", "results " + Q(sample) + " --previous " + Q(fifo), 4, refused},
        {"report --previous",
         "report " + Q(sample) + " --kind 1 --previous " + Q(fifo) + " -o " + Q(out), 4, refused},
        {"report --ini", "report " + Q(sample) + " --kind 1 --ini " + Q(fifoIni) + " -o " + Q(out),
         4, refused},
    });
    // Two of the cases name this output. It must not appear, since a refused --previous or --ini
    // file ends the command before a document is written.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(CliHardening, OutputThatIsNoRegularFileIsRefusedAndLeftAlone) {
    // Each FIFO has the extension its command asks for, so the cases below are refused for the
    // kind of node and not for the name.
    const fs::path fifo = folder / "fifo.bbu", fifoHtml = folder / "fifo.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifoHtml.c_str(), 0600), 0);
    fs::create_symlink(fifoHtml, folder / "to-fifo.html");
    fs::create_directory(folder / "dir.html");
    std::vector<Case> cases = {
        {"sample into a FIFO", "sample -o " + Q(fifo), 2, kNotRegularFileReason},
        {"sample into a FIFO, forced", "sample --force -o " + Q(fifo), 2, kNotRegularFileReason},
        {"report into a FIFO", "report " + Q(sample) + " --kind 1 -o " + Q(fifoHtml), 2,
         kNotRegularFileReason},
        {"report through a link to a FIFO",
         "report " + Q(sample) + " --kind 1 -o " + Q(folder / "to-fifo.html"), 2,
         kNotRegularFileReason},
        {"report into a folder", "report " + Q(sample) + " --kind 1 -o " + Q(folder / "dir.html"),
         2, "это папка, а не файл"},
    };
    // A node like /dev/null, made in the scratch folder where the user may make one.
    const fs::path device = folder / "null.html";
    // Making a device node takes privileges an ordinary user lacks; mknod then fails and the
    // device cases are left out rather than failed. Major 1, minor 3 is the null device on Linux.
    // A node of the test's own is used because a superuser's run could replace the system's.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (haveDevice) {
        fs::create_symlink(device, folder / "to-null.bbu");
        cases.push_back({"report into a device",
                         "report " + Q(sample) + " --kind 1 -o " + Q(device), 2,
                         kNotRegularFileReason});
        cases.push_back({"sample through a link to a device",
                         "sample -o " + Q(folder / "to-null.bbu"), 2, kNotRegularFileReason});
    }
    ExpectRuns(cases);
    // The exit code alone would not show that the node survived: a write that renames a finished
    // file over its target would leave a regular file under this name.
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_TRUE(IsFifo(fifoHtml));
    EXPECT_TRUE(fs::is_symlink(folder / "to-fifo.html"));
    if (haveDevice) {
        struct stat info {};
        // lstat, as in IsFifo, so that a link put in place of the device would not pass for it.
        ASSERT_EQ(::lstat(device.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
    // Temporaries of the writer have names that begin with a dot, and the test makes no such file
    // itself, so one dot name means a refused command had already begun to write.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path(); // no temporary
}

// The output has to be recognised as an input by the file it leads to, not by its path: the hard
// link and the symbolic link have names of their own. --force does not lift this rule.
TEST_F(CliHardening, OutputThatIsAnInputIsRefusedEvenWhenForced) {
    const std::string recording = ReadWholeFile(sample);
    fs::create_hard_link(sample, folder / "same.html");
    fs::create_symlink(sample, folder / "link.html");
    // The same recorder read a year earlier is a previous file that a report accepts, so the only
    // ground for refusal is that it is also the output.
    const fs::path ini = folder / "kovl.ini", previous = Variant("previous.bbu", -1, false);
    WriteWholeFile(ini, "[Naladchik]\r\nFIO=x\r\n");
    const std::string report = "report " + Q(sample) + " --kind 1 --force ";
    const std::string refused = "»: это входной файл команды.";
    // The first case has no --force and an output ending in .bbu, which is also the wrong
    // extension for a document. The message expected is the one about the input file, so that
    // check has to come first.
    ExpectRuns({
        {"report over its recording", "report " + Q(sample) + " --kind 1 -o " + Q(sample), 2,
         refused},
        {"forced", report + "-o " + Q(sample), 2, refused},
        {"a hard link to it", report + "-o " + Q(folder / "same.html"), 2, refused},
        {"a symbolic link to it", report + "-o " + Q(folder / "link.html"), 2, refused},
        {"over --ini", report + "--ini " + Q(ini) + " -o " + Q(ini), 2, refused},
        {"over --previous", report + "--previous " + Q(previous) + " -o " + Q(previous), 2,
         refused},
    });
    // The contents are compared byte for byte, since a file truncated or rewritten before the
    // refusal would still exist.
    EXPECT_EQ(ReadWholeFile(sample), recording);
    EXPECT_EQ(ReadWholeFile(ini), "[Naladchik]\r\nFIO=x\r\n");
    EXPECT_TRUE(fs::is_symlink(folder / "link.html"));
}

TEST_F(CliHardening, OutputExtensionIsTheCommandsUnlessForced) {
    const fs::path text = folder / "protocol.txt", data = folder / "sample.dat";
    ExpectRuns({
        {"report to .txt", "report " + Q(sample) + " --kind 1 -o " + Q(text), 2,
         "Файл документа должен быть с расширением *.html"},
        {"sample to .dat", "sample -o " + Q(data), 2, kWrongExtensionMessage},
    });
    EXPECT_FALSE(fs::exists(text));
    EXPECT_FALSE(fs::exists(data));
    // The same two paths that were just refused are accepted with --force, which shows that the
    // extension was the only objection.
    EXPECT_EQ(RunCli("report " + Q(sample) + " --kind 1 --force -o " + Q(text)).exitCode, 0);
    EXPECT_EQ(RunCli("sample --force -o " + Q(data)).exitCode, 0);
    // The size shows that a whole recording was written under the foreign extension, not merely
    // that a file was created.
    EXPECT_EQ(fs::file_size(data), kImageSize);
    // No --force here: the extension is compared without regard to case, so .HTML counts as .html.
    EXPECT_EQ(RunCli("report " + Q(sample) + " --kind 1 -o " + Q(folder / "UPPER.HTML")).exitCode,
              0);
}

TEST_F(CliHardening, OutputThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directory(folder / "kept");
    WriteWholeFile(folder / "kept" / "real.bbu", "old");
    // A relative target is resolved from the folder of the link, not from the working directory of
    // the command. The writer has to do the same to find kept/real.bbu.
    fs::create_symlink("kept/real.bbu", folder / "link.bbu");
    ASSERT_EQ(RunCli("sample --seed 5 -o " + Q(folder / "link.bbu")).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(folder / "link.bbu"));
    // The target held the three bytes "old" before; the full image size shows that the new
    // recording went to the file behind the link.
    EXPECT_EQ(fs::file_size(folder / "kept" / "real.bbu"), kImageSize);
    // Behind the link the extension counts too: a document never lands in a recording.
    fs::create_symlink("kept/real.bbu", folder / "doc.html");
    // The name doc.html suits a report, but the file behind it ends in .bbu. The command is
    // refused with 2, and the recording written above keeps its size.
    const CliRun run = RunCli("report " + Q(sample) + " --kind 1 -o " + Q(folder / "doc.html"));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(fs::file_size(folder / "kept" / "real.bbu"), kImageSize);
}

TEST_F(CliHardening, ALinkToAFileOfAnotherExtensionIsRefusedEvenWhenForced) {
    WriteWholeFile(folder / "notes.txt", "notes");
    fs::create_symlink("notes.txt", folder / "link.bbu");
    fs::create_symlink("notes.txt", folder / "link.html");
    fs::create_symlink("notes.txt", folder / "link.dat");
    const std::string refused = "»: это ссылка на файл с другим расширением";
    ExpectRuns({
        {"sample", "sample -o " + Q(folder / "link.bbu"), 2, refused},
        {"sample, forced", "sample --force -o " + Q(folder / "link.dat"), 2, refused},
        {"report", "report " + Q(sample) + " --kind 1 -o " + Q(folder / "link.html"), 2, refused},
        {"report, forced", "report " + Q(sample) + " --kind 1 --force -o " + Q(folder / "link.dat"),
         2, refused},
    });
    EXPECT_EQ(ReadWholeFile(folder / "notes.txt"), "notes");
}

TEST_F(CliHardening, TheFolderOfTheOutputIsCheckedBeforeAnyWork) {
    WriteWholeFile(folder / "plain", "a file");
    // A folder that is missing or is really a file gives 4, a file error, where a refused kind of
    // target or extension gives 2.
    ExpectRuns({
        {"no such folder", "sample -o " + Q(folder / "none" / "x.bbu"), 4, "нет папки «"},
        {"a file for a folder",
         "report " + Q(sample) + " --kind 1 -o " + Q(folder / "plain" / "x.html"), 4, "x.html"},
    });
    // Behind a link the folder of the file it leads to counts.
    fs::create_symlink("gone/real.bbu", folder / "dangling.bbu");
    // The link itself lies in a folder that exists, so checking only the path as given would find
    // nothing wrong. The message has to name the missing folder "gone".
    ExpectRuns({{"a link into a folder that is not there",
                 "sample -o " + Q(folder / "dangling.bbu"), 4, "gone»"}});
    // A folder that may not be written (not for the superuser, whom nothing stops).
    if (::geteuid() != 0) {
        fs::create_directory(folder / "locked");
        // Read and search without write: the folder can be entered and listed, but no file can be
        // created in it.
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        ExpectRuns({{"a folder that may not be written",
                     "sample -o " + Q(folder / "locked" / "x.bbu"), 4, "доступ запрещён"}});
        // Write permission comes back so that TearDown can also delete anything that got inside.
        // ExpectRuns makes no fatal checks, so this line is reached even when the case fails.
        fs::permissions(folder / "locked", fs::perms::owner_all);
    }
}

TEST_F(CliHardening, ARefusedPreviousFileEndsTheReportUnlessIgnored) {
    const fs::path document = folder / "protocol.html";
    // Each row breaks one rule. The other recorder is a year earlier, so its date is acceptable;
    // the later reading is from the same recorder; the last is the sample itself. All three share
    // one message and exit code 3.
    const struct {
        const char* name;
        fs::path previous;
    } refused[] = {
        {"another recorder", Variant("other.bbu", -1, true)},
        {"a later reading", Variant("later.bbu", 1, false)},
        {"the same file", sample},
    };
    for (const auto& c : refused) {
        const std::string arguments =
            "report " + Q(sample) + " --kind 1 --previous " + Q(c.previous) + " -o " + Q(document);
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 3) << c.name;
        EXPECT_EQ(run.err, std::string(kWrongPreviousFileMessage) + "\n") << c.name;
        EXPECT_FALSE(fs::exists(document)) << c.name;

        // The same command with only the flag added now has to produce the document. What it
        // prints is not checked, only shown on failure.
        const CliRun ignored = RunCli(arguments + " --ignore-previous-errors");
        EXPECT_EQ(ignored.exitCode, 0) << c.name << ": " << ignored.err;
        EXPECT_TRUE(fs::exists(document)) << c.name;
        // Without this the document of this round would still be there when the next round checks
        // that a refusal leaves none.
        fs::remove(document);
    }
    // The counterpart of the refusals: a variant made by the same helper, a year earlier and from
    // the same recorder, passes without the flag and without a word on stderr.
    const CliRun accepted = RunCli("report " + Q(sample) + " --kind 1 --previous " +
                                   Q(Variant("earlier.bbu", -1, false)) + " -o " + Q(document));
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    EXPECT_TRUE(accepted.err.empty());
    EXPECT_TRUE(fs::exists(document));
}

TEST_F(CliHardening, FileErrorsGiveTheirReasonInRussian) {
    fs::create_directory(folder / "dir.bbu");
    const CliRun directory = RunCli("info " + Q(folder / "dir.bbu"));
    EXPECT_EQ(directory.exitCode, 4);
    EXPECT_EQ(directory.err, "Не удалось открыть файл «" + (folder / "dir.bbu").string() +
                                 "»: это папка, а не файл\n");
    const CliRun missing = RunCli("info " + Q(folder / "none.bbu"));
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_NE(missing.err.find("»: нет такого файла или папки"), std::string::npos) << missing.err;
    // 300 letters and the extension make a name of 304 bytes, beyond the 255 that common Linux
    // file systems allow, so the system itself refuses it.
    const CliRun longName = RunCli("sample -o " + Q(folder / (std::string(300, 'n') + ".bbu")));
    EXPECT_EQ(longName.exitCode, 4);
    EXPECT_NE(longName.err.find("»: слишком длинное имя файла"), std::string::npos) << longName.err;
}

TEST_F(CliHardening, DatesWithTrailingGarbageAndShortCyclesAreRefused) {
    const std::string document = " -o " + Q(folder / "x.html");
    const std::string report = "report " + Q(sample) + " ";
    const std::string period = "period " + Q(sample) + " ";
    // A valid pair in the right order. The refused cases reuse it so that only the argument under
    // test is wrong, and the runs at the end show that the pair itself is accepted.
    const std::string from = "--from '01.01.2022 10:00' ", to = "--to '01.01.2030 10:00' ";
    const std::string dateFormat = "Дата и время задаются в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\"";
    const std::string minimum = "Минимальная длина цикла задаётся в секундах, не меньше 5.";
    // The date has to use up the whole argument: text after the minutes is refused, and so are
    // seconds. The lengths -5, 0 and 4 all fall below the minimum; 5, the limit itself, is
    // accepted further down.
    ExpectRuns({
        {"--from of a protocol", report + "--kind 1 --from '01.01.2022 10:00xyz'" + document, 2,
         dateFormat},
        {"--to of a protocol", report + "--kind 1 --to '01.01.2022 10:00 x'" + document, 2,
         dateFormat},
        {"--from of protocol 5",
         report + "--protocol5 --from '01.01.2022 10:00xyz' " + to + document, 2, dateFormat},
        {"--to of period", period + from + "--to '01.01.2030 10:00:00:00'", 2, dateFormat},
        {"--min-seconds -5", period + from + to + "--min-seconds -5", 2, minimum},
        {"--min-seconds 4", period + from + to + "--min-seconds 4", 2, minimum},
        {"--min-seconds of protocol 5",
         report + "--protocol5 " + from + to + "--min-seconds 0" + document, 2, minimum},
        {"--stamp", "operation " + Q(sample) + " --stamp '00001 / 01.01.2022 10:00xyz'", 2,
         "Метка времени задаётся в виде"},
        {"--stamp with seconds",
         "operation " + Q(sample) + " --stamp '00001 / 01.01.2022 10:00:00'", 2,
         "Метка времени задаётся в виде"},
        {"--stamp without a number", "operation " + Q(sample) + " --stamp ' / 01.01.2022 10:00'", 2,
         "Метка времени задаётся в виде"},
    });
    EXPECT_FALSE(fs::exists(folder / "x.html"));
    EXPECT_EQ(RunCli(period + from + to + "--min-seconds 5").exitCode, 0);
    EXPECT_EQ(RunCli(report + "--protocol5 " + from + to + document).exitCode, 0);
}

// A file that is not exactly one image is no reading: every command that reads one refuses it
// as a file error, "--try" or not, before anything is written or listened on.
TEST_F(CliHardening, EveryReaderRefusesAFileThatIsNotOneImage) {
    WriteWholeFile(folder / "empty.bbu", "");
    const std::string whole = ReadWholeFile(sample);
    // One page is a whole number of pages and still no image, so a check for a multiple of the
    // page size would not be enough. The next file is one byte too long.
    WriteWholeFile(folder / "page.bbu", whole.substr(0, kPageSize));
    WriteWholeFile(folder / "longer.bbu", whole + "x");
    const std::string out = Q(folder / "out.html");
    // The leading space matters, because this is joined straight onto the placeholder in "period
    // FILE".
    const std::string from = " --from '01.01.2000 00:00' --to '01.01.2001 00:00'";
    // The word FILE marks where the loop below puts the quoted path of a bad file; each command
    // must contain it once.
    std::vector<std::string> commands = {
        "info FILE",
        "dump FILE --json",
        "results FILE",
        "results FILE --try",
        "period FILE" + from,
        "operation FILE --stamp '00001 / 01.01.2022 10:00'",
        "report FILE --kind 1 -o " + out,
        "results " + Q(sample) + " --previous FILE",
        "report " + Q(sample) + " --kind 2 --previous FILE --ignore-previous-errors -o " + out,
    };
    // Built only with the Qt adapters.
    if (RunCli("simulate --help").exitCode == 0)
        commands.push_back("simulate --image FILE --port 0 --try");
    // psi-write says it in words of its own.
    const bool withPsiWrite = RunCli("psi-write --help").exitCode == 0;
    // This has to remain the last command in the list: the loop below recognises it by its
    // position and does not expect the usual size text from it.
    if (withPsiWrite)
        commands.push_back("psi-write --port " + Q(folder / "no-port") + " FILE --try");
    const std::pair<const char*, std::size_t> files[] = {
        {"empty.bbu", 0}, {"page.bbu", kPageSize}, {"longer.bbu", kImageSize + 1}};
    for (const std::string& command : commands) {
        for (const auto& [name, size] : files) {
            // Takes the first match and skips the four letters of FILE. Some commands have a
            // scratch path before the placeholder, so that path must not contain the word in
            // capitals; the folder's test name has only "File".
            const std::size_t at = command.find("FILE");
            const std::string arguments =
                command.substr(0, at) + Q(folder / name) + command.substr(at + 4);
            const CliRun run = RunCli(arguments);
            EXPECT_EQ(run.exitCode, 4) << arguments << ": " << run.err;
            // Compares addresses, which works because the loop variable is a reference into the
            // vector. The size text is skipped only for the last command, and only when psi-write
            // was added; otherwise every command is checked for it.
            if (!withPsiWrite || &command != &commands.back()) {
                EXPECT_NE(run.err.find(DataFileSizeText(size)), std::string::npos)
                    << arguments << ": " << run.err;
            }
            EXPECT_TRUE(run.out.empty()) << arguments;
        }
    }
    // One report had --ignore-previous-errors. The flag lets a report go on past an unsuitable
    // previous recording, but not past a file that is no image.
    EXPECT_FALSE(fs::exists(folder / "out.html"));
}

TEST_F(CliHardening, ARefusedVersionIsSaidWithoutASize) {
    auto rejected = std::make_unique<RecorderImage>(*image);
    // Only the value at offset 72 changes and the length stays right, so the file passes the size
    // check and is refused for its version, with 3 instead of 4.
    rejected->bytes[72] = 3;
    ASSERT_TRUE(SaveDataFile(folder / "rejected.bbu", *rejected));
    for (const std::string command : {"info ", "results "}) {
        const CliRun run = RunCli(command + Q(folder / "rejected.bbu"));
        EXPECT_EQ(run.exitCode, 3) << command;
        EXPECT_EQ(run.err, std::string(kDataVersionMessage) + "\n") << command;
    }
}

// The window makes a settings file with the service code readable by its owner alone; the
// command line reads it as it finds it and says so when others may read it too.
TEST_F(CliHardening, ASettingsFileWithTheServiceCodeOpenToOthersIsWarnedOf) {
    const fs::path ini = folder / "KOVL.INI";
    const fs::path document = folder / "protocol.html";
    const std::string warning = "Внимание: файл настроек «" + ini.string() +
                                "» хранит код доступа и открыт другим пользователям; KOVL "
                                "оставит его доступным только владельцу, kovl-cli его не меняет "
                                "(chmod 600).\n";
    // A warning takes both conditions. With the code inside, 0644 and 0640 are warned of, group
    // access being enough, and 0600 is not; 0644 without a ServiceCode line gives none.
    const struct {
        const char* contents;
        mode_t mode;
        bool warned;
    } cases[] = {
        {"[Main]\r\nServiceCode=*abc*\r\n[Naladchik]\r\nFIO=Sidorov\r\n", 0644, true},
        {"[Main]\r\nServiceCode=*abc*\r\n", 0640, true},
        {"[Main]\r\nServiceCode=*abc*\r\n", 0600, false},
        {"[Naladchik]\r\nFIO=Sidorov\r\n", 0644, false},
    };
    for (const auto& c : cases) {
        WriteWholeFile(ini, c.contents);
        // Set explicitly after each write, so that neither the umask nor the mode left by the
        // previous round decides the result.
        ASSERT_EQ(::chmod(ini.c_str(), c.mode), 0);
        const CliRun run =
            RunCli("report " + Q(sample) + " --kind 1 --ini " + Q(ini) + " -o " + Q(document));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The whole of stderr is compared, so the warning appears once and alone, or there is
        // nothing at all. The exit code is 0 either way.
        EXPECT_EQ(run.err, c.warned ? warning : std::string()) << c.contents;
        struct stat info {};
        ASSERT_EQ(::stat(ini.c_str(), &info), 0);
        // st_mode also holds the file type; the mask leaves the nine permission bits to compare
        // with the mode that was set.
        EXPECT_EQ(info.st_mode & 0777, c.mode); // left as it was found
    }
}

TEST_F(CliHardening, ADamagedSettingsFileIsSaidOnceAndItsBytesStayOut) {
    std::string noise = "[Naladchik]\r\nFIO=";
    // 37 leaves 5 modulo 32, and 5 has no factor in common with 32, so each run of 32 characters
    // contains every value from 0 to 31, starting 0, 5, 10, 15. Zero bytes and line breaks are
    // among them, and the noise is the same on every run.
    for (int i = 0; i < 2000; ++i)
        noise += static_cast<char>((i * 37) % 32); // control characters
    WriteWholeFile(folder / "binary.ini", noise);
    const fs::path document = folder / "protocol.html";
    const CliRun run = RunCli("report " + Q(sample) + " --kind 1 --ini " +
                              Q(folder / "binary.ini") + " -o " + Q(document));
    EXPECT_EQ(run.exitCode, 0);
    // An exact comparison: 2000 bad bytes give one message and not one for each line or byte, and
    // the report is still made.
    EXPECT_EQ(run.err, DamagedSettingsMessage(folder / "binary.ini") + "\n");
    const std::string html = ReadWholeFile(document);
    for (const char c : html) {
        // Without the cast, letters of the upper half of the code page would be negative where
        // char is signed and would fail the comparison with 0x20.
        const auto u = static_cast<unsigned char>(c);
        ASSERT_TRUE(u >= 0x20 || c == '\r' || c == '\n' || c == '\t') << int(u);
    }

    // UTF-8 with a mark, as a modern editor saves it, and a stray escape in the value.
    WriteWholeFile(folder / "utf8.ini", "\xEF\xBB\xBF[Naladchik]\r\nFIO=Сидоров\x1B[1m П.\r\n");
    ASSERT_EQ(RunCli("report " + Q(sample) + " --kind 1 --ini " + Q(folder / "utf8.ini") + " -o " +
                     Q(document))
                  .exitCode,
              0);
    // The document is in CP1251 while the literals here are UTF-8, so it is converted before the
    // search.
    const std::string utf8Html = Cp1251ToUtf8(ReadWholeFile(document));
    // The escape byte has become a space and the harmless "[1m" after it stays as text. Finding
    // the name also shows that the mark before the first section did not hide that section.
    EXPECT_NE(utf8Html.find("Сидоров [1m П."), std::string::npos);
    EXPECT_EQ(utf8Html.find('\x1B'), std::string::npos);
}

} // namespace
} // namespace kovl::test
