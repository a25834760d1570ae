#pragma once
// The sub-page "Остаточный ресурс" of "Статистическая информация": how much of its design
// resource the crane and each winch and mechanism have used over the whole recorded life, as a
// table and a bar chart of the used share with the lines at 80 % and 100 %, the states in
// colour, and the note on the use assumed before the recorder was fitted. Rebuilt after every
// run of the pipeline; a combination with a previous file does not change it.

#include <QColor>
#include <QWidget>

#include <array>

#include "analysis/resource.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kovl {

class ChartWidget;
class SessionModel;

class ResourcePage : public QWidget {
    Q_OBJECT

  public:
    // The session outlives the page.
    explicit ResourcePage(SessionModel& session, QWidget* parent = nullptr);

    void Refresh();

    QTableWidget* table() const { return table_; }
    ChartWidget* chart() const { return chart_; }

    // The colour a state is shown in (the table's state cells and the bars).
    static QColor StateColor(const std::string& state);

  private:
    void Clear();
    void Show(const ResourceAssessment& assessment);
    void FillChart(const ResourceAssessment& assessment);

    SessionModel& session_;
    std::array<QLineEdit*, 6> facts_{};
    QTableWidget* table_ = nullptr;
    ChartWidget* chart_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace kovl
