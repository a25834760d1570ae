/*
 * Prints one recorded operation as JSON, chosen by the caption of its list row. The callback first
 * turns the caption into a stamp, then opens the analysis session, looks the row up for its mode
 * text and builds the view from image, stamp and mode. A malformed caption is refused before the
 * session is opened.
 */
#include <charconv>
#include <cstdio>
#include <string_view>

#include "analysis/format.h"
#include "analysis/operation_view.h"
#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/results_json.h"

namespace kovl::cli {
namespace {

// "NNNNN / DD.MM.YYYY HH:MM", the caption of a list row, back into its 7 bytes. The date and
// time go through the strict parser of every date argument; the whole text must then be the
// caption's own spelling (five digits, no seconds, nothing before or after).
std::optional<NumberedTimestamp> ParseStamp(const std::string& text) {
    constexpr std::string_view kSeparator = " / ";
    const auto separator = text.find(kSeparator);
    if (separator == std::string::npos)
        return std::nullopt;
    // This view points into text, which outlives it; from_chars reads it without a copy or a
    // terminating zero.
    const std::string_view number = std::string_view(text).substr(0, separator);
    unsigned sequence = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), sequence);
    // from_chars stops at the first character that is not a digit, so "12x" parses as 12 and is
    // caught by the end test. The upper limit protects the 16-bit cast below, where 70000 would
    // wrap to 4464.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size() ||
        sequence > 65535)
        return std::nullopt;
    const auto moment =
        ParseDateAndTime(text.substr(separator + kSeparator.size()), LocaleFormat{});
    if (!moment)
        return std::nullopt;
    // Years are limited to 2000..2255, 256 values, before they are handed to MakeTimestamp.
    const CivilDateTime t = SplitDateTime(*moment);
    if (t.date.year < 2000 || t.date.year > 2255)
        return std::nullopt;
    const NumberedTimestamp stamp = MakeNumberedTimestamp(
        static_cast<std::uint16_t>(sequence),
        MakeTimestamp(t.date.day, t.date.month, t.date.year, t.hour, t.minute));
    // Formatting the stamp again and comparing rejects spellings the parsers tolerate: "7 /
    // 01.02.2024 10:30" has valid parts, but the caption's number has five digits.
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
        const auto stamp = ParseStamp(*stampText);
        if (!stamp) {
            exitCode = PrintError("Метка времени задаётся в виде \"NNNNN / ДД.ММ.ГГГГ ЧЧ:ММ\"",
                                  kExitUsage);
            return;
        }
        const auto session = OpenAnalysis(*options, exitCode);
        if (!session)
            return;
        int lastCycleMode = 0;
        // A row that is not found is no error here: the view is still built from the stamp, with
        // an empty mode text.
        const auto target = FindViewerTarget(session->image(), *stampText, lastCycleMode);
        const OperationView view =
            BuildOperationView(session->image(), *stamp, target ? target->modeText : "");
        std::printf("%s\n", OperationToJson(view).dump(2).c_str());
    });
}

} // namespace kovl::cli
