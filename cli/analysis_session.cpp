/*
 * Registers command-line options that are written straight into an AnalysisOptions, then turns the
 * filled options into a loaded Session. The Add functions run before parsing and bind references
 * to the fields, so the options object must live until parsing is done. OpenAnalysis comes after
 * that: it loads the file, combines it with a previous one if given, and returns null with an exit
 * code on failure.
 */
#include "cli/analysis_session.h"

#include "cli/cli_support.h"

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
    // Other widths, such as 15, are rejected during parsing and never reach the session.
    const auto bands = CLI::IsMember({1, 5, 10, 20});
    command.add_option("--band-cycles", options.bandCycles, "Load band of the cycle table, %")
        ->check(bands);
    command
        .add_option("--band-mechanisms", options.bandMechanisms,
                    "Load band of the mechanism-hours table, %")
        ->check(bands);
    // Without this option bandWinches keeps its default of 20, which OpenAnalysis still passes to
    // the session.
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

std::unique_ptr<Session> OpenAnalysis(const AnalysisOptions& options, int& exitCode,
                                      bool* previousRefused) {
    // Only a refused data version has an exit code of its own; other failures count as file
    // errors.
    const auto exitCodeFor = [](const Failure& failure) {
        return failure.kind == FailureKind::DataVersion ? kExitVersionRejected : kExitFileError;
    };
    auto session = std::make_unique<Session>(options.locale == "system" ? SystemLocaleFormat()
                                                                        : LocaleFormat{});
    session->SetBandWidths(options.bandCycles, options.bandMechanisms, options.bandWinches);
    if (const Status loaded = session->Load(options.file, options.skipVersionCheck); !loaded) {
        exitCode = PrintError(loaded.message(), exitCodeFor(loaded.failure()));
        return nullptr;
    }
    if (!options.previous.empty()) {
        const auto combined = session->Combine(options.previous, options.skipVersionCheck);
        // A wrong previous file is the one failure that does not end the command: it falls through
        // to the next block and still exits with kExitOk.
        if (!combined && combined.kind() != FailureKind::WrongFile) {
            exitCode = PrintError(combined.message(), exitCodeFor(combined.failure()));
            return nullptr;
        }
        if (!combined) {
            // The window shows the refusal and keeps the current reading.
            if (previousRefused)
                *previousRefused = true;
            // Inserted at the front, ahead of the messages already in the results.
            std::vector<std::string>& messages = session->results().messages;
            messages.insert(messages.begin(), combined.message());
        }
    }
    exitCode = kExitOk;
    return session;
}

std::optional<DateTime> ParseDateTimeArgument(const std::string& text) {
    // Uses the default format whatever --locale says, so the same argument reads alike under "ru"
    // and "system".
    return ParseDateAndTime(text, LocaleFormat{});
}

} // namespace kovl::cli
