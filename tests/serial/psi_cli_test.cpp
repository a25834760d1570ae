// kovl-cli psi-read and psi-write against psi-emu, end to end: exit codes, files, the bytes on
// the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/data_file.h"
#include "protocol/request_frames.h"
#include "tests/cli/cli_runner.h"
#include "tests/serial/emulator_process.h"
#include "tests/serial/psi_fixture.h"

namespace kovl::test {
namespace {

// What kovl-cli returns when the transfer itself fails, a port that does not open included.
// Refusals made before anything is sent end with 2, 3 or 4 in the tests below.
constexpr int kExitTransferFailed = 5;

// Gives each test an image file for the emulator to serve and a log of the headers it received. A
// test starts the emulator with the faults it wants, runs kovl-cli against its port, stops it, and
// then judges the exit code, the files and the log.
class PsiCliTest : public PsiTest {
  protected:
    PsiCliTest() : served(SampleFile("served.bbu", 11)), log(Scratch("log.txt")) {}

    // The served image and the log come first and the faults are appended, so an empty list gives
    // an emulator that answers normally.
    std::vector<std::string> EmulatorArguments(std::vector<std::string> faults) const {
        std::vector<std::string> arguments{served.string(), "--log", log.string()};
        arguments.insert(arguments.end(), faults.begin(), faults.end());
        return arguments;
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // next line can read it. Binary mode matters because whole images are written through here
    // too.
    void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Stays the reference for comparisons: the test that has the emulator save its image sends it
    // to another file.
    std::filesystem::path served;
    std::filesystem::path log;
};

TEST_F(PsiCliTest, PsiReadAsksForEveryPageInOrderAndWritesTheImage) {
    EmulatorProcess emulator(EmulatorArguments({}));
    ASSERT_TRUE(emulator.running());
    const auto output = Scratch("read.bbu");
    const CliRun run = RunCli({"psi-read", "--port", emulator.port(), "-o", output.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Stop waits for the process to end, so the log is read only after its writer is gone.
    emulator.Stop();

    EXPECT_EQ(ReadWholeFile(output), ReadWholeFile(served));
    const auto headers = ReadEmulatorLog(log);
    ASSERT_EQ(headers.size(), kPageCount);
    for (std::size_t page = 0; page < kPageCount; ++page) {
        // The page number stands in bytes 2 and 3, low byte first: page 745 is 0x02E9 and goes out
        // as 0xE9, 0x02.
        const ReadingDeviceHeader expected{0x0B,
                                           0x01,
                                           static_cast<std::uint8_t>(page & 0xFF),
                                           static_cast<std::uint8_t>(page >> 8),
                                           0x00,
                                           0x00,
                                           0x10,
                                           0x02,
                                           0xFF,
                                           0x00};
        ASSERT_EQ(headers[page].bytes, expected) << page;
        EXPECT_EQ(headers[page].note, "") << page;
    }
}

TEST_F(PsiCliTest, PsiReadToleratesASlowAnswerWithinTheTimeOut) {
    // 150 ms stays under the 500 ms the reader waits; the late answer of 900 ms in the next test
    // goes over it.
    EmulatorProcess emulator(EmulatorArguments({"--slow-ms", "150", "--slow-page", "3"}));
    ASSERT_TRUE(emulator.running());
    const auto output = Scratch("read.bbu");
    const CliRun run = RunCli({"psi-read", "--port", emulator.port(), "-o", output.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(output), ReadWholeFile(served));
}

TEST_F(PsiCliTest, AFailedPsiReadLeavesNoFileAndAnExistingOneUntouched) {
    const struct {
        const char* name;
        std::vector<std::string> faults;
        const char* context;
        // Pages are asked for in order from 0 and a missing or short answer is not asked for
        // again, so the count is the failing page plus one: page 17 gives 18.
        std::size_t headersSent;
    } cases[] = {
        {"short page", {"--short-page", "17"}, "(страница 17), получено 300 из 528 байт", 18},
        {"no answer",
         {"--no-answer", "read", "--no-answer-page", "0"},
         "(страница 0), получено 0 из 528 байт",
         1},
        {"last page missing",
         {"--no-answer", "all", "--no-answer-page", "745"},
         "(страница 745), получено 0 из 528 байт",
         746},
        {"late answer",
         {"--slow-ms", "900", "--slow-page", "200"},
         "(страница 200), получено 0 из 528 байт",
         201},
    };
    for (const auto& c : cases) {
        const auto fresh = Scratch("fresh.bbu");
        const auto existing = Scratch("existing.bbu");
        WriteText(existing, "an earlier reading");
        // Each fault runs twice, once with no file at the target and once over an earlier reading.
        // Every run has an emulator of its own, and the exact header count below holds only
        // because the log starts afresh with it.
        for (const auto& output : {fresh, existing}) {
            EmulatorProcess emulator(EmulatorArguments(c.faults));
            ASSERT_TRUE(emulator.running()) << c.name;
            const CliRun run =
                RunCli({"psi-read", "--port", emulator.port(), "-o", output.string()});
            emulator.Stop();
            EXPECT_EQ(run.exitCode, kExitTransferFailed) << c.name;
            EXPECT_NE(run.err.find("Данные не загружены в программу: Прибор не ответил за 500 мс"),
                      std::string::npos)
                << c.name << ": " << run.err;
            EXPECT_NE(run.err.find(c.context), std::string::npos) << c.name << ": " << run.err;
            EXPECT_EQ(ReadEmulatorLog(log).size(), c.headersSent) << c.name;
        }
        // Checked after both runs, so the second one must not have created the other target
        // either.
        EXPECT_FALSE(std::filesystem::exists(fresh)) << c.name;
        EXPECT_EQ(ReadWholeFile(existing), "an earlier reading") << c.name;
        // No temporary file was left beside the target either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Scratch("")),
                                std::filesystem::directory_iterator()),
                  3) // served.bbu, log.txt, existing.bbu
            << c.name;
    }
}

// One emulator serves all the cases, and its log has to be empty at the end: a single header sent
// by any of them fails the test.
TEST_F(PsiCliTest, PsiReadRefusesBeforeItTouchesTheLine) {
    EmulatorProcess emulator(EmulatorArguments({}));
    ASSERT_TRUE(emulator.running());
    const struct {
        const char* name;
        // Scratch gives a path, which converts to std::string by itself here because that is the
        // native path string on POSIX.
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {"not a data file", {"psi-read", "--port", emulator.port(), "-o", Scratch("x.txt")}, 2},
        {"no such folder",
         {"psi-read", "--port", emulator.port(), "-o", Scratch("missing/x.bbu")},
         4},
        {"a folder", {"psi-read", "--port", emulator.port(), "-o", Scratch("dir.bbu")}, 2},
        {"a link to a text file",
         {"psi-read", "--port", emulator.port(), "-o", Scratch("link.bbu")},
         2},
        {"the same, forced",
         {"psi-read", "--port", emulator.port(), "--force", "-o", Scratch("link.bbu")},
         2},
        {"the port itself", {"psi-read", "--port", emulator.port(), "-o", emulator.port()}, 2},
        {"no port", {"psi-read", "-o", Scratch("x.bbu")}, 2},
    };
    // The table above holds only path strings, so the folder and the link can be made after it,
    // but they must exist before the loop runs. Both carry the .bbu ending, so the refusal has to
    // come from what they are and not from their name.
    std::filesystem::create_directory(Scratch("dir.bbu"));
    WriteText(Scratch("notes.txt"), "notes");
    std::filesystem::create_symlink(Scratch("notes.txt"), Scratch("link.bbu"));
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.err, "") << c.name;
    }
    emulator.Stop();
    EXPECT_TRUE(ReadEmulatorLog(log).empty());
    // The link's target must be unchanged even after the run with --force.
    EXPECT_EQ(ReadWholeFile(Scratch("notes.txt")), "notes");
}

TEST_F(PsiCliTest, PsiReadTakesAPageOnlyWhenItCameClean) {
    // A stray byte 30 ms after page 50 lands in front of page 51, whose last byte is then left
    // over; one 5 ms after the last page comes within the window that follows it.
    const struct {
        const char* name;
        std::vector<std::string> faults;
        // The page whose first answer is thrown away. A stray byte after page 50 spoils page 51,
        // while one after the last page, 745, spoils that page itself.
        std::size_t askedTwice;
    } cases[] = {
        {"a stray byte after page 50", {"--stray-after", "50"}, 51},
        {"a stray byte after the last page", {"--stray-after", "745", "--stray-ms", "5"}, 745},
    };
    for (const auto& c : cases) {
        EmulatorProcess emulator(EmulatorArguments(c.faults));
        ASSERT_TRUE(emulator.running()) << c.name;
        const auto output = Scratch("read.bbu");
        const CliRun run = RunCli({"psi-read", "--port", emulator.port(), "-o", output.string()});
        emulator.Stop();
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(ReadWholeFile(output), ReadWholeFile(served)) << c.name;
        const auto headers = ReadEmulatorLog(log);
        // One header more than there are pages: only the spoilt page is asked for again, and the
        // reading goes on from there.
        ASSERT_EQ(headers.size(), kPageCount + 1) << c.name;
        // Up to the spoilt page a header's index equals its page number, so the first request for
        // page 51 is at index 51 and the repeat at 52.
        const std::size_t repeat = c.askedTwice + 1;
        EXPECT_EQ(headers[repeat].bytes, headers[c.askedTwice].bytes) << c.name;
        // Joins the two page bytes again, low byte first: 0xE9 | (0x02 << 8) is 745.
        EXPECT_EQ(headers[repeat].bytes[2] | (headers[repeat].bytes[3] << 8), c.askedTwice);
    }
}

TEST_F(PsiCliTest, PsiReadFailsWhenAPageKeepsComingWithSurplus) {
    EmulatorProcess emulator(EmulatorArguments({"--surplus-page", "17"}));
    ASSERT_TRUE(emulator.running());
    const auto output = Scratch("read.bbu");
    const CliRun run = RunCli({"psi-read", "--port", emulator.port(), "-o", output.string()});
    emulator.Stop();
    EXPECT_EQ(run.exitCode, kExitTransferFailed);
    EXPECT_NE(run.err.find("Данные не загружены в программу: Прибор прислал лишние байты "
                           "(страница 17)"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
    // Asked for once and again three times, never beyond it.
    const auto headers = ReadEmulatorLog(log);
    // Pages 0 to 16 take one header each and page 17 takes four, 21 in all. Comparing byte 2 alone
    // is enough below, as 17 fits in the low byte.
    ASSERT_EQ(headers.size(), 17u + 4u);
    for (std::size_t i = 17; i < headers.size(); ++i)
        EXPECT_EQ(headers[i].bytes[2], 17) << i;
}

// Needs no emulator, since the path names no device. The result is a failed transfer, not a usage
// error, and the output file must not appear.
TEST_F(PsiCliTest, PsiReadOfAPortThatDoesNotOpenIsAFailedTransfer) {
    const CliRun run =
        RunCli({"psi-read", "--port", "/dev/kovl-no-such-port", "-o", Scratch("x.bbu")});
    EXPECT_EQ(run.exitCode, kExitTransferFailed);
    EXPECT_NE(run.err.find("Не возможно открыть последовательный порт"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(Scratch("x.bbu")));
}

TEST_F(PsiCliTest, PsiWriteSendsPagesZeroToSevenAsTheyStandEachAfterTheLastAnswer) {
    const auto file = SampleFile("written.bbe", 12);
    const auto saved = Scratch("saved.bbu");
    // Late answers: a writer that did not wait would send its next header meanwhile.
    EmulatorProcess emulator(EmulatorArguments({"--slow-ms", "80", "--save", saved.string()}));
    ASSERT_TRUE(emulator.running());
    const CliRun run = RunCli({"psi-write", "--port", emulator.port(), file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The emulator saves its image when it is stopped, so the saved file can be read only after
    // this. A failed stop ends the test here, before the comparisons that depend on that file.
    ASSERT_EQ(emulator.Stop(), 0);

    const std::string written = ReadWholeFile(file);
    const std::string stored = ReadWholeFile(saved);
    const std::string original = ReadWholeFile(served);
    ASSERT_EQ(stored.size(), kImageSize);
    // The stored image must be a join of two files: the first eight pages from the file that was
    // sent, everything after them from the image served at the start. The second check would catch
    // a write beyond page 7.
    EXPECT_EQ(stored.substr(0, 8 * kPageSize), written.substr(0, 8 * kPageSize));
    EXPECT_EQ(stored.substr(8 * kPageSize), original.substr(8 * kPageSize));
    // The eight pages written, then read back.
    const auto headers = ReadEmulatorLog(log);
    ASSERT_EQ(headers.size(), 16u);
    // Headers 0 to 7 are the writes and 8 to 15 the reads, so all eight pages go out before the
    // first is read back. The two kinds differ only in their second byte, 0x02 against 0x01.
    for (std::size_t page = 0; page < 8; ++page) {
        const ReadingDeviceHeader expected{
            0x0B, 0x02, static_cast<std::uint8_t>(page), 0x00, 0x00, 0x00, 0x10, 0x02, 0xFF, 0x00};
        EXPECT_EQ(headers[page].bytes, expected) << page;
        EXPECT_EQ(headers[page].note, "") << page;
        const ReadingDeviceHeader readBack{
            0x0B, 0x01, static_cast<std::uint8_t>(page), 0x00, 0x00, 0x00, 0x10, 0x02, 0xFF, 0x00};
        EXPECT_EQ(headers[8 + page].bytes, readBack) << page;
    }
}

// The emulator answers these writes as usual but drops the data, so only reading the pages back
// can reveal the loss.
TEST_F(PsiCliTest, PsiWriteFailsWhenTheDeviceDoesNotKeepWhatItAnswered) {
    const auto file = SampleFile("written.bbu", 15);
    const struct {
        const char* name;
        std::vector<std::string> faults;
        const char* message;
    } cases[] = {
        {"nothing kept",
         {"--store-nothing"},
         "Данные в приборе считывания отличаются от записанных (страница 0)"},
        {"page 6 not kept",
         {"--store-nothing-page", "6"},
         "Данные в приборе считывания отличаются от записанных (страница 6)"},
    };
    for (const auto& c : cases) {
        EmulatorProcess emulator(EmulatorArguments(c.faults));
        ASSERT_TRUE(emulator.running()) << c.name;
        const CliRun run = RunCli({"psi-write", "--port", emulator.port(), file.string()});
        emulator.Stop();
        EXPECT_EQ(run.exitCode, kExitTransferFailed) << c.name;
        // rfind with position 0 matches only at the very start, so the message must open the error
        // output. When nothing is kept, the page it names is the first one, 0.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.name << ": " << run.err;
        // Sixteen headers even when page 0 already differs: a difference does not cut short the
        // writing or the reading back.
        EXPECT_EQ(ReadEmulatorLog(log).size(), 16u) << c.name;
    }
}

// A write that gets no answer ends the transfer at once: the page is not sent again, the later
// pages stay unsent and nothing is read back.
TEST_F(PsiCliTest, PsiWriteFailsWhenAnAnswerDoesNotCome) {
    const auto file = SampleFile("written.bbu", 13);
    EmulatorProcess emulator(EmulatorArguments({"--no-answer", "write", "--no-answer-page", "3"}));
    ASSERT_TRUE(emulator.running());
    const CliRun run = RunCli({"psi-write", "--port", emulator.port(), file.string()});
    emulator.Stop();
    EXPECT_EQ(run.exitCode, kExitTransferFailed);
    EXPECT_NE(run.err.find("(страница 3), получено 0 из 6 байт"), std::string::npos) << run.err;
    const auto headers = ReadEmulatorLog(log);
    ASSERT_EQ(headers.size(), 4u); // page 4 never went out
    // The emulator did receive the header for page 3 and marks in its log that it withheld the
    // answer.
    EXPECT_EQ(headers[3].note, "silent");
}

TEST_F(PsiCliTest, PsiWriteRefusesAFileItShouldNotSend) {
    const auto good = SampleFile("good.bbu", 14);
    auto rejected = ReadImageFile(good);
    // Only the data version is changed, so the file keeps its full size and its accepted ending
    // and is refused for the version alone, with exit code 3.
    rejected->bytes[kDataVersionOffset] = 3;
    const auto wrongVersion = Scratch("version.bbu");
    ASSERT_TRUE(SaveDataFile(wrongVersion, *rejected));
    const auto cut = Scratch("cut.bbu");
    // Keeps exactly the eight pages psi-write would send. It is refused all the same, because the
    // whole file has to be there.
    WriteText(cut, ReadWholeFile(good).substr(0, 8 * kPageSize));
    const auto text = Scratch("notes.txt");
    // The content is a complete image, so only the .txt ending can be the reason for the refusal.
    WriteText(text, ReadWholeFile(good));

    EmulatorProcess emulator(EmulatorArguments({}));
    ASSERT_TRUE(emulator.running());
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {"data version", {"psi-write", "--port", emulator.port(), wrongVersion.string()}, 3},
        {"cut file", {"psi-write", "--port", emulator.port(), cut.string()}, 4},
        {"not a data file", {"psi-write", "--port", emulator.port(), text.string()}, 4},
        {"missing file", {"psi-write", "--port", emulator.port(), Scratch("none.bbu")}, 4},
        {"no port", {"psi-write", good.string()}, 2},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.err, "") << c.name;
    }
    // A cut file is named with the size message every other reader gives.
    EXPECT_NE(RunCli({"psi-write", "--port", emulator.port(), cut.string()})
                  .err.find(DataFileSizeText(8 * kPageSize)),
              std::string::npos);
    // Has to come before the forced write, which uses the same emulator and fills the log.
    EXPECT_TRUE(ReadEmulatorLog(log).empty());
    // "--try" lets the data version through.
    const CliRun forced =
        RunCli({"psi-write", "--try", "--port", emulator.port(), wrongVersion.string()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    emulator.Stop();
    EXPECT_EQ(ReadEmulatorLog(log).size(), 16u); // written and read back
}

} // namespace
} // namespace kovl::test
