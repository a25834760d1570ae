/*
 * Runs single exchanges with a connected device while the periodic monitoring poll is held off the
 * same link. Each public read, write or command wraps a protocol call in a lambda and hands it to
 * PausedValue, directly or through Paused. There a PollPause suspends the poll, the lambda runs at
 * once on the calling thread, and the poll is resumed when the scope ends. A failure comes back in
 * the returned Outcome or Status.
 */
#include "wifitool/block_link.h"

#include <optional>
#include <utility>

#include "protocol/link_failures.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/device_session.h"
#include "wifitool/monitoring_window.h"

namespace kovl {

namespace {

// Stops the monitoring poll for its lifetime and starts it again (when its box is on).
class PollPause {
  public:
    // Without a monitoring window there is no poll to stop, so the pause counts as granted.
    explicit PollPause(MonitoringWindow* monitoring) : monitoring_(monitoring) {
        granted_ = !monitoring_ || monitoring_->SuspendPoll();
    }
    // ResumePoll is called whether or not the suspension was granted.
    ~PollPause() {
        if (monitoring_)
            monitoring_->ResumePoll();
    }
    // A copy would resume the poll a second time, possibly while the exchange is still running.
    PollPause(const PollPause&) = delete;
    PollPause& operator=(const PollPause&) = delete;
    bool granted() const { return granted_; }

  private:
    MonitoringWindow* monitoring_;
    bool granted_ = true;
};

// The value of an exchange run with the poll paused.
template <class T, class Exchange>
Outcome<T> PausedValue(MonitoringWindow* monitoring, Exchange exchange) {
    // Must outlive the exchange: the result is complete before the destructor lets the poll back
    // on the link. If the poll cannot be suspended, the exchange is not started at all.
    PollPause pause(monitoring);
    if (!pause.granted())
        return LinkBusy();
    return exchange();
}

} // namespace

// The session is kept by reference and the window by plain pointer, so both must outlive this
// object. The window and either callback may be empty.
BlockLink::BlockLink(DeviceSession& session, MonitoringWindow* monitoring,
                     std::function<QString()> adjusterName, std::function<bool()> confirmWrites)
    : session_(session), monitoring_(monitoring), adjusterName_(std::move(adjusterName)),
      confirmWrites_(std::move(confirmWrites)) {}

// Returns true without asking when the callback says confirmation is off; with no callback it
// asks. The write methods below do not call this, so the caller has to do it before them.
bool BlockLink::ConfirmWrite(QWidget* parent) const {
    if (confirmWrites_ && !confirmWrites_())
        return true;
    return CurrentPrompt().ConfirmWithCaption(parent, QString::fromUtf8(kConfirmWriteCaption),
                                              QString::fromUtf8(kConfirmWriteQuestion));
}

std::string BlockLink::Name() const {
    // Taken anew for every write: the options may have changed it.
    return adjusterName_ ? Utf8(adjusterName_()) : std::string();
}

Status BlockLink::Paused(const std::function<Status()>& exchange) {
    return PausedValue<Done>(monitoring_, exchange);
}

Outcome<PageBytes> BlockLink::ReadBlock(std::size_t page) {
    return PausedValue<PageBytes>(monitoring_,
                                  [&] { return ReadSettingsBlock(session_.link(), page); });
}

Outcome<LimiterInformationBytes> BlockLink::ReadInformation() {
    return PausedValue<LimiterInformationBytes>(
        monitoring_, [&] { return ReadLimiterInformation(session_.link()); });
}

Outcome<ClockDateTime> BlockLink::ReadDeviceClock() {
    return PausedValue<ClockDateTime>(monitoring_, [&] { return ReadClock(session_.link()); });
}

Outcome<ReceivedStatus> BlockLink::ReadServiceStatus() {
    return PausedValue<ReceivedStatus>(
        monitoring_, [&] { return ReadStatus(session_.link(), StatusRequestService()); });
}

Status BlockLink::ServiceCommand(const RequestHeader& command) {
    return Paused([&] { return SendServiceCommand(session_.link(), command); });
}

Status BlockLink::WriteBlock(std::size_t page, ConstBytes bytes) {
    // Fetched before the poll is paused, so the callback does not lengthen the pause.
    const std::string name = Name();
    return Paused([&] { return WriteSettingsBlock(session_.link(), page, bytes, name); });
}

Status BlockLink::WriteInformation(ConstBytes text) {
    return Paused([&] { return WriteLimiterInformation(session_.link(), text); });
}

Status BlockLink::WriteDeviceClock(const ClockDateTime& value, int dayOfWeek) {
    const std::string name = Name();
    return Paused([&] {
        Status written = WriteClock(session_.link(), value, dayOfWeek, name);
        // Only the message gets the prefix; the rest of the failure is passed on as it was. A busy
        // link is reported without the prefix, because this lambda never runs then.
        if (!written) {
            Failure failure = written.failure();
            failure.message = "Часы прибора не установлены! " + failure.message;
            return Status(std::move(failure));
        }
        return written;
    });
}

} // namespace kovl
