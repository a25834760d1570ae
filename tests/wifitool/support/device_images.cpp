/*
 * Saves recorder images to disk, fetches served ones through the command-line tool and compares
 * two of them byte by byte.
 */
#include "tests/wifitool/support/device_images.h"

#include <QStringList>

#include "model/data_file.h"
#include "tests/qtui/support/cli_run.h"
#include "tests/qtui/support/file_contents.h"

namespace kovl::test {

QByteArray Bytes(const RecorderImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.bytes.data()),
                      static_cast<qsizetype>(image.bytes.size()));
}

bool SaveImage(const RecorderImage& image, const QString& path) {
    return SaveDataFile(path.toStdString(), image).ok();
}

QByteArray ReadServedImage(quint16 port, const QString& path) {
    const CliRun run =
        RunCli({QStringLiteral("wifi-read"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                QStringLiteral("--port"), QString::number(port), QStringLiteral("-o"), path});
    // A failed run returns before the file is read, so a file left at `path` by an earlier run is
    // not mistaken for the served image.
    if (run.exitCode != 0)
        return {};
    return ReadAll(path);
}

QStringList Differences(const QByteArray& before, const QByteArray& after) {
    QStringList differences;
    const qsizetype size = std::min(before.size(), after.size());
    // With service page 7 and 528-byte pages this is 7 * 528 = 3696, so offsets 3696 to 3700 are
    // skipped below. A difference at offset 1060 reads "2:4".
    const qsizetype stamp = static_cast<qsizetype>(kServicePage * kPageSize);
    for (qsizetype i = 0; i < size; ++i) {
        if (i >= stamp && i < stamp + 5)
            continue;
        if (before[i] != after[i])
            differences << QStringLiteral("%1:%2")
                               .arg(i / static_cast<qsizetype>(kPageSize))
                               .arg(i % static_cast<qsizetype>(kPageSize));
    }
    // Bytes past the shorter image are not listed one by one.
    if (before.size() != after.size())
        differences << QStringLiteral("size");
    return differences;
}

} // namespace kovl::test
