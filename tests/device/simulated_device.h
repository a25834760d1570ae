#pragma once
// The simulator's own request handler on the far end of an in-memory link, with its sensor and
// model ticks run along the virtual clock, and a session of the Wi-Fi tool on the near end. A
// plan may make any request go unanswered, late, garbled or refused, or a write be stored
// wrongly; the device may close. Nothing waits in real time.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/clock.h"
#include "device/session.h"
#include "model/recorder_image.h"
#include "protocol/in_memory_link.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"
#include "simulator/device_simulator.h"
#include "tests/protocol/scripted_reaction.h"

namespace kovl::test {

struct SeenRequest {
    Milliseconds at;
    ParsedRequest request;
};

class SimulatedDevice {
  public:
    // `mode`: the simulator's current mode, 0..3; the simulation switched on.
    explicit SimulatedDevice(std::unique_ptr<RecorderImage> image, int mode = 0);
    ~SimulatedDevice();

    VirtualClock& clock() { return clock_; }
    DeviceSimulator& simulator() { return *simulator_; }
    RecorderImage& image() { return *image_; }
    // The client's end of the connection; each call opens a new one to the same device.
    std::unique_ptr<Link> TakeLink();
    // The device closes the connection `delay` from now.
    void CloseAfter(Milliseconds delay);

    // `earlier`: requests with the same function, page and sub-code before this one.
    std::function<Reaction(const ParsedRequest& request, std::size_t earlier)> plan;

    // Writes are answered as the plan says but not stored: the page stays as it was.
    bool keepsPages = false;
    // Status requests answered with this record instead of the model's.
    std::optional<StatusRecordBytes> status;

    const std::vector<SeenRequest>& requests() const { return requests_; }
    std::vector<SeenRequest> RequestsOf(std::uint8_t function) const;
    std::size_t CountOf(std::uint8_t function, std::uint8_t subCode, std::uint16_t page) const;

    // The simulator's sensor and model ticks due by now.
    void RunTicks();
    Milliseconds nextTick() const;

  private:
    void Receive(ConstBytes bytes, InMemoryLink& self);

    VirtualClock clock_;
    std::unique_ptr<RecorderImage> image_;
    std::unique_ptr<DeviceSimulator> simulator_;
    InMemoryLinkPair ends_;
    std::vector<SeenRequest> requests_;
    std::optional<std::pair<ParsedRequest, Reaction>> awaitingBlock_;
    Milliseconds lastArrival_{0};
    Milliseconds nextSensorTick_{kSensorTickMs};
    Milliseconds nextModelTick_{kModelTickMs};
};

// A session on a simulated device, driven along the virtual clock.
class SessionBench {
  public:
    explicit SessionBench(std::unique_ptr<RecorderImage> image, int mode = 0);

    SimulatedDevice device;
    device::VirtualClockSource clock;
    device::Session session;
    std::vector<device::SessionEvent> events;

    // Attached and authorised.
    void Connect();
    // Runs the session (and the simulator's ticks) until `done` holds or `limit` has passed on
    // the virtual clock; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, Milliseconds limit = Milliseconds{120000});
    void RunFor(Milliseconds duration);
    Milliseconds Now() { return device.clock().Now(); }

    std::vector<device::SessionEvent> EventsOf(device::SessionEvent::Kind kind) const;
};

} // namespace kovl::test
