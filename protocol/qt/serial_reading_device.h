#pragma once
// The runs of the reading device over a serial port: the port is opened for one run (or one
// write-back), at 500000 baud 8N2, and closed at its end in every case. One port at a time in
// the program: while one is held (its waits run window timers), opening another fails with Busy
// and sends nothing.
//
// The window shows kReadRunStartedStatus and the progress bar, runs, then shows the outcome
// (protocol/reading_device_texts.h); kovl-cli calls the same functions.

#include <cstddef>
#include <memory>
#include <string>

#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/qt/serial_link.h"
#include "protocol/run_control.h"

namespace kovl {

// Pages 0..7 (settings, passport, service page): what a write-back sends.
inline constexpr std::size_t kWriteBackPageCount = 8;

// The port of the reading device, held open. A write-back opens it before the operator is
// asked anything and keeps it until the pages are written, as a load does for its run.
class ReadingDevicePort {
  public:
    // NoDevice with kPortOpenFailedMessage when the port does not open; Busy while another
    // port is held.
    static Outcome<std::unique_ptr<ReadingDevicePort>>
    Open(const std::string& portName, const SerialLinkSettings& settings = {});
    ~ReadingDevicePort(); // closes the port
    ReadingDevicePort(const ReadingDevicePort&) = delete;
    ReadingDevicePort& operator=(const ReadingDevicePort&) = delete;

    // Pages 0..745 into `image`; the image changes only when every page came whole.
    Status ReadImage(RecorderImage& image, const RunControl& control = {});
    // `pageCount` pages of `image` from byte `startOffset`, each acknowledged by the device's
    // six bytes before the next header goes out, then all of them read back and compared
    // (Verify with kReadingDeviceDataDifferMessage and the page on a difference). The progress
    // counts the pages written, then again the pages read back.
    Status WritePages(ConstBytes image, std::size_t startOffset, std::size_t pageCount,
                      const RunControl& control = {});

    SerialLink& link() { return *link_; }

  private:
    explicit ReadingDevicePort(std::unique_ptr<SerialLink> link);
    std::unique_ptr<SerialLink> link_;
};

// Open, run, close.
Status ReadImageThroughReadingDevice(const std::string& portName, RecorderImage& image,
                                     const RunControl& control = {},
                                     const SerialLinkSettings& settings = {});
Status WritePagesThroughReadingDevice(const std::string& portName, ConstBytes image,
                                      std::size_t startOffset, std::size_t pageCount,
                                      const RunControl& control = {},
                                      const SerialLinkSettings& settings = {});

// True while a port is held.
bool ReadingDeviceRunInProgress();

} // namespace kovl
