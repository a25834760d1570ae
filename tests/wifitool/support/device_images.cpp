#include "tests/wifitool/support/device_images.h"
#include "tests/qtui/support/cli_run.h"

#include <QFile>
#include <QStringList>

#include "model/data_file.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tools/sample/sample_generator.h"

namespace kovl::test {

std::unique_ptr<RecorderImage> TuningImage(int mode) {
    auto image = NewSampleImage({3, false});
    MutableBytes page = image->page(ModePage(mode));
    ModeRecord record = DecodeModeRecord(page);
    record.craneCapacity = 20.0f;
    record.channelCapacities = {5.0f, 5.0f, 0.0f, 4.0f};
    record.pairCapacities = {10.0f, 0.0f};
    record.channelAlone = {0, 0, 0, 1};
    record.flagsA.winch1IsPair = true;
    record.flagsA.winch2IsPair = false;
    record.flagsA.inUse = true;
    EncodeModeRecord(record, page);
    NormalisationBlock block{};
    for (std::size_t m = 0; m < 4; ++m)
        for (std::size_t s = 0; s < 4; ++s)
            block[m][s] = {static_cast<std::int16_t>(8000 + 100 * s),
                           static_cast<std::int16_t>(16000 + 100 * s)};
    EncodeNormalisationBlock(block, image->page(kNormalisationPage));
    return image;
}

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
    if (run.exitCode != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Differences(const QByteArray& before, const QByteArray& after) {
    QStringList differences;
    const qsizetype size = std::min(before.size(), after.size());
    const qsizetype stamp = static_cast<qsizetype>(kServicePage * kPageSize);
    for (qsizetype i = 0; i < size; ++i) {
        if (i >= stamp && i < stamp + 5)
            continue;
        if (before[i] != after[i])
            differences << QStringLiteral("%1:%2")
                               .arg(i / static_cast<qsizetype>(kPageSize))
                               .arg(i % static_cast<qsizetype>(kPageSize));
    }
    if (before.size() != after.size())
        differences << QStringLiteral("size");
    return differences;
}

} // namespace kovl::test
