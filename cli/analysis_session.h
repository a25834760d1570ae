#pragma once
// Loading, optional combination with a previous-period file and the decoding pipeline, as the
// workstation runs them after a load: shared by results, period, operation and report.

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

#include "analysis/decode_pipeline.h"
#include "analysis/results.h"
#include "model/recorder_image.h"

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

struct AnalysisSession {
    RecorderImage image;
    Results results;
    LocaleFormat locale;
    bool previousRefused = false; // --previous was not an earlier reading of this recorder
};

// On failure the message is printed and the exit code returned in `exitCode`.
std::unique_ptr<AnalysisSession> OpenAnalysis(const AnalysisOptions& options, int& exitCode);

// "DD.MM.YYYY HH:MM" (seconds optional) as a date-time value.
std::optional<DateTime> ParseDateTimeArgument(const std::string& text);

} // namespace kovl::cli
