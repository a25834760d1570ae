#include <cstdio>

#include "analysis/operation_view.h"
#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/results_json.h"

namespace kovl::cli {
namespace {

// "NNNNN / DD.MM.YYYY HH:MM", the caption of a list row, back into its 7 bytes.
std::optional<NumberedTimestamp> ParseStamp(const std::string& text) {
    unsigned sequence = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u / %d.%d.%d %d:%d%c", &sequence, &day, &month, &year, &hour,
                    &minute, &tail) != 6)
        return std::nullopt;
    if (sequence > 65535 || year < 2000 || year > 2255)
        return std::nullopt;
    const NumberedTimestamp stamp = MakeNumberedTimestamp(
        static_cast<std::uint16_t>(sequence), MakeTimestamp(day, month, year, hour, minute));
    if (!NumberedTimestampValid(stamp) || NumberedTimestampText(stamp) != text)
        return std::nullopt;
    return stamp;
}

} // namespace

void AddOperationCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("operation", "Print the operation viewer's series");
    auto options = std::make_shared<AnalysisOptions>();
    auto stampText = std::make_shared<std::string>();
    AddFileOptions(*command, *options);
    command->add_option("--stamp", *stampText, "Row caption, \"NNNNN / DD.MM.YYYY HH:MM\"")
        ->required();
    command->callback([options, stampText, &exitCode] {
        const auto session = OpenAnalysis(*options, exitCode);
        if (!session)
            return;
        const auto stamp = ParseStamp(*stampText);
        if (!stamp) {
            exitCode = PrintError("Метка времени задаётся в виде \"NNNNN / ДД.ММ.ГГГГ ЧЧ:ММ\"",
                                  kExitUsage);
            return;
        }
        int lastCycleMode = 0;
        const auto target = FindViewerTarget(session->image(), *stampText, lastCycleMode);
        const OperationView view =
            BuildOperationView(session->image(), *stamp, target ? target->modeText : "");
        std::printf("%s\n", OperationToJson(view).dump(2).c_str());
    });
}

} // namespace kovl::cli
