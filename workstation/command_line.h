#pragma once
// The workstation's command line: switches and one data-file path.

#include <QStringList>

#include <filesystem>
#include <optional>

namespace kovl {

struct CommandLine {
    bool service = false;          // "/Vrirwze"
    bool writeToFile = false;      // "/d"
    bool ext = false;              // "/ext"
    bool skipVersionCheck = false; // "/try"
    bool alternativeSkin = false;  // "/alt"
    std::optional<std::filesystem::path> file;
};

// The arguments are joined without separators and trimmed; a switch counts wherever its text
// occurs (so "/dir" also sets "/d"), leaving out arguments that are existing paths; a file is
// taken only when the whole text names an existing file, which is how the file association
// passes it.
CommandLine ParseCommandLine(const QStringList& argumentsWithoutProgram);

} // namespace kovl
