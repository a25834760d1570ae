#include "cli/analysis_session.h"

#include "cli/cli_support.h"
#include "model/period_combination.h"

namespace kovl::cli {

void AddFileOptions(CLI::App& command, AnalysisOptions& options) {
    command.add_option("FILE", options.file, "Data file (.bbu)")->required();
    command.add_flag("--try", options.skipVersionCheck, "Skip the data-version check");
}

void AddPreviousOption(CLI::App& command, AnalysisOptions& options) {
    command.add_option("--previous", options.previous,
                       "Data file of the previous inspection (start of the reporting period)");
}

void AddBandOptions(CLI::App& command, AnalysisOptions& options, bool withWinches) {
    const auto bands = CLI::IsMember({1, 5, 10, 20});
    command.add_option("--band-cycles", options.bandCycles, "Load band of the cycle table, %")
        ->check(bands);
    command
        .add_option("--band-mechanisms", options.bandMechanisms,
                    "Load band of the mechanism-hours table, %")
        ->check(bands);
    if (withWinches)
        command
            .add_option("--band-winches", options.bandWinches,
                        "Load band of the winch-hours table, %")
            ->check(bands);
}

void AddLocaleOption(CLI::App& command, AnalysisOptions& options) {
    command.add_option("--locale", options.locale, "Number and date conventions")
        ->check(CLI::IsMember({"ru", "system"}));
}

std::unique_ptr<AnalysisSession> OpenAnalysis(const AnalysisOptions& options, int& exitCode) {
    LoadResult loaded = LoadImageForCommand(options.file, options.skipVersionCheck);
    exitCode = loaded.exitCode;
    if (exitCode != kExitOk)
        return nullptr;

    auto session = std::make_unique<AnalysisSession>();
    session->image = *loaded.loaded.image;
    session->locale = options.locale == "system" ? SystemLocaleFormat() : LocaleFormat{};
    DateTime start = loaded.loaded.startOfPeriod;

    std::vector<std::string> combineMessages;
    if (!options.previous.empty()) {
        auto combined =
            CombineWithPreviousFile(session->image, options.previous, options.skipVersionCheck);
        if (combined) {
            start = combined.value();
        } else if (combined.kind() == FailureKind::DataVersion) {
            exitCode = PrintError(combined.message(), kExitVersionRejected);
            return nullptr;
        } else if (combined.kind() == FailureKind::WrongFile) {
            // The window shows the refusal and keeps the current reading.
            combineMessages.push_back(combined.message());
            session->previousRefused = true;
        } else {
            exitCode = PrintError(combined.message(), kExitFileError);
            return nullptr;
        }
    }

    PipelineOptions pipeline;
    pipeline.locale = session->locale;
    pipeline.bandCycles = options.bandCycles;
    pipeline.bandMechanisms = options.bandMechanisms;
    pipeline.bandWinches = options.bandWinches;
    session->results = AnalyseImage(session->image, start, true, pipeline);
    session->results.messages.insert(session->results.messages.begin(), combineMessages.begin(),
                                     combineMessages.end());
    exitCode = kExitOk;
    return session;
}

std::optional<DateTime> ParseDateTimeArgument(const std::string& text) {
    return ParseDateAndTime(text, LocaleFormat{});
}

} // namespace kovl::cli
