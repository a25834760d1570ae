/*
 * Prints the cycles and totals of a time interval as JSON. The callback checks the interval
 * arguments, opens the session and builds the period view, in that order, so bad arguments are
 * reported without loading a file. Whichever step fails, the callback just returns and relies on
 * that step having set exitCode.
 */
#include <cstdio>

#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/period_arguments.h"
#include "cli/results_json.h"

namespace kovl::cli {

void AddPeriodCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("period", "Print the cycles and totals of an interval");
    auto options = std::make_shared<AnalysisOptions>();
    auto period = std::make_shared<PeriodArguments>();
    AddFileOptions(*command, *options);
    AddPeriodOptions(*command, *period, true);
    AddLocaleOption(*command, *options);
    command->callback([options, period, &exitCode] {
        if (!CheckPeriodArguments(*period, exitCode))
            return;
        const auto session = OpenAnalysis(*options, exitCode);
        if (!session)
            return;
        PeriodView view;
        if (!BuildPeriod(*session, *period, view, exitCode))
            return;
        std::printf("%s\n", PeriodToJson(view).dump(2).c_str());
    });
}

} // namespace kovl::cli
