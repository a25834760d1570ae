#pragma once
// "Мониторинг работы прибора": polls the status record at the options' interval (a
// subscription to the session's status poll) and shows it: the eight check lists, the two value
// tables, the ADC chart (saved as .wmf and .png), the traffic lamps, and the text log. When the
// link is lost the chart stays, marked stopped, and no value is shown as if it were live.
// Modal; polling is off at every opening.

#include <QDialog>

#include <filesystem>
#include <functional>

#include "device/session.h"
#include "device/status_buffer.h"
#include "wifitool/labels.h"

class QCheckBox;
class QPushButton;
class QSlider;
class QTableWidget;

namespace kovl {

class ChartWidget;
class DeviceSession;
class StatusLists;
class TextLogWindow;
class TrafficLamp;

inline constexpr const char* kMonitoringCaption = "Мониторинг работы прибора";
inline constexpr const char* kChartTitle = "АЦП датчиков во времени";
// The chart's title once the link is gone.
inline constexpr const char* kChartStoppedTitle =
    "АЦП датчиков во времени (опрос остановлен: нет связи)";
inline constexpr double kAdcAxisCentre = 16384;

class MonitoringWindow : public QDialog {
    Q_OBJECT

  public:
    struct Folders {
        std::filesystem::path labels;  // "data": the label files
        std::filesystem::path program; // chart pictures and ADC logs
    };

    MonitoringWindow(DeviceSession& session, Folders folders, std::function<int()> pollInterval,
                     LabelSink labels, QWidget* parent = nullptr);
    ~MonitoringWindow() override;

    // Loads the label files, resets the chart's axis, shows the window modally.
    void Open();

    void SetPolling(bool on);
    bool polling() const { return polling_; }
    void SetChartOn(bool on);

    // The chart's range track bar: the left axis spans 16384 - position .. 16384 + position.
    void SetRange(int position);
    // "Сохранить": "График АЦП " + n + ".wmf" and ".png"; returns the message shown, which
    // names the files written ("Сохранено в График АЦП 0.wmf и График АЦП 0.png").
    QString SaveChart();
    // Double-click on the chart: the series empty, the poll counter 0.
    void ResetChart();

    unsigned pollCounter() const { return counter_; }
    ChartWidget& chart() { return *chart_; }
    StatusLists& lists() { return *lists_; }
    TextLogWindow& textLog() { return *textLog_; }

  public slots:
    void done(int result) override;

  private:
    // One poll's result on the display: a failed poll shows the zeroed record.
    void Polled(const Outcome<ReceivedStatus>& polled);
    void Display();
    void ShowValues(const StatusRecord& record);
    void UpdateLegend();
    void Stopped();

    DeviceSession& session_;
    device::StatusBuffer status_;
    Folders folders_;
    std::function<int()> pollInterval_;
    LabelSink labels_;

    device::SubscriptionId poll_ = 0;
    bool polling_ = false;
    bool saveFailed_ = false;
    bool chartOn_ = true;
    unsigned counter_ = 0;
    double axisMinimum_ = 8000;
    double axisMaximum_ = 24000;

    QCheckBox* pollBox_ = nullptr;
    QCheckBox* chartBox_ = nullptr;
    QPushButton* listsButton_ = nullptr;
    QSlider* range_ = nullptr;
    QCheckBox* seriesBoxes_[4] = {};
    QWidget* dataArea_ = nullptr;
    StatusLists* lists_ = nullptr;
    QTableWidget* leftTable_ = nullptr;
    QTableWidget* rightTable_ = nullptr;
    ChartWidget* chart_ = nullptr;
    TrafficLamp* sendLamp_ = nullptr;
    TrafficLamp* receiveLamp_ = nullptr;
    TextLogWindow* textLog_ = nullptr;
};

} // namespace kovl
