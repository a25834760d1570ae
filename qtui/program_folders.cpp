/*
 * Picks between the executable's folder and the per-user folders by testing writability and the
 * package marker on every call; nothing is cached.
 */
#include "qtui/program_folders.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <system_error>

#include "qtui/text_conversion.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

// The error code overload keeps a failed creation from throwing. The path is returned either way,
// so a caller learns of the failure only on using it.
fs::path UserFolder(QStandardPaths::StandardLocation location) {
    fs::path folder = ToPath(QStandardPaths::writableLocation(location));
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

} // namespace

bool FolderWritable(const fs::path& folder) {
    const QFileInfo info(FromPath(folder));
    // A bare executable name has an empty parent path, which counts as not writable and leads to
    // the per-user folder.
    return !folder.empty() && info.isDir() && info.isWritable();
}

bool InstalledByPackage(const fs::path& executable) {
    std::error_code ignored;
    // Two steps up reach the prefix: /usr/bin/tool gives /usr, then
    // /usr/share/mime/packages/kovl.xml.
    return fs::is_regular_file(executable.parent_path().parent_path() / kPackageMimeFile, ignored);
}

fs::path SettingsFilePath(const fs::path& executable, const fs::path& fileName) {
    const fs::path folder = executable.parent_path();
    if (FolderWritable(folder) && !InstalledByPackage(executable))
        return folder / fileName;
    return UserFolder(QStandardPaths::AppConfigLocation) / fileName;
}

fs::path ProgramFolder(const fs::path& executable) {
    const fs::path folder = executable.parent_path();
    if (FolderWritable(folder) && !InstalledByPackage(executable))
        return folder;
    return UserFolder(QStandardPaths::AppDataLocation);
}

fs::path ProgramSubfolder(const fs::path& executable, const fs::path& name) {
    fs::path folder = ProgramFolder(executable) / name;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

} // namespace kovl
