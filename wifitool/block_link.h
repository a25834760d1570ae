#pragma once
// The exchanges of the windows that work on a live limiter's blocks (parameter editor, load
// tuning, service mode). Each runs with the monitoring poll paused, so no status request can
// come between a header and its data block or its reply; every write is first confirmed when
// the setting asks for it, carries the adjuster's name, is acknowledged and read back.

#include <QString>

#include <functional>

#include "model/outcome.h"
#include "protocol/clock_record.h"
#include "protocol/command_exchanges.h"
#include "protocol/page_exchanges.h"
#include "protocol/settings_blocks.h"

class QWidget;

namespace kovl {

class DeviceSession;
class MonitoringWindow;

inline constexpr const char* kConfirmWriteQuestion = "Подтвердждаете запись данных в прибор? ";
inline constexpr const char* kConfirmWriteCaption = "Внимание!";

class BlockLink {
  public:
    BlockLink(DeviceSession& session, MonitoringWindow* monitoring,
              std::function<QString()> adjusterName, std::function<bool()> confirmWrites);

    DeviceSession& session() { return session_; }

    // "Подтвердждаете запись данных в прибор? " in "Внимание!" while the setting is on; only
    // Yes writes.
    bool ConfirmWrite(QWidget* parent) const;

    Outcome<PageBytes> ReadBlock(std::size_t page);
    Outcome<LimiterInformationBytes> ReadInformation();
    Outcome<ClockDateTime> ReadDeviceClock();
    Outcome<ReceivedStatus> ReadServiceStatus();
    Status ServiceCommand(const RequestHeader& command);

    Status WriteBlock(std::size_t page, ConstBytes bytes);
    Status WriteInformation(ConstBytes text);
    Status WriteDeviceClock(const ClockDateTime& value, int dayOfWeek);

    // Runs `exchange` with the monitoring poll paused; Busy when the poll holds the link.
    Status Paused(const std::function<Status()>& exchange);

  private:
    std::string Name() const;

    DeviceSession& session_;
    MonitoringWindow* monitoring_;
    std::function<QString()> adjusterName_;
    std::function<bool()> confirmWrites_;
};

} // namespace kovl
