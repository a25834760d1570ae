// kovl-cli: the KOVL core without a window, for scripts, batch work and tests.
#include <CLI/CLI.hpp>

#include "cli/cli_support.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"kovl-cli: the KOVL recorder tools without a window"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "kovl-cli " KOVL_VERSION);
    int exitCode = kovl::cli::kExitOk;
    kovl::cli::AddSampleCommand(app, exitCode);
    kovl::cli::AddInfoCommand(app, exitCode);
    kovl::cli::AddDumpCommand(app, exitCode);
    kovl::cli::AddResultsCommand(app, exitCode);
    kovl::cli::AddPeriodCommand(app, exitCode);
    kovl::cli::AddOperationCommand(app, exitCode);
    kovl::cli::AddReportCommand(app, exitCode);
    kovl::cli::AddResourceCommand(app, exitCode);
    kovl::cli::AddFleetCommand(app, exitCode);
    kovl::cli::AddTableCommand(app, exitCode);
#ifdef KOVL_CLI_DEVICE_COMMANDS
    kovl::cli::AddSimulateCommand(app, exitCode);
    kovl::cli::AddPsiReadCommand(app, exitCode);
    kovl::cli::AddPsiWriteCommand(app, exitCode);
    kovl::cli::AddWifiCommands(app, exitCode);
    kovl::cli::AddWifiBlockCommand(app, exitCode);
#endif
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kovl::cli::kExitOk : kovl::cli::kExitUsage;
    }
    return exitCode;
}
