#pragma once
// What the windows that work on blocks (parameter editor, load tuning, service mode) ask of the
// session: the block reads and writes, the limiter information, the clock, each an operation of
// device/ whose result comes to a callback (at once when the link is free). It adds what only a
// window knows: the confirmation of a write and the adjuster's name of the options.

#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "device/block_operations.h"
#include "model/outcome.h"
#include "protocol/clock_record.h"
#include "protocol/page_exchanges.h"
#include "protocol/settings_blocks.h"

class QWidget;

namespace kovl {

class DeviceSession;

inline constexpr const char* kConfirmWriteQuestion = "Подтвердждаете запись данных в прибор? ";
inline constexpr const char* kConfirmWriteCaption = "Внимание!";

class BlockLink {
  public:
    BlockLink(DeviceSession& session, std::function<QString()> adjusterName,
              std::function<bool()> confirmWrites);

    DeviceSession& session() { return session_; }
    // The adjuster's name as the options hold it now.
    std::string AdjusterName() const;
    bool confirmWrites() const { return confirmWrites_ && confirmWrites_(); }

    // "Подтвердждаете запись данных в прибор? " in "Внимание!" while the setting is on; only
    // Yes writes.
    bool ConfirmWrite(QWidget* parent) const;
    // `question` instead, in the same box, while the setting is on.
    bool ConfirmWrite(QWidget* parent, const QString& question) const;

    // Each result goes to `done` unless `context` is gone by then; an operation the session
    // refuses (no link) is reported the same way.
    void ReadBlock(std::size_t page, QObject* context, device::PageDone done);
    void ReadInformation(QObject* context,
                         std::function<void(const Outcome<LimiterInformationBytes>&)> done);
    void ReadDeviceClock(QObject* context, std::function<void(const Outcome<ClockDateTime>&)> done);
    void WriteBlock(std::size_t page, const PageBytes& bytes, QObject* context,
                    device::StatusDone done);
    void WriteInformation(const LimiterInformationBytes& text, QObject* context,
                          device::StatusDone done);
    void WriteDeviceClock(const ClockDateTime& value, int dayOfWeek, QObject* context,
                          device::StatusDone done);

  private:
    template <class T>
    void Run(std::unique_ptr<device::Operation> operation,
             const std::function<void(const Outcome<T>&)>& done);

    DeviceSession& session_;
    std::function<QString()> adjusterName_;
    std::function<bool()> confirmWrites_;
};

} // namespace kovl
