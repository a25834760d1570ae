// kovl-cli table: one of the window's lists or tables as a spreadsheet file.
#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "cli/period_arguments.h"
#include "model/atomic_file.h"
#include "model/bytes.h"
#include "reports/csv_table.h"
#include "reports/window_tables.h"

namespace kovl::cli {
namespace {

// The period is meaningful for one table only; Run refuses it for the others.
struct TableOptions {
    std::string table;
    std::string output;
    bool force = false;
    PeriodArguments period;
};

// All argument checks and the check of the output target come before the session is opened, so a
// mistaken command line fails without loading the data file.
int Run(const AnalysisOptions& options, const TableOptions& request) {
    int exitCode = kExitOk;
    const std::optional<WindowTable> table = WindowTableNamed(request.table);
    if (!table)
        return PrintError("Неизвестная таблица: " + request.table, kExitUsage);
    const bool period = *table == WindowTable::Period;
    const bool intervalGiven = !request.period.from.empty() || !request.period.to.empty();
    // The period table needs both ends: --from alone is refused here.
    if (period && (request.period.from.empty() || request.period.to.empty()))
        return PrintError("Для таблицы period укажите --from и --to", kExitUsage);
    // For any other table even one end is an error, because ignoring it would give a table of the
    // whole recording to a user who asked for an interval.
    if (!period && intervalGiven)
        return PrintError("--from и --to задают период только для таблицы period", kExitUsage);
    if (!CheckPeriodArguments(request.period, exitCode))
        return exitCode;
    // The files being read, which the output must not replace.
    std::vector<std::filesystem::path> inputs{options.file};
    if (!options.previous.empty())
        inputs.emplace_back(options.previous);
    exitCode = CheckOutputTarget(request.output, inputs, kTableExtension, request.force);
    if (exitCode != kExitOk)
        return exitCode;

    const auto session = OpenAnalysis(options, exitCode);
    if (!session)
        return exitCode;
    // Filled for the period table alone; the others pass it on empty.
    PeriodView view;
    if (period && !BuildPeriod(*session, request.period, view, exitCode))
        return exitCode;
    // The table becomes a complete text first, so a failure before this point leaves the output
    // file untouched.
    const std::string text = CsvText(BuildWindowTable(*table, session->results(), view));
    const Status written = WriteFileAtomically(request.output, TextBytes(text));
    return written ? kExitOk : PrintError(written.message(), kExitFileError);
}

} // namespace

void AddTableCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("table", "Write one of the window's lists or tables as CSV");
    // The callback shares these structures because parsing fills them after this function has
    // returned.
    auto options = std::make_shared<AnalysisOptions>();
    auto request = std::make_shared<TableOptions>();
    AddFileOptions(*command, *options);
    AddPreviousOption(*command, *options);
    AddBandOptions(*command, *options, true);
    AddLocaleOption(*command, *options);
    // The accepted names come from kWindowTables, so a table added there is accepted by --table
    // without a change here.
    std::vector<std::string> names;
    for (const WindowTableInfo& info : kWindowTables)
        names.emplace_back(info.name);
    command->add_option("--table", request->table, "The list or table of the window")
        ->required()
        ->check(CLI::IsMember(names));
    AddPeriodOptions(*command, request->period, false);
    command->add_option("-o,--output", request->output, "Output .csv file")->required();
    AddForceOption(*command, request->force);
    command->callback([options, request, &exitCode] { exitCode = Run(*options, *request); });
}

} // namespace kovl::cli
