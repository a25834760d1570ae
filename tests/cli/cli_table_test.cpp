// kovl-cli table: each of the window's tables read back with a CSV reader and compared cell by
// cell with the texts the analysis gives the window; the options that shape them; the refusals.
// kovl-cli report --format pdf: a PDF where an .html would be, refused under the wrong name.
#include <gtest/gtest.h>

#include "analysis/period_view.h"
#include "model/operation_log.h"
#include "reports/window_tables.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"
#include "tests/reports/csv_reader.h"

namespace kovl::test {
namespace {

namespace fs = std::filesystem;

// One image folder serves the whole suite, so the tests share its files. Several checks demand
// that a refused target does not exist: table.txt, refused.csv and protocol2.html must therefore
// not be written by any other test here.
class CliTable : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The hook is static and has no fixture object,
    // which is why the folder hangs on a static pointer.
    static void SetUpTestSuite() { images = new ImageFolder("cli_table"); }
    static void TearDownTestSuite() {
        delete images;
        // Cleared so that the pointer does not dangle if the suite is set up again in the same
        // process.
        images = nullptr;
    }
    static ImageFolder* images;

    // The rows of the file, header first, or a failure of the test.
    static CsvRows Read(const fs::path& path) {
        // ASSERT_TRUE cannot be used in a function that returns a value. The failure is recorded
        // instead and empty rows are returned, so the caller's comparison fails too and an empty
        // optional is never dereferenced.
        const auto rows = ReadCsv(ReadWholeFile(path));
        EXPECT_TRUE(rows) << "not a spreadsheet file: " << Head(ReadWholeFile(path));
        return rows ? *rows : CsvRows{};
    }
    // A CSV read back has no separate header, so the header becomes row 0 here as well.
    static CsvRows Expected(const CsvTable& table) {
        CsvRows rows{table.header};
        rows.insert(rows.end(), table.rows.begin(), table.rows.end());
        return rows;
    }
};
ImageFolder* CliTable::images = nullptr;

// The command's files are compared with tables built in this process from the same sample. The
// loop runs over kWindowTables itself, so a table added there is covered without a change here.
TEST_F(CliTable, EveryTableHoldsTheWindowsTexts) {
    const fs::path sample = images->Sample(4);
    const Reference reference = Analyse({sample});
    const DateTime end = reference.results.endOfPeriod;
    // The same interval is used twice: as text for the command and as moments for ShowPeriodData
    // below. Both must change together.
    const std::string from = MomentText(end - 10), to = MomentText(end);
    const OperationLogIndex index = OperationLogIndex::ForImage(*reference.image);
    const PeriodView period = ShowPeriodData(*reference.image, index, end - 10, end,
                                             kMinimumCycleSeconds, LocaleFormat{});
    // Guards the comparison of the period table against an interval with hardly any data in it.
    ASSERT_GT(period.lvLasts.size(), 5u);

    for (const WindowTableInfo& info : kWindowTables) {
        SCOPED_TRACE(std::string(info.name));
        const fs::path out = *images / (std::string(info.name) + ".csv");
        std::vector<std::string> arguments{
            "table", sample.string(), "--table", std::string(info.name), "-o", out.string()};
        // The interval goes to the period table alone; with another table the command refuses it,
        // as RefusesWhatItCannotWrite shows.
        if (info.table == WindowTable::Period)
            arguments.insert(arguments.end(), {"--from", from, "--to", to});
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const CsvRows rows = Read(out);
        const CsvRows expected = Expected(BuildWindowTable(info.table, reference.results, period));
        EXPECT_EQ(rows, expected);
        // The header and at least two rows of data, so two equally empty tables cannot pass.
        EXPECT_GT(rows.size(), 2u);
        // Decimal commas and the window's captions, whatever the table.
        EXPECT_EQ(rows.front(), WindowTableCaptions(info.table));
    }
}

TEST_F(CliTable, BandsAndConventionsShapeTheTables) {
    const fs::path sample = images->Sample(4);
    // These options must mirror the command lines below: 5 for --band-cycles, 1 for --band-winches
    // and the plain locale for --locale system.
    PipelineOptions fine;
    fine.bandCycles = 5;
    fine.bandWinches = 1;
    fine.locale = LocaleUnder(kPlainLocale);
    // One analysis with both bands changed serves all the cases, although each passes at most one
    // band option. A match therefore also shows that the other band has no effect on that table.
    const Reference reference = Analyse({sample, {}, false, fine});
    const struct {
        WindowTable table;
        const char* name;
        std::vector<std::string> options;
    } cases[] = {
        {WindowTable::LoadSpectrum, "load-spectrum", {"--band-cycles", "5"}},
        {WindowTable::WinchTimeSpectrum, "winch-time-spectrum", {"--band-winches", "1"}},
        {WindowTable::Classification, "classification", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes over the same file. The exit code is asserted before the file is read,
        // so a table left by the case before is not taken for the new one.
        const fs::path out = *images / "shaped.csv";
        std::vector<std::string> arguments{"table",    sample.string(), "--table", c.name,
                                           "--locale", "system",        "-o",      out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // --locale system makes the child follow its environment, and LC_ALL is set for the child
        // only, so the locale of the test process is not touched.
        const CliRun run = RunCli(arguments, {std::string("LC_ALL=") + kPlainLocale});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // An empty period is enough, as none of these cases is the period table.
        EXPECT_EQ(Read(out), Expected(BuildWindowTable(c.table, reference.results, {})));
    }
}

// Each refusal must end with exit code 2, explain itself on standard error and leave no file
// behind.
TEST_F(CliTable, RefusesWhatItCannotWrite) {
    const fs::path sample = images->Sample(4);
    const fs::path text = *images / "table.txt", csv = *images / "refused.csv";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        fs::path target;
        std::string error;
    } cases[] = {
        {"unknown table", {"--table", "cranes"}, csv, "--table"},
        {"period without an interval",
         {"--table", "period", "--from", "01.01.2023 00:00"},
         csv,
         "Для таблицы period укажите --from и --to\n"},
        {"interval of another table",
         {"--table", "cycles", "--from", "01.01.2023 00:00", "--to", "02.01.2023 00:00"},
         csv,
         "--from и --to задают период только для таблицы period\n"},
        {"another extension",
         {"--table", "cycles"},
         text,
         "Файл таблицы должен быть с расширением *.csv (другое расширение — только с --force).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"table", sample.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"-o", c.target.string()});
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        ExpectStandardError(run.err, c.error);
        // Three cases share refused.csv, so a file written wrongly by one makes the later ones
        // fail too; look at the first failure.
        EXPECT_FALSE(fs::exists(c.target));
    }
}

TEST_F(CliTable, ReportWritesPdfUnderItsOwnName) {
    const fs::path sample = images->Sample(4);
    const fs::path pdf = *images / "protocol2.pdf", html = *images / "protocol2.html";
    // The platform variable is set for the child, so the result does not depend on what the
    // environment of the test run holds.
    CliRun run = RunCli({"report", sample.string(), "--kind", "2", "--rows", "5", "--format", "pdf",
                         "-o", pdf.string()},
                        {"QT_QPA_PLATFORM="});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string bytes = ReadWholeFile(pdf);
    // The opening signature and the end marker show that a PDF was begun and finished; the content
    // of the pages is not checked.
    EXPECT_TRUE(bytes.starts_with("%PDF-")) << Head(bytes, 20);
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

    run =
        RunCli({"report", sample.string(), "--kind", "2", "--format", "pdf", "-o", html.string()});
    EXPECT_EQ(run.exitCode, 2);
    ExpectStandardError(
        run.err,
        "Файл документа должен быть с расширением *.pdf (другое расширение — только с --force).\n");
    EXPECT_FALSE(fs::exists(html));
    // Only the exit code is checked for a format the command does not know.
    run =
        RunCli({"report", sample.string(), "--kind", "2", "--format", "rtf", "-o", html.string()});
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
} // namespace kovl::test
