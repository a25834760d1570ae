#pragma once
// Recorder images for the tests of the windows that work on blocks: the device tests' image
// (DeviceTestImage: the sample with a known mode and known normalisations) saved for
// `kovl-cli simulate`, and the image the simulator serves read back with `kovl-cli wifi-read`.

#include <QByteArray>
#include <QString>

#include "model/recorder_image.h"
#include "tests/device/device_images.h"

namespace kovl::test {

QByteArray Bytes(const RecorderImage& image);
// Saves `image` as `path` (a .bbu); false when it could not be written.
bool SaveImage(const RecorderImage& image, const QString& path);
// The served image through `kovl-cli wifi-read` into `path`; empty when the read failed.
QByteArray ReadServedImage(quint16 port, const QString& path);

// The offsets at which two images differ, as "page:offset" texts, the date of reading that the
// readiness of wifi-read stamps (page 7, bytes 0..4) left out.
QStringList Differences(const QByteArray& before, const QByteArray& after);

} // namespace kovl::test
