/*
 * Prints the analysis results of a data file as JSON, taking a previous file, band and locale
 * options into account. The callback opens the session, which also sets the exit code on failure,
 * and prints only if there is one.
 */
#include <cstdio>

#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/results_json.h"

namespace kovl::cli {

void AddResultsCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("results", "Print the main window's results as JSON");
    auto options = std::make_shared<AnalysisOptions>();
    AddFileOptions(*command, *options);
    AddPreviousOption(*command, *options);
    AddBandOptions(*command, *options, true);
    AddLocaleOption(*command, *options);
    command->callback([options, &exitCode] {
        const auto session = OpenAnalysis(*options, exitCode);
        if (!session)
            return;
        std::printf("%s\n", ResultsToJson(session->results()).dump(2).c_str());
    });
}

} // namespace kovl::cli
