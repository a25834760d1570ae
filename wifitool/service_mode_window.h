#pragma once
// "Нормировка датчиков": the device's service mode. Entering (before the window opens), the
// ticks, the points, the recalculation, the relays and the leave are device::ServiceMode's; the
// window shows what it holds, asks before a point or a recalculation is stored (naming the
// sensor and the code), and passes on what was pressed. Closing leaves the service mode and
// locks the main window's panel for 10 s. Modal.

#include <QDialog>

#include <array>

#include "config/service_mode.h"
#include "device/service_mode.h"
#include "wifitool/labels.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kovl {

class BlockLink;

using ServiceModeTimings = device::ServiceModeTimings;

class ServiceModeWindow : public QDialog {
    Q_OBJECT

  public:
    ServiceModeWindow(BlockLink& link, LabelSink labels, QWidget* parent = nullptr);
    ~ServiceModeWindow() override;

    void SetTimings(const ServiceModeTimings& timings) { service_.SetTimings(timings); }

    // Entering the service mode; the window opens by itself when it went through (entered()),
    // and stays closed, with the message shown, when an exchange failed.
    void Enter();
    // Shows the window after a successful entry.
    void Open();
    // The tick now instead of at its moment.
    void Tick();

    // What the buttons and boxes do when released.
    void RequestNextSensor();
    void RequestZeroPoint();
    void RequestNominalPoint();
    void RequestRecalculation();
    void RelaysChanged();

    int selectedSensor() const { return service_.state().selected; }
    int modeAtEntry() const { return service_.state().modeAtEntry; }
    std::uint8_t relayByte() const { return service_.state().relayByte; }
    bool entryFailed() const { return service_.state().entryFailed; }
    bool ticking() const { return service_.ticking(); }
    int failureCount() const { return service_.state().failures; }
    // Ticks through since the program started (tests wait for the next).
    int ticks() const { return service_.state().ticks; }
    QString liveText() const;

  signals:
    // Entering is through: opened or not.
    void entered(bool opened);

  public slots:
    void done(int result) override;

  private:
    QWidget* BuildNormalisation();
    QWidget* BuildCorrection();
    QWidget* BuildRelays();
    void Show();
    void SetRelayBoxes(std::uint8_t byte);
    void AskPoint(ServiceAction action);
    void Entered(bool opened);
    void Warn(const QString& text);

    BlockLink& link_;
    LabelSink labels_;
    device::ServiceMode service_;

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
