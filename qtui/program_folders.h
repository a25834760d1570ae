#pragma once
// Where a program keeps its files: next to its executable when that folder is writable, as on
// the installations the programs come from, else in the desktop's per-user folders. A program
// installed by the Debian package always uses the per-user folders: its /usr/bin is the
// system's, even where root could write there.

#include <filesystem>

namespace kovl {

bool FolderWritable(const std::filesystem::path& folder);

// The package's MIME type sits in <prefix>/share/mime/packages beside <prefix>/bin.
inline constexpr const char* kPackageMimeFile = "share/mime/packages/kovl.xml";
// True when `executable` is one installed by the package (the file above is there).
bool InstalledByPackage(const std::filesystem::path& executable);

// `fileName` in the executable's folder when that folder is writable, else in the per-user
// configuration folder (created when missing).
std::filesystem::path SettingsFilePath(const std::filesystem::path& executable,
                                       const std::filesystem::path& fileName);

// Where data, documents and help live: the executable's folder when writable, else the
// per-user data folder (created when missing).
std::filesystem::path ProgramFolder(const std::filesystem::path& executable);
// ProgramFolder/name, created when missing.
std::filesystem::path ProgramSubfolder(const std::filesystem::path& executable,
                                       const std::filesystem::path& name);

} // namespace kovl
