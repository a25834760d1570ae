#pragma once
// Recorder images for the tests of the windows that work on blocks: the sample with a known
// mode and known normalisations, saved for `kovl-cli simulate`, and the image the simulator
// serves read back with `kovl-cli wifi-read`.

#include <QByteArray>
#include <QString>

#include <memory>

#include "model/recorder_image.h"

namespace kovl::test {

// The sample recording (seed 3) with mode `mode` (1..4) a 20 t crane: channels 1 and 2 a pair
// of 10 t (5 t each), channel 4 a 4 t winch of its own, channel 3 unused; and for every mode
// and sensor the zero point 8000 + 100 x sensor and the nominal point 16000 + 100 x sensor.
std::unique_ptr<RecorderImage> TuningImage(int mode = 1);

QByteArray Bytes(const RecorderImage& image);
// Saves `image` as `path` (a .bbu); false when it could not be written.
bool SaveImage(const RecorderImage& image, const QString& path);
// The served image through `kovl-cli wifi-read` into `path`; empty when the read failed.
QByteArray ReadServedImage(quint16 port, const QString& path);

// The offsets at which two images differ, as "page:offset" texts, the date of reading that the
// readiness of wifi-read stamps (page 7, bytes 0..4) left out.
QStringList Differences(const QByteArray& before, const QByteArray& after);

} // namespace kovl::test
