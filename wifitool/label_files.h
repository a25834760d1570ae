#pragma once
// Text files of lines in Windows-1251 with CR LF, as the tool has always kept its label files
// ("Box1" .. "Box8") and its ADC logs; and the first free numbered name for a new file.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

#include "model/outcome.h"

namespace kovl {

// The lines of the file (a last line without CR LF counts; a final CR LF adds no empty line);
// nullopt when it cannot be read.
std::optional<QStringList> ReadLines(const std::filesystem::path& path);
// Each line followed by CR LF; the file is replaced atomically.
Status WriteLines(const std::filesystem::path& path, const QStringList& lines);

// The smallest n >= 0 for which none of `prefix` + n + each of `extensions` exists in `folder`.
int FirstFreeNumber(const std::filesystem::path& folder, const QString& prefix,
                    const QStringList& extensions);

} // namespace kovl
