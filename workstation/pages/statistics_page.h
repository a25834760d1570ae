#pragma once
// The page "Статистическая информация": cycles of the crane and winches by load band, engine
// hours of the mechanisms and of the winches, each as a table and a chart. The tables and the
// chart points come ready from the analysis layer; the page shows them after every run of the
// pipeline, rebuilds one view when its band width changes (the session's next runs take the
// new width too) and shows or hides series on the operator's switches. A chart that is not on
// screen only keeps its points: it is drawn when its sub-page is first shown, or printed.

#include <QWidget>

#include <array>
#include <vector>

#include "analysis/format.h"
#include "analysis/results.h"
#include "model/recorder_image.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kovl {

class ChartWidget;
class SessionModel;

class StatisticsPage : public QWidget {
    Q_OBJECT
  public:
    // The band choices start as the session's; the session outlives the page.
    explicit StatisticsPage(SessionModel& session, QWidget* parent = nullptr);

    // After each run of the pipeline: shows the three views of the results (built with
    // BandWidths()).
    void Refresh();
    // The chosen band widths of the cycle, mechanism-hours and winch-hours views.
    std::array<int, 3> BandWidths() const;
    // "Работа механизмов " and "Работа лебёдок" are shown only with their monitoring switch.
    void ApplyMonitoringSwitches(bool mechanisms, bool winches);
    // Where the picture save dialog starts.
    void SetPictureFolder(const QString& folder) { pictureFolder_ = folder; }

  private:
    using Builder = StatisticsView (*)(const RecorderImage&, int, const LocaleFormat&,
                                       const std::vector<bool>&);
    struct View {
        StatisticsView Results::*member = nullptr;
        Builder build = nullptr;
        int fixedSwitch = -1; // the switch a rebuild leaves alone (the crane's)
        QWidget* tab = nullptr;
        QTableWidget* table = nullptr;
        QButtonGroup* bands = nullptr;
        std::vector<QCheckBox*> switches;
        QRadioButton* on3D = nullptr;
        ChartWidget* chart = nullptr;
    };
    struct Names;

    QWidget* BuildView(View& view, const Names& names, int bandWidth);
    void BandClick(View& view);
    void SwitchClick(View& view);
    void View3DClick(View& view);
    void PrintClick(View& view);
    void SaveClick(View& view);
    // Takes the switches of a rebuilt view (never turning one off) and shows table and chart.
    void ShowView(View& view);
    void FillTable(View& view);
    void FillChart(View& view);
    void ApplySwitches(View& view);

    SessionModel& session_;
    QTabWidget* tabs_ = nullptr;
    std::array<View, 3> views_;
    QString pictureFolder_;
};

} // namespace kovl
