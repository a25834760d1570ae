/*
 * Reads and rewrites an INI file. Reading turns a failure into an empty IniFile, while updating
 * returns at a failed load before `change` runs, so nothing is saved over a file that could not be
 * loaded.
 */
#include "qtui/settings_file.h"

#include <system_error>
#include <utility>

namespace kovl {

IniFile ReadSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return IniFile{};
    Outcome<IniFile> loaded = IniFile::Load(path);
    if (!loaded)
        return IniFile{};
    return std::move(loaded.value());
}

Status UpdateSettingsFile(const std::filesystem::path& path,
                          const std::function<void(IniFile&)>& change) {
    Outcome<IniFile> loaded = IniFile::Load(path);
    if (!loaded)
        return loaded.failure();
    change(loaded.value());
    return loaded.value().Save(path, FileAccess::OwnerOnly);
}

} // namespace kovl
