#pragma once
// The exchanges an operation makes over the session's link: protocol/'s functions, each told to
// the session as answered, unanswered (it timed out) or closed. The link-lost rule counts them.

#include <cstddef>
#include <functional>
#include <string_view>

#include "device/clock.h"
#include "model/bytes.h"
#include "model/outcome.h"
#include "protocol/clock_record.h"
#include "protocol/command_exchanges.h"
#include "protocol/exchange.h"
#include "protocol/link.h"
#include "protocol/page_exchanges.h"
#include "protocol/settings_blocks.h"

namespace kovl::device {

// What one exchange said about the device.
enum class Answer {
    Answered,   // a reply came, right or wrong
    Unanswered, // none within its time-out
    Closed,     // the link is gone
    NotSent,    // refused before anything went out (busy, a page that is no block)
};
Answer AnswerOf(const Status& status);

class Exchanges {
  public:
    // `note(answer, startedAt)` after every exchange.
    using Note = std::function<void(Answer, Moment startedAt)>;
    Exchanges(Link& link, const Clock& clock, Note note);

    Moment Now() const { return clock_.Now(); }

    Outcome<PageBytes> ReadBlock(std::size_t page);
    // Written, acknowledged and read back (protocol's WriteSettingsBlock).
    Status WriteBlock(std::size_t page, ConstBytes bytes, std::string_view adjusterName);
    Outcome<ReceivedStatus> ReadStatus(const RequestHeader& request);
    Status ServiceCommand(const RequestHeader& command);
    Outcome<ClockDateTime> ReadClock();
    Status WriteClock(const ClockDateTime& value, int dayOfWeek, std::string_view adjusterName);
    Status Readiness(const ExchangeTimings& timings);
    Outcome<PageBytes> ReadImagePage(std::size_t page, const ExchangeTimings& timings);
    Status WritePage(std::size_t page, ConstBytes bytes, const ExchangeTimings& timings);
    Status KeepAlive();
    // Protocol (surplus input) when bytes are waiting that no request asked for; they are
    // dropped either way. A page read before them may have been shifted by them.
    Status NothingWaiting(std::string_view context);
    // Lets the line fall quiet (bounded in time, whatever the peer sends) and clears it.
    void LetTheLineFallQuiet();

  private:
    template <class T> Outcome<T> Noted(Moment startedAt, Outcome<T> outcome) {
        note_(outcome ? Answer::Answered : AnswerOf(Status(outcome.failure())), startedAt);
        return outcome;
    }

    Link& link_;
    const Clock& clock_;
    Note note_;
};

} // namespace kovl::device
