#pragma once
// The page "Имитатор прибора": a simulated КОВЛ limiter that answers the Wi-Fi protocol from
// the image the workstation holds, while the page is on the screen. The operator moves the four
// sensors' track bars, pairs channels, double-clicks normalisation points, watches the drawn
// front panel and sets up the PTK boards. The model and the wire live in the simulator
// layer; the page shows them and passes the operator's changes on.

#include <QWidget>

#include <array>
#include <functional>

#include "simulator/limiter_model.h"
#include "workstation/pages/simulator_endpoint.h"

class QCheckBox;
class QDialog;
class QLabel;
class QModelIndex;
class QPushButton;
class QSlider;
class QTableWidget;

namespace kovl {

class FrontPanelWidget;
class SessionModel;
class SimulatorServer;
class SensorSetupDialog;

class SimulatorPage : public QWidget {
    Q_OBJECT
  public:
    using LabelSink = std::function<void(const QString&)>;
    using ModalRunner = std::function<void(QDialog&)>;

    // The device serves and writes the session's image in place; the session outlives the page.
    SimulatorPage(SessionModel& session, LabelSink sendLabel, QWidget* parent = nullptr);
    ~SimulatorPage() override;

    SimulatorServer& server() { return *server_; }
    // Where the next showing listens (by default this computer only, see simulator_endpoint.h).
    void SetEndpoint(const SimulatorEndpoint& endpoint);
    // The mode tab of "Режимы", 0..3.
    void SetCurrentMode(int mode);
    // The computer's beep; tests count them instead.
    void SetBeeper(std::function<void()> beep) { beep_ = std::move(beep); }
    // Runs "Настройка ПТК" modally; tests drive it themselves.
    void SetModalRunner(ModalRunner runner) { runner_ = std::move(runner); }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void Connect();
    void SendLabel(const QString& label);
    void SimulationBoxToggled(bool on);
    void TrackBarChanged(std::size_t sensor, int position);
    void GridCellChosen(const QModelIndex& cell);
    void OpenPtkSetup();
    void SessionImageChanged(int firstPage, int pageCount);
    void ShowListening();
    // What the model holds, on the page.
    void ShowPrepared();
    void ShowTrackBars();
    void ShowReadings();
    void ShowPanel();

    SessionModel& session_;
    LabelSink sendLabel_;
    SimulatorServer* server_ = nullptr;
    SimulatorEndpoint endpoint_;
    std::function<void()> beep_;
    ModalRunner runner_;
    bool syncing_ = false; // the track bars follow the model: nothing goes back to it

    QCheckBox* cbImitator_ = nullptr;
    QPushButton* bbPTK_ = nullptr;
    QLabel* listenAddress_ = nullptr;
    QLabel* addressSetting_ = nullptr;
    QLabel* listenError_ = nullptr;
    std::array<QSlider*, kSensorCount> trackBars_{};
    std::array<QLabel*, kSensorCount> readings_{};
    QCheckBox* pair12_ = nullptr;
    QCheckBox* pair34_ = nullptr;
    QTableWidget* grid_ = nullptr;
    FrontPanelWidget* panel_ = nullptr;
    SensorSetupDialog* sensorSetup_ = nullptr;
};

} // namespace kovl
