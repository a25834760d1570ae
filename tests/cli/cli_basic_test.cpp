/*
 * Runs the command-line program on a small generated recording and checks its exit codes, its
 * output and its error messages. The fixture writes a fresh sample with a fixed seed before each
 * test and deletes the folder afterwards. Expected values come from the same generator called in
 * this process, or from the program's own JSON dump, so few of them are written out here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/data_file.h"
#include "tests/cli/cli_runner.h"
#include "tools/sample/sample_generator.h"

namespace kovl::test {
namespace {

class CliBasic : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder takes the name of the running test, which keeps the files of different tests
        // apart.
        folder = MakeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        sample = folder / "sample.bbu";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // its sample; TearDown still runs. The single quotes keep a path with spaces together as
        // one argument.
        ASSERT_EQ(RunCli("sample --seed 3 -o '" + sample.string() + "'").exitCode, 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder, sample;
};

TEST_F(CliBasic, SampleIsAWholeDeterministicImage) {
    const auto again = folder / "again.bbu";
    ASSERT_EQ(RunCli("sample --seed 3 -o '" + again.string() + "'").exitCode, 0);
    const std::string first = ReadWholeFile(sample);
    EXPECT_EQ(first.size(), kImageSize);
    EXPECT_EQ(first, ReadWholeFile(again));
    // Two equal runs would not reveal a command that is repeatable but writes something else, so
    // the file is also compared byte for byte with an image generated in this process.
    const RecorderImage direct = GenerateSampleImage({3, false});
    EXPECT_EQ(first, std::string(direct.bytes.begin(), direct.bytes.end()));
}

TEST_F(CliBasic, InfoSummarisesTheRecording) {
    const CliRun run = RunCli("info '" + sample.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The dump of the same file supplies the expected texts, so this test holds for whatever the
    // generator puts into the sample. Text that is not JSON makes parse throw, which GoogleTest
    // reports as a failure.
    const auto dump = nlohmann::json::parse(RunCli("dump '" + sample.string() + "' --json").out);
    EXPECT_NE(run.out.find(dump["identification"]["marka"].get<std::string>()), std::string::npos);
    EXPECT_NE(run.out.find(dump["service"]["dateOfReading"]["text"].get<std::string>()),
              std::string::npos);
    EXPECT_NE(run.out.find("Рабочих циклов: " +
                           std::to_string(dump["statistics"]["cycleCount"].get<unsigned>())),
              std::string::npos);
}

TEST_F(CliBasic, DumpHasEveryBlock) {
    const CliRun run = RunCli("dump '" + sample.string() + "' --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    for (const char* key :
         {"normalisation", "modes", "options", "identification", "service", "statistics", "spectra",
          "infoText", "stopRing", "cycleRing", "operationLog"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["modes"].size(), 4u);
    EXPECT_EQ(json["spectra"]["load"].size(), 5u);
    EXPECT_EQ(json["spectra"]["load"][0].size(), 132u);
    EXPECT_FALSE(json["service"].contains("accessCode")); // a secret is never printed
    // The newest cycle in the dump is the one just before the ring pointer.
    const auto& cycles = json["cycleRing"];
    const std::size_t next = cycles["nextSlot"];
    // Stepping back one slot in a ring of 2400 is written as adding 2399, because the index is
    // unsigned and 0 - 1 would wrap. A pointer of 0 gives slot 2399, a pointer of 10 gives slot 9.
    EXPECT_EQ(cycles["records"][0]["slot"].get<std::size_t>(), (next + 2399) % 2400);
}

// One failing command line. An empty message is found in any text, so such a row checks only the
// exit code and the empty standard output.
struct ExitCase {
    const char* name;
    std::string arguments;
    int exitCode;
    const char* message;
};

TEST_F(CliBasic, ErrorsExitWithTheirCodesAndMessages) {
    RecorderImage rejected = GenerateSampleImage({3, false});
    // This single byte is the only change to a good image, so the exit code 3 below can come from
    // nothing else. The run with --try at the end accepts the same file.
    rejected.bytes[72] = 3;
    const auto rejectedPath = folder / "rejected.bbu";
    ASSERT_TRUE(SaveDataFile(rejectedPath, rejected));
    const auto wrongExtension = folder / "data.bbd";
    // The content stays that of a good recording, which leaves the extension as the only ground
    // for refusal.
    std::filesystem::copy_file(sample, wrongExtension);

    const ExitCase cases[] = {
        {"no command", "", 2, ""},
        {"unknown command", "frobnicate", 2, ""},
        {"missing file argument", "info", 2, ""},
        {"rejected version", "info '" + rejectedPath.string() + "'", 3,
         "Версия данных регистратора не совпадает"},
        {"rejected version in dump", "dump '" + rejectedPath.string() + "' --json", 3,
         "Версия данных регистратора не совпадает"},
        {"missing file", "info '" + (folder / "none.bbu").string() + "'", 4, "none.bbu"},
        {"wrong extension", "info '" + wrongExtension.string() + "'", 4,
         "Файл данных должен быть с расширением *.bbu"},
        {"unwritable output", "sample -o '" + (folder / "no" / "such" / "x.bbu").string() + "'", 4,
         "x.bbu"},
    };
    for (const ExitCase& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        // Nothing may reach standard output when a command fails, so a caller that redirects it
        // gets no half-finished result.
        EXPECT_TRUE(run.out.empty()) << c.name;
    }
    // "/try" accepts the rejected version.
    EXPECT_EQ(RunCli("info --try '" + rejectedPath.string() + "'").exitCode, 0);
}

} // namespace
} // namespace kovl::test
