/*
 * Converts between lists of lines and Windows-1251 text files, and finds unused numbers for new
 * file names.
 */
#include "wifitool/label_files.h"

#include <string>
#include <system_error>

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/file_reader.h"
#include "qtui/text_conversion.h"

namespace kovl {

namespace {

// Label files are a few hundred bytes; anything far beyond is not one of ours.
constexpr std::size_t kMaxLinesFileSize = 4 * 1024 * 1024;

} // namespace

std::optional<QStringList> ReadLines(const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path, kMaxLinesFileSize);
    if (!bytes)
        return std::nullopt;
    const std::string text(bytes.value().begin(), bytes.value().end());
    QString decoded = FromCp1251(text);
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece, which is dropped. Just one piece goes,
    // so blank lines before the final CR LF survive, and an empty file gives an empty list.
    QStringList lines = decoded.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

Status WriteLines(const std::filesystem::path& path, const QStringList& lines) {
    std::string bytes;
    for (const QString& line : lines) {
        bytes += ToCp1251(line);
        bytes += "\r\n";
    }
    return WriteFileAtomically(path, TextBytes(bytes));
}

int FirstFreeNumber(const std::filesystem::path& folder, const QString& prefix,
                    const QStringList& extensions) {
    for (int n = 0;; ++n) {
        bool taken = false;
        for (const QString& extension : extensions) {
            // The error_code form of exists does not throw. A name that cannot be checked counts
            // as taken, and one taken extension rules out the number for them all: with "log0.txt"
            // and "log1.csv" present, the answer is 2.
            std::error_code error;
            const auto name = ToPath(prefix + QString::number(n) + extension);
            taken = taken || std::filesystem::exists(folder / name, error) || error;
        }
        if (!taken)
            return n;
    }
}

} // namespace kovl
