/*
 * Holds the serial port for one read or write-back and keeps a second one from being opened
 * meanwhile. The flag below is raised when a port object is built and lowered when it is
 * destroyed, so the object's lifetime is the length of the hold. The free functions open a port,
 * make one call on it and close it by leaving scope, whatever that call returned.
 */
#include "protocol/qt/serial_reading_device.h"

#include "protocol/link_failures.h"
#include "protocol/reading_device_runs.h"

namespace kovl {
namespace {

// A plain flag without a lock: the check in Open and the changes below count on a single thread.
bool portHeld = false;

} // namespace

Outcome<std::unique_ptr<ReadingDevicePort>>
ReadingDevicePort::Open(const std::string& portName, const SerialLinkSettings& settings) {
    if (portHeld)
        return LinkBusy();
    auto link = SerialLink::Open(portName, settings);
    if (!link)
        return link.failure();
    return std::unique_ptr<ReadingDevicePort>(new ReadingDevicePort(std::move(link.value())));
}

ReadingDevicePort::ReadingDevicePort(std::unique_ptr<SerialLink> link) : link_(std::move(link)) {
    // Raised only once a link exists, so a failed open leaves the next attempt free to try.
    portHeld = true;
}

ReadingDevicePort::~ReadingDevicePort() {
    // The link closes before the flag drops; the other order would let a new Open in while this
    // port is still in use.
    link_->Close();
    portHeld = false;
}

Status ReadingDevicePort::ReadImage(RecorderImage& image, const RunControl& control) {
    return ReadingDeviceReadRun(*link_, image, control);
}

Status ReadingDevicePort::WritePages(ConstBytes image, std::size_t startOffset,
                                     std::size_t pageCount, const RunControl& control) {
    if (Status written = ReadingDeviceWriteRun(*link_, image, startOffset, pageCount, control);
        !written)
        return written;
    // Acknowledged is not stored: the pages are read back and compared whole.
    return ReadingDeviceVerifyRun(*link_, image, startOffset, pageCount, control);
}

Status ReadImageThroughReadingDevice(const std::string& portName, RecorderImage& image,
                                     const RunControl& control,
                                     const SerialLinkSettings& settings) {
    auto port = ReadingDevicePort::Open(portName, settings);
    if (!port)
        return port.failure();
    return port.value()->ReadImage(image, control);
}

Status WritePagesThroughReadingDevice(const std::string& portName, ConstBytes image,
                                      std::size_t startOffset, std::size_t pageCount,
                                      const RunControl& control,
                                      const SerialLinkSettings& settings) {
    auto port = ReadingDevicePort::Open(portName, settings);
    if (!port)
        return port.failure();
    return port.value()->WritePages(image, startOffset, pageCount, control);
}

bool ReadingDeviceRunInProgress() {
    return portHeld;
}

} // namespace kovl
