/*
 * Turns a window's request into an operation of device/ and starts it on the session, with one
 * callback for both ways it can end. The callback is guarded by the window's context object, then
 * given to the operation for the result and lent to Run for a refused start. The writes do not ask
 * for confirmation themselves: the caller calls ConfirmWrite first and writes when it returns
 * true. A result may come before the call returns, so a caller sets its own state beforehand.
 */
#include "wifitool/block_link.h"

#include <utility>

#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/device_session.h"

namespace kovl {

BlockLink::BlockLink(DeviceSession& session, std::function<QString()> adjusterName,
                     std::function<bool()> confirmWrites)
    : session_(session), adjusterName_(std::move(adjusterName)),
      confirmWrites_(std::move(confirmWrites)) {}

std::string BlockLink::AdjusterName() const {
    // Taken anew for every write: the options may have changed it.
    return adjusterName_ ? Utf8(adjusterName_()) : std::string();
}

bool BlockLink::ConfirmWrite(QWidget* parent) const {
    return ConfirmWrite(parent, QString::fromUtf8(kConfirmWriteQuestion));
}

bool BlockLink::ConfirmWrite(QWidget* parent, const QString& question) const {
    // Also taken when no setting function was given: no box appears and the write counts as
    // confirmed.
    if (!confirmWrites())
        return true;
    return CurrentPrompt().ConfirmWithCaption(parent, QString::fromUtf8(kConfirmWriteCaption),
                                              question);
}

template <class T>
void BlockLink::Run(std::unique_ptr<device::Operation> operation,
                    const std::function<void(const Outcome<T>&)>& done) {
    // The session takes the operation over here. Once started, the operation reports through its
    // own callback, so `done` is called below for a refusal alone and the caller does not hear
    // twice.
    auto started = session_.Start(std::move(operation));
    if (!started && done)
        done(Outcome<T>(started.failure()));
}

void BlockLink::ReadBlock(std::size_t page, QObject* context, device::PageDone done) {
    // Kept under a name and not moved on: Run still needs it after the operation was made with it.
    device::PageDone guarded = DeviceSession::Guarded(context, std::move(done));
    Run<PageBytes>(device::MakeBlockRead(page, guarded), guarded);
}

void BlockLink::ReadInformation(QObject* context,
                                std::function<void(const Outcome<LimiterInformationBytes>&)> done) {
    std::function<void(const Outcome<LimiterInformationBytes>&)> guarded =
        DeviceSession::Guarded(context, std::move(done));
    Run<LimiterInformationBytes>(device::MakeInformationRead(guarded), guarded);
}

void BlockLink::ReadDeviceClock(QObject* context,
                                std::function<void(const Outcome<ClockDateTime>&)> done) {
    std::function<void(const Outcome<ClockDateTime>&)> guarded =
        DeviceSession::Guarded(context, std::move(done));
    Run<ClockDateTime>(device::MakeClockRead(guarded), guarded);
}

void BlockLink::WriteBlock(std::size_t page, const PageBytes& bytes, QObject* context,
                           device::StatusDone done) {
    device::StatusDone guarded = DeviceSession::Guarded(context, std::move(done));
    // The adjuster's name is fixed here, when the operation is made, even if the exchange runs
    // later.
    Run<Done>(device::MakeBlockWrite(page, bytes, AdjusterName(), guarded), guarded);
}

void BlockLink::WriteInformation(const LimiterInformationBytes& text, QObject* context,
                                 device::StatusDone done) {
    device::StatusDone guarded = DeviceSession::Guarded(context, std::move(done));
    Run<Done>(device::MakeInformationWrite(text, guarded), guarded);
}

void BlockLink::WriteDeviceClock(const ClockDateTime& value, int dayOfWeek, QObject* context,
                                 device::StatusDone done) {
    device::StatusDone guarded = DeviceSession::Guarded(context, std::move(done));
    Run<Done>(device::MakeClockWrite(value, dayOfWeek, AdjusterName(), guarded), guarded);
}

} // namespace kovl
