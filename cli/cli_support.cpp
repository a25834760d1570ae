/*
 * Loads a data file for a command and turns each failure into a printed message and an exit code.
 */
#include "cli/cli_support.h"

#include <cstdio>

#include "model/data_file.h"

namespace kovl::cli {

// Hands the code back so that a caller can print and return in one statement.
int PrintError(const std::string& message, int exitCode) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return exitCode;
}

LoadResult LoadImageForCommand(const std::filesystem::path& path, bool skipVersionCheck) {
    LoadResult result;
    auto opened = OpenDataFile(path, *result.loaded.image, skipVersionCheck);
    if (!opened) {
        result.exitCode = PrintError(opened.message(), kExitFileError);
        return result;
    }
    if (!opened.value().versionAccepted) {
        result.exitCode = PrintError(kDataVersionMessage, kExitVersionRejected);
        return result;
    }
    // Set on success only; after a failure it stays 0.
    result.loaded.startOfPeriod = opened.value().startOfPeriod;
    return result;
}

} // namespace kovl::cli
