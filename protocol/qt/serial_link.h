#pragma once
// The serial line of the reading device as a Link: QSerialPort at 500000 baud, 8 data bits, no
// parity, 2 stop bits, no flow control. Waits (ReadExactly, Write, Pause) run a local event loop
// until the data or the deadline, so the window stays alive and its timers fire meanwhile; the
// exchanges keep other callers off the link with ExchangeGuard.
//
// A pseudo-terminal (an emulator, a test) has no line: it may refuse the line settings, and that
// is not a failure for it. A real port that refuses them fails to open.

#include <QSerialPort>

#include <memory>
#include <string>

#include "model/outcome.h"
#include "protocol/link.h"

namespace kovl {

struct SerialLinkSettings {
    qint32 baudRate = 500000;
    // A write that has not left the port by then fails.
    Milliseconds writeTimeout{500};
};

class SerialLink final : public Link {
  public:
    // `portName`: "ttyUSB0" (under /dev) or a path. Fails with NoDevice and
    // "Не возможно открыть последовательный порт" (the system's reason in the detail).
    static Outcome<std::unique_ptr<SerialLink>> Open(const std::string& portName,
                                                     const SerialLinkSettings& settings = {});
    ~SerialLink() override;

    Status Write(ConstBytes bytes) override;
    Status ReadExactly(MutableBytes destination, Milliseconds timeout) override;
    std::size_t ClearInput() override;
    void Close() override;
    void Pause(Milliseconds duration) override;

    // False on a pseudo-terminal that refused the line settings.
    bool lineSettingsApplied() const { return lineSettingsApplied_; }
    bool isPseudoTerminal() const { return pseudoTerminal_; }

  private:
    explicit SerialLink(const SerialLinkSettings& settings);
    Status Configure();
    bool Usable() const { return !closed_ && !peerGone_; }

    SerialLinkSettings settings_;
    QSerialPort port_;
    bool closed_ = false;
    bool peerGone_ = false; // the device (or the other end of the pty) went away
    bool pseudoTerminal_ = false;
    bool lineSettingsApplied_ = false;
};

} // namespace kovl
