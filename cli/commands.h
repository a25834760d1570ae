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
// The device commands of cli/device/, built only with the Qt adapters (KOVL_BUILD_GUI): the
// simulator's TCP server, the serial link of the reading device, the TCP link.
void AddSimulateCommand(CLI::App& app, int& exitCode);
void AddPsiReadCommand(CLI::App& app, int& exitCode);
void AddPsiWriteCommand(CLI::App& app, int& exitCode);
// wifi-read and wifi-status; wifi-block.
void AddWifiCommands(CLI::App& app, int& exitCode);
void AddWifiBlockCommand(CLI::App& app, int& exitCode);

} // namespace kovl::cli
