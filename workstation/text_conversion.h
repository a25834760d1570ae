#pragma once
// Texts cross from the core (UTF-8 std::string) to the widgets (QString) and paths the other way;
// one set of conversions for the whole program.

#include <QString>

#include <filesystem>
#include <string_view>

namespace kovl {

inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

inline QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

} // namespace kovl
