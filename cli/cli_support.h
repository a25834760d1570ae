#pragma once
// What every kovl-cli command shares: exit codes, loading an image, printing errors.

#include <filesystem>
#include <memory>
#include <string>

#include "model/Structu.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 2,
    kExitVersionRejected = 3,
    kExitPreviousRefused = 3, // --previous is not an earlier reading of the same recorder
    kExitFileError = 4,
    kExitDeviceFailed = 5, // a failed exchange, a device that is not ready or not reachable
};

struct LoadedImage {
    std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
    DateTime startOfPeriod = 0;
};

// Loads a data file and checks its data version. On failure prints the message to stderr and
// returns the exit code to use.
struct LoadResult {
    int exitCode = kExitOk;
    LoadedImage loaded;
};
LoadResult LoadImageForCommand(const std::filesystem::path& path, bool skipVersionCheck);

int PrintError(const std::string& message, int exitCode);

} // namespace kovl::cli
