#pragma once
// Where a command may write its -o file; every command that writes one asks here, the same way.
// Never over a device, a FIFO or a folder (a symbolic link is written through to the regular
// file it leads to), never over one of the command's own input files (same device and inode,
// under any name), never through a link to a file of another extension than the link's own,
// and only with the extension that the command writes unless --force: each of these is a usage
// error. The folder the file lands in must be there and writable (a file error otherwise).
// Checked before any work and before any device is asked, so a refusal changes nothing.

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
// be written, kExitFileError when the target cannot even be looked at or its folder not be
// written. `extension` empty: the command's file has no extension of its own.
int CheckOutputTarget(const std::filesystem::path& target,
                      const std::vector<std::filesystem::path>& inputs, std::string_view extension,
                      bool force);

} // namespace kovl::cli
