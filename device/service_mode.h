#pragma once
// The sensor normalisation service mode ("Нормировка датчиков") on the live device. Entering
// puts the device into it (a service command, 2 s, a status, the current mode's page); then a
// tick every second keeps it there, shows the selected sensor's normalisation of that mode and
// its raw code, and carries out what was asked: the next sensor, the zero or nominal point, the
// nominal point recalculated from a test load. Ten failed ticks in a row stop it; a mode change
// on the device enters again. Leaving sends the leave command and locks the main window's
// panel for 10 s. Every wait is a scheduled step; the window only shows and asks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/service_mode.h"
#include "device/lifetime.h"
#include "device/session.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "protocol/page_exchanges.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"

namespace kovl::device {

struct ServiceModeTimings {
    Milliseconds tick{1000};
    Milliseconds afterEntry{2000};
    Milliseconds afterPoint{2000};
    Milliseconds beforeRecalculation{50};
    Milliseconds beforeCommand{10};
    Milliseconds afterCommand{10};
};

// "Записать в прибор: Датчик 2, 0 % = 8123?": the point about to be stored for the sensor
// (0..3), a zero (TakeZeroPoint) or a nominal one.
std::string ServicePointConfirmationText(int sensor, ServiceAction action, int code);

// Everything the window shows; shared by the service mode and its steps.
struct ServiceModeState {
    // The window's caption: kServiceModeCaption, "Ошибка CRC!" or "Ошибка CRC! ".
    std::string caption = kServiceModeCaption;
    // "1  Д2:16384", "E-31", "E - 13", or empty.
    std::string live;
    int selected = 0; // 0..3
    SensorsInUse inUse{};
    bool modeInUse = false;
    ModeRecord mode;
    PageBytes page0{};
    bool normalisationShown = false; // page 0 of this entry has been read
    std::uint8_t relayByte = 0;
    std::uint8_t entryRelayByte = 0;
    int modeAtEntry = 0; // 0..3
    bool reload = false;
    bool entryFailed = false;
    int failures = 0;
    std::optional<StatusRecord> lastStatus;
    bool lastStatusErrors = false;
    int ticks = 0; // ticks through, for those who wait for one

    // Requests, carried out by the next tick.
    bool nextSensor = false;
    ServiceAction point = ServiceAction::None;
    struct Recalculation {
        double nominalLoad = 0;
        double realLoad = 0;
        std::string adjusterName;
    };
    std::optional<Recalculation> recalculation;

    bool open = false;
    bool leaving = false;

    // The mode is in use and has a sensor to normalise.
    bool HasSensor() const;
    // The selected sensor's points of the mode at entry.
    NormalisationPair SelectedPoints() const;
};

struct ServiceModeEvents {
    // Entering is through: true when the window is to open (it may be idle), false when it
    // failed (the message said so) and the window is not to open or is to close.
    std::function<void(bool opened)> entered;
    // Something the window shows changed (caption, live text, normalisation, relays).
    std::function<void()> changed;
    // What a message box says.
    std::function<void(const Failure& failure)> message;
    // The session ended the service mode's exchanges (the link lost or closed).
    std::function<void(const Failure& why)> stopped;
};

class ServiceMode {
  public:
    ServiceMode(Session& session, ServiceModeEvents events);
    ~ServiceMode();
    ServiceMode(const ServiceMode&) = delete;
    ServiceMode& operator=(const ServiceMode&) = delete;

    void SetTimings(const ServiceModeTimings& timings) { timings_ = timings; }
    const ServiceModeTimings& timings() const { return timings_; }

    // Before the window opens; `entered` tells how it went.
    void Enter();
    // The window is shown: ticks run.
    void Opened();
    // The window closed: the ticks end, the leave command goes (unless entering failed) once a
    // tick under way is through, and the panel is locked for 10 s.
    void Leave();
    // The tick without waiting for its moment (ignored while one runs).
    void TickNow();

    void RequestNextSensor();
    // Ignored while the last status showed an error.
    void RequestZeroPoint();
    void RequestNominalPoint();
    // Refused (with its message) without a real load above zero.
    Status RequestRecalculation(double nominalLoad, double realLoad, std::string adjusterName);
    // The nominal point the recalculation would store, for its confirmation.
    Outcome<std::int16_t> PlannedNominalPoint(double nominalLoad, double realLoad) const;
    // The relay boxes: the command goes at once (after a tick under way).
    void SetRelays(std::uint8_t relayByte);

    const ServiceModeState& state() const { return *state_; }
    // The selected sensor's code in the last status.
    std::optional<int> SelectedCode() const;
    // A tick is scheduled or under way.
    bool ticking() const;

  private:
    void StartEntry();
    void EntryDone(bool opened, bool failed);
    void ScheduleTick(Milliseconds delay);
    void StartTick();
    void TickDone(bool restart, bool enterAgain);
    void Changed();
    void Say(const Failure& failure);

    Session& session_;
    ServiceModeEvents events_;
    ServiceModeTimings timings_;
    std::shared_ptr<ServiceModeState> state_ = std::make_shared<ServiceModeState>();
    Lifetime lifetime_;
    ListenerId listener_ = 0;
    TimerId tickTimer_ = 0;
    // The entry or tick under way, hurried when the window closes.
    OperationId running_ = 0;
    bool tickRunning_ = false;
    bool entering_ = false;
};

} // namespace kovl::device
