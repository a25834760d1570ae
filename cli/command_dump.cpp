/*
 * Registers the dump subcommand, whose callback loads a data file and prints the decoded image as
 * indented JSON. Load errors go to stderr, so stdout holds either the JSON or nothing.
 */
#include <cstdio>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/image_json.h"

namespace kovl::cli {

void AddDumpCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("dump", "Print every decoded block of a data file");
    struct Options {
        std::string file;
        bool json = false;
        bool skipVersionCheck = false;
    };
    // The option bindings point into this object and the callback runs at parse time, after this
    // function has returned; the callback's copy of the shared_ptr keeps it alive until then.
    auto options = std::make_shared<Options>();
    command->add_option("FILE", options->file, "Data file (.bbu)")->required();
    command->add_flag("--json", options->json, "JSON output (the only format)");
    command->add_flag("--try", options->skipVersionCheck, "Skip the data-version check");
    command->callback([options, &exitCode] {
        const LoadResult loaded = LoadImageForCommand(options->file, options->skipVersionCheck);
        if (loaded.exitCode != kExitOk) {
            exitCode = loaded.exitCode;
            return;
        }
        const std::string text = ImageToJson(*loaded.loaded.image).dump(2);
        std::printf("%s\n", text.c_str());
        exitCode = kExitOk;
    });
}

} // namespace kovl::cli
