#pragma once
// "Нормировка датчиков": the device's service mode. Entering (before the window opens) puts the
// device into it and takes the current mode; every second the tick keeps the device there,
// shows the selected sensor's normalisation of that mode and its raw ADC code, and carries out
// what was pressed: the next sensor, the zero point (bNol), the nominal point (bNominal), the
// nominal point recalculated from a test load (bPeres4et). The relay boxes drive the outputs.
// Closing leaves the service mode and locks the main window's panel for 10 s. Modal.

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

#include "config/service_mode.h"
#include "model/mode_record.h"
#include "protocol/link.h"
#include "protocol/request_frames.h"
#include "wifitool/labels.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kovl {

class BlockLink;
struct DeviceBlocks;
struct StatusBuffer;

struct ServiceModeTimings {
    int tickMs = 1000;
    Milliseconds afterEntry{2000};
    Milliseconds afterPoint{2000};
    Milliseconds beforeRecalculation{50};
    Milliseconds beforeCommand{10};
    Milliseconds afterCommand{10};
};

class ServiceModeWindow : public QDialog {
    Q_OBJECT

  public:
    ServiceModeWindow(BlockLink& link, DeviceBlocks& blocks, StatusBuffer& status, LabelSink labels,
                      QWidget* parent = nullptr);
    ~ServiceModeWindow() override;

    // What closing does to the main window: its panel locked for `ms`.
    void SetPanelLock(std::function<void(int ms)> lock) { lockPanel_ = std::move(lock); }
    void SetTimings(const ServiceModeTimings& timings);

    // Entering the service mode; false (with the message shown) when an exchange failed, and
    // the window is then not to be opened.
    bool Enter();
    // Shows the window after a successful entry.
    void Open();
    // One tick of the service mode (the timer's work).
    void Tick();

    // What the buttons and boxes do when released.
    void RequestNextSensor();
    void RequestZeroPoint();
    void RequestNominalPoint();
    void RequestRecalculation();
    void RelaysChanged();

    int selectedSensor() const { return selected_; }
    int modeAtEntry() const { return modeAtEntry_; }
    std::uint8_t relayByte() const { return relayByte_; }
    bool entryFailed() const { return entryFailed_; }
    bool ticking() const { return timer_.isActive(); }
    int failureCount() const { return failures_; }
    QString liveText() const;

  public slots:
    void done(int result) override;

  private:
    enum class Point { None, Zero, Nominal };
    enum class Step { Go, Stop, Failed };

    QWidget* BuildNormalisation();
    QWidget* BuildCorrection();
    QWidget* BuildRelays();
    void SetLive(const QString& text);
    void SetRelayBoxes(std::uint8_t byte);
    void ShowSensor();
    // The mode is in use and has a sensor to normalise.
    bool HasSensor() const;
    void Pause(Milliseconds duration);
    Step ReloadNormalisations();
    Step Recalculate();
    Step TickFailed();
    void FailEntry();
    void Leave();
    void RestartTimer();

    BlockLink& link_;
    DeviceBlocks& blocks_;
    StatusBuffer& status_;
    LabelSink labels_;
    std::function<void(int)> lockPanel_;
    ServiceModeTimings timings_;
    QTimer timer_;

    int selected_ = 0;
    SensorsInUse inUse_{};
    bool modeInUse_ = false;
    ModeRecord mode_;
    std::uint8_t relayByte_ = 0;
    std::uint8_t entryRelayByte_ = 0;
    int modeAtEntry_ = 0;
    bool reload_ = false;
    bool entryFailed_ = false;
    int failures_ = 0;
    bool lastStatusErrors_ = false;
    bool open_ = false;
    bool leaving_ = false;
    bool ticking_ = false;
    bool nextSensor_ = false;
    Point point_ = Point::None;
    bool recalculation_ = false;

    QPushButton* vibor_ = nullptr;
    QPushButton* nol_ = nullptr;
    QPushButton* nominal_ = nullptr;
    QPushButton* peres4et_ = nullptr;
    QLineEdit* zero_ = nullptr;
    QLineEdit* delta_ = nullptr;
    QLineEdit* nominalPoint_ = nullptr;
    QLineEdit* modeField_ = nullptr;
    QLabel* live_ = nullptr;
    QLineEdit* nominalLoad_ = nullptr;
    QLineEdit* realLoad_ = nullptr;
    std::array<QCheckBox*, kServiceRelayCount> relays_{};
};

} // namespace kovl
