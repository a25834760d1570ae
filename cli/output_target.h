#pragma once
// Where a command may write its -o file. Never over a device, a FIFO or a folder (a symbolic link
// is written through to the regular file it leads to), never over one of the command's own
// input files (same device and inode, under any name), and only with the extension that the
// command writes unless --force. Checked before any work, so a refusal changes nothing.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string_view>
#include <vector>

namespace kovl::cli {

// The documents' extension; the data files' is kDataFileExtension (model/data_file.h).
inline constexpr std::string_view kDocumentExtension = ".html";
inline constexpr std::string_view kPdfDocumentExtension = ".pdf";
inline constexpr std::string_view kTableExtension = ".csv";

void AddForceOption(CLI::App& command, bool& force);

// kExitOk, or the exit code after the refusal was printed: kExitUsage for a target that must not
// be written, kExitFileError when the target cannot even be looked at.
int CheckOutputTarget(const std::filesystem::path& target,
                      const std::vector<std::filesystem::path>& inputs, std::string_view extension,
                      bool force);

} // namespace kovl::cli
