#pragma once
// Texts cross from the core (UTF-8 std::string, Windows-1251 bytes at the edges) to the widgets
// (QString), and paths between QString and std::filesystem: the one set of conversions of the
// Qt programs and tools.

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

#include "model/cp1251.h"

namespace kovl {

inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string Utf8(const QString& text) {
    return text.toStdString(); // Qt 6 converts to UTF-8
}

inline QString FromCp1251(std::string_view cp1251) {
    return Q(Cp1251ToUtf8(cp1251));
}

// Characters without a Windows-1251 byte become '?', as in Utf8ToCp1251.
inline std::string ToCp1251(const QString& text) {
    return Utf8ToCp1251(Utf8(text));
}

inline std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

inline QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

} // namespace kovl
