/*
 * Keeps a tuning window in step with the device through operations queued on a session. LoadMode
 * reads a status and the page of the mode it names, and ModeLoaded turns that page into winches.
 * ChooseWinch then starts the status poll and reads page 0, which holds the points, and Accept
 * queues a write of that page. Results come back through callbacks guarded by lifetime_, so what
 * was started before a Close arrives nowhere. The page in page0_ is shared with the queued writes,
 * so each write builds on the one before it.
 */
#include "device/load_tuning.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "device/block_operations.h"
#include "device/captions.h"

namespace kovl::device {

namespace {

// Sensors count from 0 in the code and from 1 in the text. Points {0, 100, 14326} against a device
// zero of 120 give "Датчик 1, 0 % = 100, 100 % = 14326"; with a device zero of 100 the middle part
// is left out.
std::string PointsText(const SensorPoints& points, const NormalisationPair& device) {
    std::string text = "Датчик " + std::to_string(points.sensor + 1);
    if (points.zero != device.zero)
        text += ", 0 % = " + std::to_string(points.zero);
    text += ", 100 % = " + std::to_string(points.nominal);
    return text;
}

// Modes count from 1 and sensors from 0: mode 3, sensor 2 is entry [2][2]. Anything out of range
// gives a default pair, which also covers mode 0, when nothing is loaded.
NormalisationPair PairOf(const PageBytes& page0, int mode, int sensor) {
    if (mode < 1 || mode > kModeCount || sensor < 0 || sensor > 3)
        return {};
    return DecodeNormalisationBlock(
        page0)[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(sensor)];
}

// One status, then the page of the mode it names.
class LoadModeStep final : public Operation {
  public:
    using Done = std::function<void(const Outcome<ReceivedStatus>&, const Outcome<PageBytes>&)>;
    explicit LoadModeStep(Done done) : done_(std::move(done)) {}

    Next Step(StepContext& context) override {
        Outcome<ReceivedStatus> status = context.exchanges().ReadStatus(StatusRequestService());
        // This placeholder stays when the status failed or its CRC did not match. ModeLoaded
        // returns on either before it looks at the page.
        Outcome<PageBytes> page(Failure{FailureKind::Cancelled, {}});
        if (status && status.value().crc.matches) {
            const StatusRecord record = DecodeStatusRecord(status.value().record).value();
            // The record counts modes from 0, so currentMode 4 asks for the page of mode 5.
            // ModeLoaded clamps the same way, which keeps loadedMode_ and the page read here in
            // agreement.
            page = context.exchanges().ReadBlock(
                ModePage(std::clamp(record.currentMode + 1, 1, kModeCount)));
        }
        // The results are captured by value because the delivery runs after the step, when these
        // locals are gone.
        context.Post([done = done_, status, page] { done(status, page); });
        return std::nullopt;
    }
    // The session's own event says why; there is no result to give.
    void Abandon(const Failure&, const Poster&) override {}

  private:
    Done done_;
};

// The two points into page 0 as the earlier writes left it, written; after a failed write the
// page read again, so the shared page is what the device holds.
class AcceptStep final : public Operation {
  public:
    using Done = std::function<void(const NormalisationPair& before, const Status& written)>;
    AcceptStep(std::shared_ptr<PageBytes> page0, int mode, SensorPoints points, std::string name,
               Done done)
        : page0_(std::move(page0)), mode_(mode), points_(points), name_(std::move(name)),
          done_(std::move(done)) {}

    Next Step(StepContext& context) override {
        // Taken when the step runs, not when it was queued, so it includes what earlier queued
        // writes changed. It must precede the update of the shared page below.
        const NormalisationPair before = PairOf(*page0_, mode_, points_.sensor);
        // The change is made on a copy, so a refused or failed write leaves the shared page
        // without points the device did not take.
        PageBytes page0 = *page0_;
        Status written =
            StoreSensorPoints(page0, mode_, points_.sensor, points_.zero, points_.nominal);
        // Points that cannot be stored send nothing to the device; their failure goes straight to
        // the caller. If both the write and the read after it fail, the shared page keeps its
        // earlier content.
        if (written) {
            written = context.exchanges().WriteBlock(kNormalisationPage, page0, name_);
            if (written) {
                *page0_ = page0;
            } else if (auto again = context.exchanges().ReadBlock(kNormalisationPage)) {
                *page0_ = again.value();
            }
        }
        context.Post([done = done_, before, written] { done(before, written); });
        return std::nullopt;
    }
    void Abandon(const Failure& why, const Poster& post) override {
        const NormalisationPair before = PairOf(*page0_, mode_, points_.sensor);
        post([done = done_, before, why] { done(before, Status(why)); });
    }

  private:
    std::shared_ptr<PageBytes> page0_;
    int mode_;
    SensorPoints points_;
    std::string name_;
    Done done_;
};

} // namespace

std::string TuningConfirmationText(const SensorPoints& points, const NormalisationPair& device) {
    return "Записать в прибор: " + PointsText(points, device) + "?";
}

std::string TuningWrittenText(const SensorPoints& points, const NormalisationPair& before) {
    return "Записано: " + PointsText(points, before);
}

// With zero 1000, nominal 11000, nominal load 10 and real load 8, the span of 10000 becomes 12500
// and the new nominal point is 13500. The zero point does not move.
Outcome<SensorPoints> RescaledPoints(const SensorPoints& shown, double nominalLoad,
                                     double realLoad) {
    const auto delta = RescaledDelta(shown.nominal - shown.zero, nominalLoad, realLoad);
    if (!delta)
        return FailureOf(delta);
    // The sum must fit a signed 16-bit value: zero 30000 with a rescaled span of 5000 gives 35000
    // and is refused, with that number in the text.
    const long point = static_cast<long>(shown.zero) + delta.value();
    if (point < -32768 || point > 32767)
        return Failure{FailureKind::InvalidInput, PointOutsideBlockText(static_cast<int>(point))};
    return SensorPoints{shown.sensor, shown.zero, static_cast<int>(point)};
}

LoadTuning::LoadTuning(Session& session, LoadTuningEvents events)
    : session_(session), events_(std::move(events)) {
    Listen();
}

// The poll's callback holds a bare `this`, not a guarded one, so the subscription has to end here.
LoadTuning::~LoadTuning() {
    StopPoll();
    session_.StopListening(listener_);
}

// The guard is tied to the current token, so a listener made before a Renew hears nothing
// afterwards. That is why Close calls this again.
void LoadTuning::Listen() {
    listener_ = session_.Listen(lifetime_.Guard([this](const SessionEvent& event) {
        if (event.kind == SessionEvent::Kind::LinkLost && event.failure)
            Stopped(*event.failure);
    }));
}

void LoadTuning::Open() {
    Close();
}

void LoadTuning::Close() {
    StopPoll();
    // What this opening started is not for the next one.
    session_.StopListening(listener_);
    // Renew has to come before Listen; the other way round the new listener would be dropped along
    // with the old callbacks.
    lifetime_.Renew();
    Listen();
    // mode_ and page0_ keep their old content. Zero here marks them as not loaded: devicePoints
    // gives a default pair and Accept does nothing.
    loadedMode_ = 0;
    winches_.clear();
    chosen_ = -1;
}

// The pointer leads into winches_, so it holds only until the next mode load or Close.
const TuningWinch* LoadTuning::chosenWinch() const {
    if (chosen_ < 0 || chosen_ >= static_cast<int>(winches_.size()))
        return nullptr;
    return &winches_[static_cast<std::size_t>(chosen_)];
}

NormalisationPair LoadTuning::devicePoints(int sensor) const {
    return PairOf(*page0_, loadedMode_, sensor);
}

void LoadTuning::Say(const Failure& failure) {
    if (events_.message)
        events_.message(failure);
}

void LoadTuning::SayCaption(const std::string& caption) {
    if (events_.caption)
        events_.caption(caption);
}

void LoadTuning::Stopped(const Failure& why) {
    poll_ = 0;
    if (events_.stopped)
        events_.stopped(why);
}

// A poll already running serves the next winch too. An id whose subscription has ended does not
// count as polling, so it is replaced.
void LoadTuning::StartPoll() {
    if (polling())
        return;
    StatusSubscription subscription;
    subscription.interval = kTuningPollInterval;
    subscription.request = StatusRequestKind::Service;
    // Ended in Close and in the destructor, so `this` is there whenever it is called.
    subscription.polled = [this](const Outcome<ReceivedStatus>& polled) { return Polled(polled); };
    poll_ = session_.Subscribe(std::move(subscription));
}

void LoadTuning::StopPoll() {
    if (poll_ != 0)
        session_.Unsubscribe(poll_);
    poll_ = 0;
}

// The result tells whether the poll goes on. Each path that returns false clears poll_ first, so
// the id and the subscription end together.
bool LoadTuning::Polled(const Outcome<ReceivedStatus>& polled) {
    // A status that did not come is asked for again.
    if (!polled)
        return true;
    if (!polled.value().crc.matches) {
        // Until the next choice of a winch.
        SayCaption(kTuningCrcCaption);
        poll_ = 0;
        return false;
    }
    SayCaption(kTuningCaption);
    const StatusRecord record = DecodeStatusRecord(polled.value().record).value();
    if (events_.status)
        events_.status(record);
    // The record counts from 0 and loadedMode_ from 1: currentMode 4 matches loadedMode_ 5. With
    // no mode loaded there is nothing to compare.
    if (loadedMode_ != 0 && record.currentMode + 1 != loadedMode_) {
        // The device changed its mode: the winches of the old one are no choice any more.
        chosen_ = -1;
        // Cleared before the event, so a handler that calls ChooseWinch(-1) finds no poll to
        // unsubscribe.
        poll_ = 0;
        if (events_.choiceCleared)
            events_.choiceCleared();
        LoadMode();
        return false;
    }
    if (chosen_ < 0)
        poll_ = 0;
    return chosen_ >= 0;
}

void LoadTuning::LoadMode() {
    auto started = session_.Start(std::make_unique<LoadModeStep>(
        lifetime_.Guard([this](const Outcome<ReceivedStatus>& status,
                               const Outcome<PageBytes>& page) { ModeLoaded(status, page); })));
    if (!started)
        Say(started.failure());
}

// Checks run from the outside in: the status, its CRC, the page, then the mode's in-use flag. The
// first that fails ends the load, and modeLoaded is not raised.
void LoadTuning::ModeLoaded(const Outcome<ReceivedStatus>& status, const Outcome<PageBytes>& page) {
    if (!status) {
        Say(Failure{status.kind(), kTuningStatusNotReadMessage});
        return;
    }
    if (!status.value().crc.matches) {
        SayCaption(kTuningCrcCaption);
        return;
    }
    SayCaption(kTuningCaption);
    const StatusRecord record = DecodeStatusRecord(status.value().record).value();
    if (events_.status)
        events_.status(record);
    loadedMode_ = std::clamp(record.currentMode + 1, 1, kModeCount);
    if (!page) {
        // A checksum failure is told twice: its details in the caption, a general text in the
        // message box.
        if (page.kind() == FailureKind::Checksum) {
            SayCaption(DirectLinkCaptionText(page.failure(), kEditorCaption));
            Say(Failure{FailureKind::Checksum, kTuningModeNotLoadedMessage});
        } else {
            Say(page.failure());
        }
        return;
    }
    SayCaption(kEditorCaption);
    mode_ = DecodeModeRecord(page.value());
    if (!mode_.flagsA.inUse) {
        Say(Failure{FailureKind::InvalidData, kTuningModeNotSetMessage});
        return;
    }
    winches_ = TuningWinches(mode_);
    // An index chosen earlier belonged to the previous list, so it goes before the window hears of
    // the new one.
    chosen_ = -1;
    if (events_.modeLoaded)
        events_.modeLoaded();
}

void LoadTuning::ChooseWinch(int index) {
    if (index < 0 || index >= static_cast<int>(winches_.size())) {
        chosen_ = -1;
        StopPoll();
        return;
    }
    // Set before the poll starts, because Polled ends a poll that finds no winch chosen.
    chosen_ = index;
    StartPoll();
    auto started = session_.Start(MakeBlockRead(
        kNormalisationPage,
        lifetime_.Guard([this](const Outcome<PageBytes>& read) { PageZeroRead(read); })));
    if (!started)
        Say(started.failure());
}

// A failed read keeps its kind but gets the tuning's own message; page0_ stays as it was and
// pointsShown is not raised.
void LoadTuning::PageZeroRead(const Outcome<PageBytes>& read) {
    if (!read) {
        if (read.kind() == FailureKind::Checksum)
            SayCaption(DirectLinkCaptionText(read.failure(), kEditorCaption));
        Say(Failure{read.kind(), kNormalisationsNotLoadedMessage});
        return;
    }
    SayCaption(kEditorCaption);
    *page0_ = read.value();
    if (events_.pointsShown)
        events_.pointsShown();
}

void LoadTuning::Accept(const SensorPoints& points, const std::string& adjusterName) {
    if (loadedMode_ == 0 || points.sensor < 0 ||
        points.sensor >= static_cast<int>(kTuningSensorCount))
        return;
    // The page is passed as a shared pointer, not a copy: accepting sensor 0 and then sensor 1 at
    // once makes the second write start from a page that holds the first. Close drops the callback
    // but does not cancel the write.
    auto started = session_.Start(std::make_unique<AcceptStep>(
        page0_, loadedMode_, points, adjusterName,
        lifetime_.Guard([this, points](const NormalisationPair& before, const Status& written) {
            Written(points, before, written);
        })));
    // A write that could not be queued is reported the same way as one that failed on the device.
    if (!started)
        Written(points, devicePoints(points.sensor), Status(started.failure()));
}

// `before` comes from the step because page0_ already holds the new points by now; compared with
// those, a changed zero would go unmentioned.
void LoadTuning::Written(const SensorPoints& points, const NormalisationPair& before,
                         const Status& written) {
    if (events_.written)
        events_.written(points, written,
                        written ? TuningWrittenText(points, before) : std::string());
    // A write that failed leaves the panels with what the device holds.
    if (!written && events_.pointsShown)
        events_.pointsShown();
}

} // namespace kovl::device
