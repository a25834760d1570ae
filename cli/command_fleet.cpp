/*
 * Summarises many data files in one table. The run first finds the inputs, then settles the format
 * and checks the output target, so that a bad request is refused before any file is read. After
 * that the rows are read with a progress line on stderr, sorted, rendered as one text and written
 * to stdout or a file. The exit code is set through the reference given at registration.
 */
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fleet.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/fleet_scan.h"
#include "cli/output_target.h"
#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/file_type.h"
#include "reports/fleet_table.h"

namespace kovl::cli {
namespace {

struct FleetOptions {
    std::vector<std::string> paths;
    std::string format;
    std::string output;
    // 0 means the option was not given, and Run then takes DefaultFleetJobs(); the parser accepts
    // positive numbers only.
    unsigned jobs = 0;
    bool force = false;
};

// The same three names are accepted by --format below, so the two lists must change together.
constexpr const char* kFormats[] = {"csv", "json", "html"};

// The format named by the extension of -o, if it names one.
std::optional<std::string> FormatOfOutput(const std::filesystem::path& output) {
    for (const char* format : kFormats) {
        if (HasFileExtension(output, std::string(".") + format))
            return std::string(format);
    }
    return std::nullopt;
}

// "N из M файлов" on a terminal, rewritten in place and at most a few times a second.
class ProgressLine {
  public:
    // Progress goes to stderr, and only when that is a terminal, so neither a redirected summary
    // nor a log receives it.
    explicit ProgressLine(std::size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() {
        if (shown_ && printed_)
            std::fputc('\n', stderr);
    }
    void operator()(std::size_t done) {
        // A count that is not above the last one is dropped, so the line never runs backwards.
        if (!shown_ || done <= done_)
            return;
        done_ = done;
        const auto now = std::chrono::steady_clock::now();
        // The first count and the final one are printed whatever the time. With 300 files, count 1
        // at 0 ms is shown, 2 at 40 ms is skipped and 3 at 110 ms is shown.
        if (done != total_ && printed_ && now - last_ < std::chrono::milliseconds(100))
            return;
        last_ = now;
        printed_ = true;
        std::fprintf(stderr, "\r%zu из %zu файлов", done, total_);
        std::fflush(stderr);
    }

  private:
    std::size_t total_;
    bool shown_;
    bool printed_ = false;
    std::size_t done_ = 0;
    std::chrono::steady_clock::time_point last_;
};

int Run(const FleetOptions& options) {
    const auto found = FindFleetFiles(options.paths);
    if (!found)
        return PrintError(found.message(), kExitUsage);
    const std::vector<FleetInput>& inputs = found.value();

    std::string format = options.format;
    if (!options.output.empty()) {
        const std::optional<std::string> named = FormatOfOutput(options.output);
        if (format.empty() && !named)
            return PrintError("Формат сводки не следует из расширения «" + options.output +
                                  "»: укажите --format csv, json или html.",
                              kExitUsage);
        if (format.empty())
            format = *named;
        // An empty optional differs from any string, so an unknown extension is refused here as
        // well: --format csv with -o park.txt needs --force. A format taken from the extension
        // passes by itself.
        if (named != format && !options.force)
            return PrintError("Файл сводки в формате " + format + " должен быть с расширением *." +
                                  format + " (другое расширение — только с --force).",
                              kExitUsage);
        std::vector<std::filesystem::path> read;
        read.reserve(inputs.size());
        for (const FleetInput& input : inputs)
            read.push_back(input.path);
        // The extension is settled above; the rest (no device, folder or input file) is the
        // check every writing command makes.
        if (const int refused = CheckOutputTarget(options.output, read, "." + format, true);
            refused != kExitOk)
            return refused;
    }
    // Still empty only when the summary goes to stdout and --format was not given.
    if (format.empty())
        format = "json";

    std::vector<FleetRow> rows;
    {
        // The block destroys the progress line, which ends it with a newline before any later
        // message or the summary is printed.
        ProgressLine progress(inputs.size());
        rows = ReadFleet(inputs, options.jobs != 0 ? options.jobs : DefaultFleetJobs(),
                         [&progress](std::size_t done) { progress(done); });
    }
    SortFleetRows(rows);
    // All three formats become one complete text before anything is written; only the JSON has its
    // final newline added here.
    const std::string text = format == "csv"    ? FleetCsv(rows)
                             : format == "html" ? FleetHtml(rows)
                                                : FleetJson(rows).dump(2) + "\n";
    if (options.output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (const Status written = WriteFileAtomically(options.output, TextBytes(text));
               !written) {
        return PrintError(written.message(), kExitFileError);
    }
    // Checked after writing, so the summary still comes out when every input failed, and the exit
    // code tells a script that it holds no data.
    if (ReadRowCount(rows) == 0)
        return PrintError("Не прочитан ни один файл данных.", kExitFileError);
    return kExitOk;
}

} // namespace

void AddFleetCommand(CLI::App& app, int& exitCode) {
    auto* command =
        app.add_subcommand("fleet", "Summarise many recordings: one row per file, worst first");
    // The parser stores into these fields after this function has returned, so the callback shares
    // ownership to keep them alive. exitCode is held by reference and must outlive the parsing.
    auto options = std::make_shared<FleetOptions>();
    command->add_option("PATH", options->paths, "Data files, or folders searched for *.bbu")
        ->required();
    command->add_option("--format", options->format, "Output format (default: from -o, else json)")
        ->check(CLI::IsMember({"csv", "json", "html"}));
    command->add_option("-o,--output", options->output, "Output file (default: stdout)");
    command->add_option("--jobs", options->jobs, "Threads reading the files (default: the cores)")
        ->check(CLI::PositiveNumber);
    AddForceOption(*command, options->force);
    command->callback([options, &exitCode] { exitCode = Run(*options); });
}

} // namespace kovl::cli
