#pragma once
// The main window of KOVL_WIFI, "KOVL-Online Wi-Fi": the connect row, the button panel that
// opens the tool's windows once the adjuster is authorised, the progress of the whole-image
// runs and the options panel. It owns the settings, the session and the feature windows.

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "device/image_runs.h"
#include "device/session.h"
#include "model/outcome.h"
#include "protocol/image_transfer.h"
#include "protocol/qt/test_monitor_client.h"
#include "wifitool/device_blocks.h"
#include "wifitool/device_session.h"
#include "wifitool/factory_mode.h"
#include "wifitool/labels.h"
#include "wifitool/wifi_settings.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kovl {

class BlockLink;
class HelpLauncher;
class DisplayBoard;
class LoadTuningWindow;
class MonitoringWindow;
class OptionsPanel;
class ParameterEditor;
class ServiceModeWindow;
struct RecorderImage;

inline constexpr const char* kMainCaption = "KOVL-Online Wi-Fi";
inline constexpr const char* kDataFolderName = "data";
inline constexpr const char* kDataFilesFolderName = "Data files";

class WifiMainWindow : public QWidget {
    Q_OBJECT

  public:
    enum class State { Idle, Authorised, Options, FactoryWrite };

    // `executable` places the settings file and the folders (tests pass one in a scratch folder).
    explicit WifiMainWindow(const std::filesystem::path& executable,
                            bool factoryMode = kFactoryModeBuilt, QWidget* parent = nullptr);
    ~WifiMainWindow() override;

    State state() const { return state_; }
    DeviceSession& session() { return session_; }
    MonitoringWindow& monitoring() { return *monitoring_; }
    DisplayBoard& board() { return *board_; }
    ParameterEditor& editor() { return *editor_; }
    LoadTuningWindow& tuning() { return *tuning_; }
    ServiceModeWindow& serviceMode() { return *serviceMode_; }
    DeviceBlocks& blocks() { return blocks_; }
    // The button panel is disabled: a whole-image run, or the 10 s after the service mode.
    bool panelLocked() const { return running_ || session_.panelLocked(); }
    // What the status line says: the link lost, "Подождите 7 с…", or nothing.
    QString statusText() const;
    TestMonitorClient& monitor() { return monitor_; }
    const WifiSettings& settings() const { return settings_; }
    const std::filesystem::path& settingsPath() const { return settingsPath_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& dataFilesFolder() const { return dataFilesFolder_; }
    bool runInProgress() const { return running_; }
    // The file the last successful read wrote.
    const std::filesystem::path& lastReadFile() const { return lastReadFile_; }

    // The actions behind the buttons and shortcuts, callable as the buttons call them.
    void ConnectOrDisconnect();
    void ReadRecorder();
    void WriteFileIntoDevice();
    void ClearRecorder();
    void OpenMonitoring();
    void OpenBoard();
    void OpenEditor();
    void OpenTuning();
    // Enters the service mode; the window opens unless entering failed.
    void OpenServiceMode();
    void OpenOptions();
    void CloseOptions();
    // Ctrl+Alt+R in factory mode.
    void ShowFileWriteButton();
    // The device address and port in the options, as if typed there (a command line's choice).
    void UseAddress(const QString& address, int port);
    // Disables the button panel (no keep-alive) for `ms`, as after the normalisation window.
    void LockPanelFor(int ms);

    void SendLabel(const QString& label);
    // Also told of every label (tests; the monitor itself may be absent).
    void SetLabelObserver(LabelSink observer) { labelObserver_ = std::move(observer); }

  signals:
    // A whole-image run ended, with its outcome (tests wait for it).
    void runFinished(bool succeeded);
    // The link was lost and said so.
    void linkLostShown();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildLayout();
    void ApplyState(State state);
    void Authorise();
    // At the first connection to a device whose link went in service mode.
    void OfferToLeaveServiceMode();
    void OnDisconnected();
    void OnLinkLost(const QString& message);
    void UpdateCaption();
    void UpdateConnectText();
    void UpdatePanel();
    void SetStatus(const QString& text);
    void BuildDeviceWindows();
    void Warn(const QString& text);
    void RestorePosition();
    void SaveSettings();

    // A whole-image run as the session's operation; `done` when it is over.
    void StartRun(int pages, std::unique_ptr<device::Operation> run);
    device::RunSinks RunSinks(std::function<void(const Outcome<device::SharedImage>&)> done);
    void ShowProgress(const device::RunProgress& progress);
    void EndRun();
    PageRunOptions RunOptions() const;
    void ReportRunFailure(const Failure& failure);
    void ReadDone(const Outcome<device::SharedImage>& read);
    void StartWriteAndVerify(std::shared_ptr<const RecorderImage> image, std::size_t firstPage,
                             std::size_t pageCount);

    std::filesystem::path executable_;
    std::filesystem::path settingsPath_;
    std::filesystem::path dataFolder_;
    std::filesystem::path dataFilesFolder_;
    std::filesystem::path lastReadFile_;
    WifiSettings settings_;
    bool factoryMode_;
    DeviceSession session_;
    TestMonitorClient monitor_;
    DeviceBlocks blocks_;
    std::unique_ptr<BlockLink> blockLink_;

    QPushButton* connect_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    HelpLauncher* manual_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QPushButton* writeFile_ = nullptr;
    QWidget* progressRow_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    OptionsPanel* options_ = nullptr;
    MonitoringWindow* monitoring_ = nullptr;
    DisplayBoard* board_ = nullptr;
    ParameterEditor* editor_ = nullptr;
    LoadTuningWindow* tuning_ = nullptr;
    ServiceModeWindow* serviceMode_ = nullptr;

    State state_ = State::Idle;
    State stateBeforeOptions_ = State::Idle;
    bool codeAccepted_ = false;
    bool running_ = false;
    device::OperationId run_ = 0;
    qint64 progressShownAt_ = 0;
    bool closeAfterRun_ = false;
    bool shownOnce_ = false;
    QString linkLostText_;
    LabelSink labelObserver_;
};

} // namespace kovl
