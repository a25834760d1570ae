/*
 * Prints a short Russian summary of a data file: crane, recorder, reading date, totals and the
 * modes in use. The callback loads the image through the shared loader and hands it to PrintInfo
 * only when that succeeded, so a refused file prints no partial summary.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "model/identification_page.h"
#include "model/mode_record.h"
#include "model/service_page.h"
#include "model/statistics_header.h"

namespace kovl::cli {
namespace {

// Decodes the three pages it needs up front and the mode records one by one in the loop. It
// reports no errors of its own, so the image must already have passed the load.
void PrintInfo(const RecorderImage& image) {
    const IdentificationPage id = DecodeIdentificationPage(image.page(kIdentificationPage));
    const ServicePage service = DecodeServicePage(image.page(kServicePage));
    const StatisticsHeader stats = DecodeStatisticsHeader(image.page(kStatisticsPage));

    std::printf("Кран: %s, зав. № %s, %d г., владелец: %s\n", id.marka.c_str(), id.number.c_str(),
                id.year, id.owner.c_str());
    std::printf("Регистратор: %s, зав. № %s, программа %s\n", id.regType.c_str(), id.regNum.c_str(),
                VersionText(service).c_str());
    // An empty text means there is no reading date to show, and a placeholder is printed instead.
    const std::string reading = TimestampText(service.dateOfReading);
    std::printf("Дата чтения данных: %s\n", reading.empty() ? "нет данных" : reading.c_str());
    // The counter is in minutes; dividing by 60.0 keeps the fraction, so 90 minutes print as 1.5.
    std::printf("Рабочих циклов: %u, срабатываний ограничителя: %u, время работы: %.1f ч\n",
                stats.cycleCount, stats.tripCount, stats.totalWorkMinutes / 60.0);
    // Modes are numbered from 1. The separator depends on whether the list is still empty: with
    // modes 1 and 3 in use the text becomes "№1", then "№1, №3".
    std::string modes;
    for (int mode = 1; mode <= kModeCount; ++mode) {
        if (ModeInUse(DecodeModeRecord(image.page(ModePage(mode)))))
            modes += (modes.empty() ? "№" : ", №") + std::to_string(mode);
    }
    std::printf("Режимы в работе: %s\n", modes.empty() ? "нет" : modes.c_str());
}

} // namespace

void AddInfoCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("info", "Print a short summary of a data file");
    struct Options {
        std::string file;
        bool skipVersionCheck = false;
    };
    auto options = std::make_shared<Options>();
    command->add_option("FILE", options->file, "Data file (.bbu)")->required();
    command->add_flag("--try", options->skipVersionCheck, "Skip the data-version check");
    command->callback([options, &exitCode] {
        const LoadResult loaded = LoadImageForCommand(options->file, options->skipVersionCheck);
        exitCode = loaded.exitCode;
        if (exitCode == kExitOk)
            PrintInfo(*loaded.loaded.image);
    });
}

} // namespace kovl::cli
