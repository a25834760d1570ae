/*
 * Opens one data file as an analysis session and prints its resource assessment to stdout as
 * indented JSON.
 */
#include <cstdio>

#include "analysis/resource.h"
#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "reports/resource_json.h"

namespace kovl::cli {

void AddResourceCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand(
        "resource", "Print the remaining design resource of the crane and its mechanisms as JSON");
    auto options = std::make_shared<AnalysisOptions>();
    AddFileOptions(*command, *options);
    command->callback([options, &exitCode] {
        // The whole recorded life: never combined with a previous file.
        const auto session = OpenAnalysis(*options, exitCode);
        // OpenAnalysis has already printed the message and set exitCode, so there is nothing left
        // to do and stdout stays empty.
        if (!session)
            return;
        std::printf("%s\n", ResourceToJson(AssessSessionResource(*session)).dump(2).c_str());
    });
}

} // namespace kovl::cli
