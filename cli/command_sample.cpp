/*
 * Writes a generated sample image to a data file. The callback checks the output target, generates
 * the image from the seed and the full flag, and saves it; a refused target ends the run before
 * anything is generated.
 */
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "model/data_file.h"
#include "tools/sample/sample_generator.h"

namespace kovl::cli {

void AddSampleCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("sample", "Write a generated sample recording");
    struct Options {
        // The default is fixed, so runs without --seed all pass seed 1 to the generator.
        std::uint32_t seed = 1;
        std::string output;
        bool full = false;
        bool force = false;
    };
    auto options = std::make_shared<Options>();
    command->add_option("--seed", options->seed, "Generator seed");
    command->add_option("-o,--output", options->output, "Output .bbu file")->required();
    command->add_flag("--full", options->full, "Fill every ring slot and the whole operation log");
    AddForceOption(*command, options->force);
    command->callback([options, &exitCode] {
        // The empty list says that this command reads no input files which the target would have
        // to be compared with.
        exitCode = CheckOutputTarget(options->output, {}, kDataFileExtension, options->force);
        if (exitCode != kExitOk)
            return;
        const std::unique_ptr<RecorderImage> image = NewSampleImage({options->seed, options->full});
        const Status saved = SaveDataFile(options->output, *image);
        exitCode = saved ? kExitOk : PrintError(saved.message(), kExitFileError);
    });
}

} // namespace kovl::cli
