/*
 * Carries out exchanges with the reading device for the main window, one at a time. A load or a
 * write first settles on a port name, then opens that port, and only then creates a RunScope,
 * which holds the controls and shows the progress until the exchange ends. Events are processed
 * while pages move, so clicks and close requests still arrive; running_ is the state that turns
 * them away. Load does everything in one call, while writing is split into OpenForWrite and Write,
 * so the caller can stop in between with the port already open.
 */
#include "workstation/reading_device_runner.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <QWidget>

#include <utility>

#include "protocol/qt/serial_port_enumeration.h"
#include "protocol/qt/serial_reading_device.h"
#include "protocol/reading_device_texts.h"
#include "qtui/failure_text.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/port_choice_dialog.h"

namespace kovl {

// One run: the progress bar shown from 0 to `pages`, the run's status text, "Загрузить" and
// the held controls off; at its end the bar reset and hidden, "Загрузить" on and the others as
// they were.
class ReadingDeviceRunner::RunScope {
  public:
    RunScope(ReadingDeviceRunner& runner, std::size_t pages, const char* status) : runner_(runner) {
        const ReadingDeviceWindow& w = runner_.window_;
        // Set before events are processed below, so that a close request delivered there is
        // already refused.
        runner_.running_ = true;
        w.progress->setRange(0, static_cast<int>(pages));
        w.progress->setValue(0);
        w.progress->show();
        w.getFromCopyr->setEnabled(false);
        for (const QPointer<QAction>& action : w.heldActions)
            if (action) {
                // The state is noted before the action is switched off, so one that was off before
                // the run stays off after it. List each action once: a second entry would note the
                // disabled state and put that back last.
                actions_.emplace_back(action, action->isEnabled());
                action->setEnabled(false);
            }
        for (const QPointer<QWidget>& widget : w.heldWidgets)
            if (widget) {
                widgets_.emplace_back(widget, widget->isEnabled());
                widget->setEnabled(false);
            }
        w.setStatus(Q(status));
        // Lets the bar, the status text and the greyed controls appear before the first page is
        // exchanged.
        QCoreApplication::processEvents();
    }
    // Undoes the constructor on every way out of the block. The pointers are tested again because
    // an action or widget may have been destroyed while events ran.
    ~RunScope() {
        const ReadingDeviceWindow& w = runner_.window_;
        w.progress->setValue(0);
        w.progress->hide();
        for (auto& [action, enabled] : actions_)
            if (action)
                action->setEnabled(enabled);
        for (auto& [widget, enabled] : widgets_)
            if (widget)
                widget->setEnabled(enabled);
        // Comes after the held actions and needs no noted state: loading is available again after
        // every run.
        w.getFromCopyr->setEnabled(true);
        runner_.running_ = false;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    ReadingDeviceRunner& runner_;
    std::vector<std::pair<QPointer<QAction>, bool>> actions_;
    std::vector<std::pair<QPointer<QWidget>, bool>> widgets_;
};

// The body uses the members, since the parameters have been moved from. The window must not be
// null: the event filter is installed on it at once.
ReadingDeviceRunner::ReadingDeviceRunner(ReadingDeviceWindow window, std::string portSetting,
                                         QObject* parent)
    : QObject(parent), window_(std::move(window)), portSetting_(std::move(portSetting)) {
    setObjectName(QStringLiteral("ReadingDeviceRunner"));
    discovery_ = [this] { return DiscoverReadingDeviceOnThisSystem(portSetting_); };
    portChoice_ = new PortChoiceDialog(window_.window);
    window_.window->installEventFilter(this);
}

ReadingDeviceRunner::~ReadingDeviceRunner() = default;

void ReadingDeviceRunner::SetDiscovery(Discovery discovery) {
    discovery_ = std::move(discovery);
}

bool ReadingDeviceRunner::eventFilter(QObject* watched, QEvent* event) {
    // The run's waits turn the event loop: a window closed then would be gone under the run.
    if (running_ && watched == window_.window && event->type() == QEvent::Close) {
        // A close event starts out accepted, so swallowing it with true is not enough; ignoring it
        // is what keeps the window open.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Gives no name in two cases: no device found, which is told in the status bar, or the choice
// window left, which stays silent. `identified` describes the discovery and is set in either case.
std::optional<std::string> ReadingDeviceRunner::ResolvePort(bool& identified) {
    const ReadingDeviceDiscovery discovery = discovery_();
    const PortResolution resolution = choice_.Resolve(discovery);
    identified = discovery.identified();
    switch (resolution.decision) {
    case PortDecision::NotFound:
        window_.setStatus(Q(kReadingDeviceNotFoundMessage));
        return std::nullopt;
    case PortDecision::Use:
        return resolution.port;
    case PortDecision::Choose:
        break;
    }
    const std::optional<std::size_t> index =
        portChoice_->Ask(resolution.candidates, window_.loadButton);
    if (!index)
        return std::nullopt; // left with Escape: nothing starts
    Outcome<std::string> chosen = choice_.Choose(*index);
    if (!chosen)
        return std::nullopt;
    return chosen.value();
}

// Shows a failure itself, so callers just return when the outcome is empty.
Outcome<std::unique_ptr<ReadingDevicePort>> ReadingDeviceRunner::OpenPort(const std::string& name) {
    Outcome<std::unique_ptr<ReadingDevicePort>> port = ReadingDevicePort::Open(name);
    if (!port)
        CurrentPrompt().ShowTitledMessage(window_.window, Q(kReadingDeviceTitle),
                                          FailureText(port.failure()), Prompt::Icon::Warning);
    return port;
}

// The total is ignored because RunScope has already set the bar's range. Processing events after
// each report keeps the window alive during the exchange.
RunControl ReadingDeviceRunner::Control() const {
    RunControl control;
    QProgressBar* bar = window_.progress;
    control.progress = [bar](std::size_t done, std::size_t) {
        bar->setValue(static_cast<int>(done));
        QCoreApplication::processEvents();
    };
    return control;
}

ReadingDeviceRunner::Reading ReadingDeviceRunner::Load() {
    Reading reading;
    if (running_ || ReadingDeviceRunInProgress())
        return reading;
    // Cleared only after the guard, so a refused call keeps the earlier choice.
    choice_.ClearForLoad();
    bool identified = false;
    const std::optional<std::string> name = ResolvePort(identified);
    if (!name)
        return reading;
    Outcome<std::unique_ptr<ReadingDevicePort>> port = OpenPort(*name);
    if (!port)
        return reading;
    reading.attempted = true;
    auto buffer = std::make_unique<RecorderImage>();
    {
        RunScope run(*this, kPageCount, kReadRunStartedStatus);
        const Status read = port.value()->ReadImage(*buffer, Control());
        // Closed before the message box, which would otherwise hold the port until the operator
        // answers.
        port.value().reset(); // closed whatever the run did
        if (!read) {
            CurrentPrompt().ShowTitledMessage(window_.window, Q(kReadingDeviceTitle),
                                              FailureText(read.failure()), Prompt::Icon::Warning);
            buffer.reset();
        }
    }
    // From here a null buffer means a failed read, so a partly read image never reaches the
    // caller.
    window_.setStatus(Q(buffer ? kReadRunDoneStatus : kReadRunFailedStatus));
    reading.image = std::move(buffer);
    return reading;
}

// Unlike Load, it does not clear the port choice. The port stays open for as long as the caller
// keeps the result.
std::optional<ReadingDeviceRunner::WritePort> ReadingDeviceRunner::OpenForWrite() {
    if (running_ || ReadingDeviceRunInProgress())
        return std::nullopt;
    bool identified = false;
    const std::optional<std::string> name = ResolvePort(identified);
    if (!name)
        return std::nullopt;
    Outcome<std::unique_ptr<ReadingDevicePort>> port = OpenPort(*name);
    if (!port)
        return std::nullopt;
    return WritePort{std::move(port.value()), identified};
}

// Does not test running_ itself: the port comes from OpenForWrite, which did. A failure goes to
// the status bar and back to the caller, without a message box.
Status ReadingDeviceRunner::Write(ReadingDevicePort& port, ConstBytes pages) {
    Status written = Success();
    {
        RunScope run(*this, kWriteBackPageCount, kWriteRunStartedStatus);
        written = port.WritePages(pages, 0, kWriteBackPageCount, Control());
    }
    window_.setStatus(written ? Q(kWriteRunDoneStatus) : Q(written.message()));
    return written;
}

} // namespace kovl
