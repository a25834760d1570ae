/*
 * Registers the period options, checks them before a file is loaded, and builds the period view
 * from them and a loaded session. Both steps that can fail print the message, set exitCode and
 * return false, so a caller only has to stop.
 */
#include "cli/period_arguments.h"

#include "cli/cli_support.h"
#include "model/operation_log.h"

namespace kovl::cli {
namespace {

constexpr const char* kDateFormatMessage = "Дата и время задаются в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\"";

} // namespace

void AddPeriodOptions(CLI::App& command, PeriodArguments& period, bool required) {
    auto* from = command.add_option("--from", period.from, "Start, \"DD.MM.YYYY HH:MM\"");
    auto* to = command.add_option("--to", period.to, "End, \"DD.MM.YYYY HH:MM\"");
    if (required) {
        from->required();
        to->required();
    }
    command.add_option("--min-seconds", period.minSeconds, "Minimum cycle length, s");
}

// An empty date passes here because AddPeriodOptions can leave --from and --to optional;
// BuildPeriod is the one that demands that both parse.
bool CheckPeriodArguments(const PeriodArguments& period, int& exitCode) {
    for (const std::string* text : {&period.from, &period.to}) {
        if (!text->empty() && !ParseDateTimeArgument(*text)) {
            exitCode = PrintError(kDateFormatMessage, kExitUsage);
            return false;
        }
    }
    if (period.minSeconds < kMinimumCycleSeconds) {
        std::string message = "Минимальная длина цикла задаётся в секундах, не меньше ";
        message += std::to_string(kMinimumCycleSeconds);
        message += '.';
        exitCode = PrintError(message, kExitUsage);
        return false;
    }
    return true;
}

// minSeconds is used unchecked, so CheckPeriodArguments must have run before. view is assigned
// only on success.
bool BuildPeriod(const Session& session, const PeriodArguments& period, PeriodView& view,
                 int& exitCode) {
    const auto start = ParseDateTimeArgument(period.from);
    const auto end = ParseDateTimeArgument(period.to);
    if (!start || !end) {
        exitCode = PrintError(kDateFormatMessage, kExitUsage);
        return false;
    }
    const auto& image = session.image();
    const auto index = OperationLogIndex::ForImage(image);
    view = ShowPeriodData(image, index, *start, *end, period.minSeconds, session.locale());
    return true;
}

} // namespace kovl::cli
