#pragma once
// Each kovl-cli command registers itself on the app; its callback stores the exit code.

#include <CLI/CLI.hpp>

namespace kovl::cli {

void AddSampleCommand(CLI::App& app, int& exitCode);
void AddInfoCommand(CLI::App& app, int& exitCode);
void AddDumpCommand(CLI::App& app, int& exitCode);
void AddResultsCommand(CLI::App& app, int& exitCode);
void AddPeriodCommand(CLI::App& app, int& exitCode);
void AddOperationCommand(CLI::App& app, int& exitCode);
void AddReportCommand(CLI::App& app, int& exitCode);
void AddResourceCommand(CLI::App& app, int& exitCode);
void AddFleetCommand(CLI::App& app, int& exitCode);
void AddTableCommand(CLI::App& app, int& exitCode);
// Built only with the Qt adapters (KOVL_BUILD_GUI): it needs the simulator's TCP server.
void AddSimulateCommand(CLI::App& app, int& exitCode);
#ifdef KOVL_CLI_READING_DEVICE
void AddPsiReadCommand(CLI::App& app, int& exitCode);
void AddPsiWriteCommand(CLI::App& app, int& exitCode);
#endif
// Built only with the Qt adapters: wifi-read and wifi-status need the TCP link.
void AddWifiCommands(CLI::App& app, int& exitCode);
void AddWifiBlockCommand(CLI::App& app, int& exitCode);

} // namespace kovl::cli
