#pragma once
// The runs of the reading device as the main window shows them: finding the port (the
// port-choice window among several devices), the status-bar texts, the progress bar in the
// second panel, and the actions held while a run goes, so that no second run (and no other
// load) can start and the window cannot close under it. The window stays responsive: the link's
// waits and every page's progress let the event loop turn.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/reading_device_discovery.h"
#include "protocol/run_control.h"

class QAction;
class QProgressBar;
class QWidget;

namespace kovl {

class ReadingDevicePort;
class PortChoiceDialog;

struct ReadingDeviceWindow {
    QWidget* window = nullptr;
    QAction* getFromCopyr = nullptr; // "Загрузить": off during a run, on after it
    QWidget* loadButton = nullptr;   // the port-choice window opens under it
    QProgressBar* progress = nullptr;
    std::function<void(const QString&)> setStatus; // status-bar panel 1
    // Whatever else could start a run or replace the image meanwhile; each gets its own state
    // back after the run.
    std::vector<QPointer<QAction>> heldActions;
    std::vector<QPointer<QWidget>> heldWidgets;
};

class ReadingDeviceRunner : public QObject {
    Q_OBJECT
  public:
    // `portSetting`: "Main"/"PSIPort" of the settings file (empty: the system's ports).
    ReadingDeviceRunner(ReadingDeviceWindow window, std::string portSetting,
                        QObject* parent = nullptr);
    ~ReadingDeviceRunner() override;

    using Discovery = std::function<ReadingDeviceDiscovery()>;
    // Replaces the system's enumeration (tests attach several emulators this way).
    void SetDiscovery(Discovery discovery);
    bool running() const { return running_; }

    struct Reading {
        bool attempted = false;               // a port was opened and a run made
        std::unique_ptr<RecorderImage> image; // the whole reading; none when the run failed
    };
    // "Загрузить": the port choice cleared, the device found, pages 0..745 read into a buffer
    // of their own, the port closed. Every failure is shown here.
    Reading Load();

    struct WritePort {
        std::unique_ptr<ReadingDevicePort> port;
        bool identified = false; // the device found is the reading device by its description
    };
    // "Записать в ПСИ", before anything is asked: the device found (the choice kept) and its
    // port opened. Nothing when there is none or it does not open (shown here).
    std::optional<WritePort> OpenForWrite();
    // Pages 0..7 from `pages` through the open port, with the run's texts and progress.
    Status Write(ReadingDevicePort& port, ConstBytes pages);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class RunScope;
    std::optional<std::string> ResolvePort(bool& identified);
    Outcome<std::unique_ptr<ReadingDevicePort>> OpenPort(const std::string& name);
    RunControl Control() const;

    ReadingDeviceWindow window_;
    std::string portSetting_;
    Discovery discovery_;
    ReadingDevicePortChoice choice_;
    PortChoiceDialog* portChoice_ = nullptr;
    bool running_ = false;
};

} // namespace kovl
