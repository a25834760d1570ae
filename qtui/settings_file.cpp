#include "qtui/settings_file.h"

#include <string>
#include <system_error>

#include "model/atomic_file.h"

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
    const std::string bytes = loaded.value().Serialise();
    return WriteFileAtomically(
        path, ConstBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        FileAccess::OwnerOnly);
}

} // namespace kovl
