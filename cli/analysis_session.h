#pragma once
// The options of the commands that analyse a data file (results, period, operation, report) and
// the session they open: loading, the optional combination with the previous inspection and the
// decoding pipeline run in the session exactly as the workstation runs them.

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

#include "analysis/session.h"
#include "model/Structu.h"

namespace kovl::cli {

struct AnalysisOptions {
    std::string file;
    std::string previous;
    bool skipVersionCheck = false;
    int bandCycles = 20, bandMechanisms = 20, bandWinches = 20;
    std::string locale = "ru";
};

void AddFileOptions(CLI::App& command, AnalysisOptions& options);
void AddPreviousOption(CLI::App& command, AnalysisOptions& options);
void AddBandOptions(CLI::App& command, AnalysisOptions& options, bool withWinches);
void AddLocaleOption(CLI::App& command, AnalysisOptions& options);

// On failure the message is printed and the exit code returned in `exitCode`. A previous file
// the window would refuse as the wrong one leaves the current reading, with the refusal as the
// first of the results' messages, and sets *previousRefused.
std::unique_ptr<Session> OpenAnalysis(const AnalysisOptions& options, int& exitCode,
                                      bool* previousRefused = nullptr);

// "DD.MM.YYYY HH:MM" (seconds optional) as a date-time value.
std::optional<DateTime> ParseDateTimeArgument(const std::string& text);

} // namespace kovl::cli
