#pragma once
// The exchanges of the TCP device protocol that move no page: readiness, clock, status, the
// service-mode commands and the keep-alive.

#include <string_view>

#include "model/outcome.h"
#include "protocol/clock_record.h"
#include "protocol/exchange.h"
#include "protocol/link.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"

namespace kovl {

inline constexpr const char* kDeviceNotReadyMessage = "Прибор не готов! Повторите действие позже.";
inline constexpr BlockPauses kClockWritePauses{Milliseconds{3}, Milliseconds{3}};

// Protocol with kDeviceNotReadyMessage unless the readiness request is acknowledged.
Status CheckReadiness(Link& link, const ExchangeTimings& timings = {});

// Checksum (both CRCs in detail) when the clock reply is garbled.
Outcome<ClockDateTime> ReadClock(Link& link, const ExchangeTimings& timings = {});
// Day of week 1 = Sunday .. 7 = Saturday.
Status WriteClock(Link& link, const ClockDateTime& value, int dayOfWeek,
                  std::string_view adjusterName, const ExchangeTimings& timings = {});

// A status reply comes back even with a wrong CRC: the monitoring window still shows its bytes
// next to both CRCs. CrcCheck(reply.crc, ...) turns it into a failure where that is wanted.
struct ReceivedStatus {
    StatusRecordBytes record{};
    ReplyCrc crc;
};
// `request`: StatusRequestMonitoring() or StatusRequestService(). Fails only for the transport.
Outcome<ReceivedStatus> ReadStatus(Link& link, const RequestHeader& request,
                                   const ExchangeTimings& timings = {});

// ServiceModeCommand(...) or LeaveServiceModeCommand(), acknowledged.
Status SendServiceCommand(Link& link, const RequestHeader& command,
                          const ExchangeTimings& timings = {});

// Nothing is read; a failure means the connection is gone.
Status SendKeepAlive(Link& link);

} // namespace kovl
