/*
 * Runs the program through the shell and hands back its exit code and both output streams. Both
 * forms of RunCli end in RunShell: one passes its text on untouched, the other first quotes each
 * argument and environment entry. The streams go to two files in a scratch folder, which are read
 * once the command has ended and then removed with the folder.
 */
#include "tests/cli/cli_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kovl::test {
namespace {

// One shell word: single quotes, with a quote inside written as '\''.
std::string ShellWord(const std::string& text) {
    // For example, it's becomes 'it'\''s': the quoting closes, an escaped quote follows, and the
    // quoting opens again.
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    word += '\'';
    return word;
}

CliRun RunShell(const std::string& environment, const std::string& arguments) {
    // Gives each run in this process its own folder; the process number in the folder's name keeps
    // parallel test programs apart.
    static int counter = 0;
    const auto folder = MakeScratchFolder("run" + std::to_string(counter++));
    const auto out = folder / "out.txt";
    const auto err = folder / "err.txt";
    // A command that hangs (a FIFO opened for reading waits for a writer) fails the test
    // instead of stalling the whole run.
    std::string command = "timeout -s KILL 60 ";
    // Either empty or "env ..." ending in a space, so no separator is needed here.
    command += environment;
    command += ShellWord(KOVL_CLI_PATH);
    command += ' ';
    command += arguments;
    command += " >";
    command += ShellWord(out.string());
    command += " 2>";
    command += ShellWord(err.string());
    // A command that reads standard input meets its end at once and does not wait for a terminal.
    command += " </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    // -1 marks a shell that could not be started or was killed; no real exit code, 0 to 255, can
    // equal it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    std::filesystem::remove_all(folder);
    return run;
}

} // namespace

// A file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path MakeScratchFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kovl-cli-test-" + std::to_string(::getpid()) + "-" + name);
    // Process numbers are reused, so a folder left by an earlier run may already have this name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

CliRun RunCli(const std::string& arguments) {
    return RunShell("", arguments);
}

CliRun RunCli(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment) {
    std::string assignments;
    if (!environment.empty())
        assignments = "env ";
    for (const std::string& entry : environment) {
        assignments += ShellWord(entry);
        assignments += ' ';
    }
    std::string words;
    for (const std::string& argument : arguments) {
        if (!words.empty())
            words += ' ';
        words += ShellWord(argument);
    }
    return RunShell(assignments, words);
}

} // namespace kovl::test
