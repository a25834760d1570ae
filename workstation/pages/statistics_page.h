#pragma once
// The page "Статистическая информация": cycles of the crane and winches by load band, engine
// hours of the mechanisms and of the winches, each as a table and a chart. The tables and the
// chart points come ready from the analysis layer; the page only shows them, rebuilds one view
// when its band width changes and shows or hides series on the operator's switches.

#include <QWidget>

#include <array>
#include <functional>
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

class StatisticsPage : public QWidget {
    Q_OBJECT
  public:
    // The sources are read at the moment of each action; they outlive the page.
    StatisticsPage(std::function<Results&()> results, std::function<const RecorderImage&()> image,
                   std::function<bool()> valid, QWidget* parent = nullptr);

    // After each decoding: shows the three views of results() (built with BandWidths()).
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

    QWidget* BuildView(View& view, const Names& names);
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

    std::function<Results&()> results_;
    std::function<const RecorderImage&()> image_;
    std::function<bool()> valid_;
    QTabWidget* tabs_ = nullptr;
    std::array<View, 3> views_;
    QString pictureFolder_;
};

} // namespace kovl
