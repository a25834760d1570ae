#pragma once
// Runs the real kovl-cli and captures its exit code, standard output and standard error.

#include <filesystem>
#include <string>
#include <vector>

namespace kovl::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `arguments` is shell text: paths must be quoted by the caller.
CliRun RunCli(const std::string& arguments);

// Each argument is passed as one word, whatever it holds. `environment` entries ("NAME=value")
// are added to the child's environment only.
CliRun RunCli(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment = {});

// A fresh folder under the system's temporary folder for one test.
std::filesystem::path MakeScratchFolder(const std::string& name);

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace kovl::test
