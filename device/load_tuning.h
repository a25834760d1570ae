#pragma once
// Load tuning ("Настройка груза") on the live device: the current mode loaded (a status, then
// its page), the winch chosen (page 0 read, the status polled every second), the nominal
// points of the winch's sensors rescaled from a test lift and range-checked, and a sensor's two
// points written with the adjuster's name. After a failed write the points are read from the
// device again, so what is shown is what the device holds. The window only shows and asks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/load_tuning.h"
#include "device/lifetime.h"
#include "device/session.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "protocol/page_exchanges.h"
#include "protocol/status_record.h"

namespace kovl::device {

inline constexpr Milliseconds kTuningPollInterval{1000};
inline constexpr const char* kTuningStatusNotReadMessage = "Состояние прибора не получено";

// A sensor's two points about to be written.
struct SensorPoints {
    int sensor = 0; // 0..3
    int zero = 0;
    int nominal = 0;

    bool operator==(const SensorPoints&) const = default;
};

// "Записать в прибор: Датчик 1, 100 % = 14326?"; the zero point is named too when it differs
// from what the device holds.
std::string TuningConfirmationText(const SensorPoints& points, const NormalisationPair& device);
// "Записано: Датчик 1, 100 % = 14326", likewise.
std::string TuningWrittenText(const SensorPoints& points, const NormalisationPair& before);

// "Пересчитать и записать" for one sensor: its zero as shown and the nominal point moved so the
// span is rescaled by nominal load ÷ real load (rounded); refused without a real load and for a
// point the block cannot hold.
Outcome<SensorPoints> RescaledPoints(const SensorPoints& shown, double nominalLoad,
                                     double realLoad);

struct LoadTuningEvents {
    // The window's caption: "Настройка груза", "Ошибка CRC", "Изменение параметров", or the
    // direct-link error with both CRCs.
    std::function<void(const std::string& caption)> caption;
    // A status came and checked: the indicators and the mode.
    std::function<void(const StatusRecord& record)> status;
    // The loaded mode's winches are there to choose from, none chosen.
    std::function<void()> modeLoaded;
    // The winch choice is gone: the device changed its mode (it is loaded again).
    std::function<void()> choiceCleared;
    // The chosen winch's sensors and their points as the device holds them.
    std::function<void()> pointsShown;
    // What a message box says.
    std::function<void(const Failure& failure)> message;
    // After a write of `points`: its outcome and, when stored, "Записано: ...".
    std::function<void(const SensorPoints& points, const Status& written, const std::string& text)>
        written;
    // The session ended the tuning's exchanges (the link lost or closed).
    std::function<void(const Failure& why)> stopped;
};

class LoadTuning {
  public:
    LoadTuning(Session& session, LoadTuningEvents events);
    ~LoadTuning();
    LoadTuning(const LoadTuning&) = delete;
    LoadTuning& operator=(const LoadTuning&) = delete;

    // A new opening: nothing loaded, nothing chosen.
    void Open();
    // The poll stops, the winches go; what is still under way is dropped.
    void Close();

    // "Загрузить режим": one status poll, then the page of the device's current mode.
    void LoadMode();
    // The winch choice; -1 (or any index that is not a winch) chooses none.
    void ChooseWinch(int index);
    // "Принять": the two points into page 0 of the loaded mode, written with `adjusterName`
    // (queued writes each take the page as the one before left it).
    void Accept(const SensorPoints& points, const std::string& adjusterName);

    int loadedMode() const { return loadedMode_; }
    const ModeRecord& mode() const { return mode_; }
    const std::vector<TuningWinch>& winches() const { return winches_; }
    // -1: none.
    int chosen() const { return chosen_; }
    const TuningWinch* chosenWinch() const;
    // The sensor's points of the loaded mode as last read from (or written to) the device.
    NormalisationPair devicePoints(int sensor) const;
    bool polling() const { return poll_ != 0 && session_.subscribed(poll_); }

  private:
    void Listen();
    void StartPoll();
    void StopPoll();
    bool Polled(const Outcome<ReceivedStatus>& polled);
    void ModeLoaded(const Outcome<ReceivedStatus>& status, const Outcome<PageBytes>& page);
    void PageZeroRead(const Outcome<PageBytes>& read);
    void Written(const SensorPoints& points, const NormalisationPair& before,
                 const Status& written);
    void Say(const Failure& failure);
    void SayCaption(const std::string& caption);
    void Stopped(const Failure& why);

    Session& session_;
    LoadTuningEvents events_;
    Lifetime lifetime_;
    ListenerId listener_ = 0;
    SubscriptionId poll_ = 0;

    int loadedMode_ = 0;
    ModeRecord mode_;
    std::vector<TuningWinch> winches_;
    int chosen_ = -1;
    // Shared with the queued writes, which change it as the device takes them.
    std::shared_ptr<PageBytes> page0_ = std::make_shared<PageBytes>();
};

} // namespace kovl::device
