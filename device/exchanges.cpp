#include "device/exchanges.h"

#include <utility>

#include "protocol/surplus_input.h"

namespace kovl::device {

Answer AnswerOf(const Status& status) {
    if (status)
        return Answer::Answered;
    switch (status.kind()) {
    case FailureKind::Timeout:
        return Answer::Unanswered;
    case FailureKind::Closed:
        return Answer::Closed;
    case FailureKind::Checksum:
    case FailureKind::Protocol:
    case FailureKind::Verify:
        return Answer::Answered;
    default:
        return Answer::NotSent;
    }
}

Exchanges::Exchanges(Link& link, const Clock& clock, Note note)
    : link_(link), clock_(clock), note_(std::move(note)) {}

Outcome<PageBytes> Exchanges::ReadBlock(std::size_t page) {
    const auto start = Now();
    return Noted(start, ReadSettingsBlock(link_, page));
}

Status Exchanges::WriteBlock(std::size_t page, ConstBytes bytes, std::string_view adjusterName) {
    const auto start = Now();
    return Noted(start, WriteSettingsBlock(link_, page, bytes, adjusterName));
}

Outcome<ReceivedStatus> Exchanges::ReadStatus(const RequestHeader& request) {
    const auto start = Now();
    return Noted(start, kovl::ReadStatus(link_, request));
}

Status Exchanges::ServiceCommand(const RequestHeader& command) {
    const auto start = Now();
    return Noted(start, SendServiceCommand(link_, command));
}

Outcome<ClockDateTime> Exchanges::ReadClock() {
    const auto start = Now();
    return Noted(start, kovl::ReadClock(link_));
}

Status Exchanges::WriteClock(const ClockDateTime& value, int dayOfWeek,
                             std::string_view adjusterName) {
    const auto start = Now();
    return Noted(start, kovl::WriteClock(link_, value, dayOfWeek, adjusterName));
}

Status Exchanges::Readiness(const ExchangeTimings& timings) {
    const auto start = Now();
    return Noted(start, CheckReadiness(link_, timings));
}

Outcome<PageBytes> Exchanges::ReadImagePage(std::size_t page, const ExchangeTimings& timings) {
    const auto start = Now();
    return Noted(start, kovl::ReadImagePage(link_, page, timings));
}

Status Exchanges::WritePage(std::size_t page, ConstBytes bytes, const ExchangeTimings& timings) {
    const auto start = Now();
    return Noted(start, kovl::WritePage(link_, page, bytes, kImagePageWritePauses, timings));
}

Status Exchanges::KeepAlive() {
    // No reply is expected; the session decides what a failure to send means.
    return SendKeepAlive(link_);
}

Status Exchanges::NothingWaiting(std::string_view context) {
    return NothingFollows(link_, Milliseconds{0}, context);
}

void Exchanges::LetTheLineFallQuiet() {
    DrainUntilQuiet(link_, kSurplusQuiet, kSurplusDrainLimit);
}

} // namespace kovl::device
