#include "cli/period_arguments.h"

#include "cli/cli_support.h"
#include "model/operation_log.h"

namespace kovl::cli {

void AddPeriodOptions(CLI::App& command, PeriodArguments& period, bool required) {
    auto* from = command.add_option("--from", period.from, "Start, \"DD.MM.YYYY HH:MM\"");
    auto* to = command.add_option("--to", period.to, "End, \"DD.MM.YYYY HH:MM\"");
    if (required) {
        from->required();
        to->required();
    }
    command.add_option("--min-seconds", period.minSeconds, "Minimum cycle length, s");
}

bool BuildPeriod(const Session& session, const PeriodArguments& period, PeriodView& view,
                 int& exitCode) {
    const auto start = ParseDateTimeArgument(period.from);
    const auto end = ParseDateTimeArgument(period.to);
    if (!start || !end) {
        exitCode = PrintError("Дата и время задаются в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\"", kExitUsage);
        return false;
    }
    const auto& image = session.image();
    const auto index = OperationLogIndex::ForImage(image);
    view = ShowPeriodData(image, index, *start, *end, period.minSeconds, session.locale());
    return true;
}

} // namespace kovl::cli
