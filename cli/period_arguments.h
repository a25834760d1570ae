#pragma once
// The interval of the period view as given on the command line.

#include <CLI/CLI.hpp>

#include <string>

#include "analysis/period_view.h"
#include "cli/analysis_session.h"

namespace kovl::cli {

struct PeriodArguments {
    std::string from, to;
    int minSeconds = kMinimumCycleSeconds;
};

void AddPeriodOptions(CLI::App& command, PeriodArguments& period, bool required);

// Before any file is read: a date given with anything after it, or a minimum cycle length below
// the window's lower limit, is refused with a usage error (printed, exitCode set).
bool CheckPeriodArguments(const PeriodArguments& period, int& exitCode);

// Builds the view; prints a usage error and sets exitCode on a bad date.
bool BuildPeriod(const Session& session, const PeriodArguments& period, PeriodView& view,
                 int& exitCode);

} // namespace kovl::cli
