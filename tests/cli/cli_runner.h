#pragma once
// Runs the real kovl-cli and captures its exit code, standard output and standard error.

#include <filesystem>
#include <string>

namespace kovl::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliRun RunCli(const std::string& arguments);

// A fresh folder under the system's temporary folder for one test.
std::filesystem::path MakeScratchFolder(const std::string& name);

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace kovl::test
