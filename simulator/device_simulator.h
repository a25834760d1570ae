#pragma once
// The simulated КОВЛ device: it answers the requests of the Wi-Fi protocol from the recorder
// image it is given (and writes into it), and runs the limiter model on that image. Every
// client shares this one state. Plain C++: the caller hands in the bytes of each read event,
// sends the replies, says when a connection closes, runs the two ticks from its timers and
// passes its clock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/bytes.h"
#include "model/recorder_image.h"
#include "protocol/clock_record.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"
#include "simulator/limiter_model.h"
#include "simulator/pending_write.h"
#include "simulator/ptk_boards.h"

namespace kovl {

// One read event takes at most this many bytes; a longer one is handled piece by piece.
inline constexpr std::size_t kReceiveBufferSize = 1028;
inline constexpr int kSensorTickMs = 500;
inline constexpr int kModelTickMs = 1000;

struct WireClock {
    std::int64_t monotonicMs = 0; // any steady clock; only differences count
    // The computer's local date and time, asked only by the requests that carry it.
    std::function<ClockDateTime()> dateTime;

    ClockDateTime now() const { return dateTime ? dateTime() : ClockDateTime{}; }
};

// What a read event asks of the caller besides sending the replies.
struct WireEffects {
    bool simulationSwitchedOn = false; // prepared again, the simulation box is to be checked
    bool beep = false;                 // a normalisation point was taken
    bool trackBarsMoved = false;       // the simulated-sensors request set the track bars
    // A whole request came: a header with its CRC, or the last bytes of a write's data block.
    // Bytes that are neither (junk, half a data block) do not count.
    bool requestTaken = false;
    bool imageChanged = false;
    // The pages written, first .. last, while imageChanged: a window repaints only those.
    std::size_t firstWrittenPage = 0;
    std::size_t lastWrittenPage = 0;

    void Wrote(std::size_t page);
    std::size_t writtenPageCount() const {
        return imageChanged ? lastWrittenPage - firstWrittenPage + 1 : 0;
    }
    WireEffects& operator|=(const WireEffects& other);
};

class DeviceSimulator {
  public:
    explicit DeviceSimulator(RecorderImage& image);

    // Wire. Replies are appended to `replies`, in order.
    WireEffects HandleReadEvent(ClientId client, ConstBytes received, const WireClock& clock,
                                std::vector<std::uint8_t>& replies);
    // A closed connection leaves no pending write behind.
    void ClientClosed(ClientId client);
    bool HasPendingWrite() const { return pending_.has_value(); }

    // "Включить/Выключить имтатор прибора": switching on prepares the model (normal work, no
    // service mode); switching off stops the ticks and keeps the state.
    void SwitchSimulation(bool on);
    bool simulationOn() const { return simulationOn_; }
    // Takes the current mode's record and normalisation points again (also done after every
    // accepted page write and when service mode is left).
    void Prepare();

    // Run by the caller's timers while the simulation is on.
    void SensorTick();
    TickEffects ModelTick();

    // The workstation's mode tab, 0..3 for modes 1..4; clamped.
    int currentMode() const { return currentMode_; }
    void setCurrentMode(int mode);

    // The user's controls and what the page shows.
    LimiterModel& model() { return model_; }
    const LimiterModel& model() const { return model_; }
    PtkSetup& ptk() { return ptk_; }
    const PtkSetup& ptk() const { return ptk_; }
    RecorderImage& image() { return image_; }
    const RecorderImage& image() const { return image_; }

    StatusRecordBytes StatusRecord() const;

    // The device's clock: the computer's date and time moved by the last accepted clock write.
    ClockDateTime DeviceTime(const WireClock& clock) const;
    std::int64_t clockOffsetSeconds() const { return clockOffsetSeconds_; }

  private:
    WireEffects HandlePiece(ClientId client, ConstBytes piece, const WireClock& clock,
                            std::vector<std::uint8_t>& replies);
    WireEffects Dispatch(ClientId client, const ParsedRequest& request, ConstBytes piece,
                         const WireClock& clock, std::vector<std::uint8_t>& replies);
    WireEffects ContinuePendingWrite(ConstBytes piece, const WireClock& clock,
                                     std::vector<std::uint8_t>& replies);
    WireEffects HandleRead(const ParsedRequest& request, const WireClock& clock,
                           std::vector<std::uint8_t>& replies);
    WireEffects HandleWrite(ClientId client, const ParsedRequest& request, ConstBytes piece,
                            const WireClock& clock, std::vector<std::uint8_t>& replies);
    WireEffects HandleServiceCommand(const ParsedRequest& request,
                                     std::vector<std::uint8_t>& replies);
    WireEffects HandleSimulatedSensors(ConstBytes piece);
    WireEffects StorePage(std::uint16_t page, ConstBytes data, std::vector<std::uint8_t>& replies);
    void SetClock(ConstBytes record, const WireClock& clock, std::vector<std::uint8_t>& replies);

    RecorderImage& image_;
    LimiterModel model_;
    PtkSetup ptk_;
    int currentMode_ = 0;
    bool simulationOn_ = false;
    std::optional<PendingWrite> pending_;
    std::int64_t clockOffsetSeconds_ = 0;
};

// The page numbers a request may name.
constexpr bool IsImagePage(std::uint32_t page) {
    return page < kPageCount;
}

} // namespace kovl
