#pragma once
// The operation viewer: the four channel loads and the relay and signal bands of one operation,
// second by second, with the series switches, the page width and the 3D look.

#include <QDialog>

#include <vector>

#include "analysis/operation_view.h"

class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QShowEvent;

namespace kovl {

class ChartWidget;

class OperationViewer : public QDialog {
    Q_OBJECT

  public:
    // Shows `view` as built; an operation that was not found leaves the chart empty and its
    // message is shown when the viewer first appears.
    explicit OperationViewer(const OperationView& view, QWidget* parent = nullptr);
    ~OperationViewer() override;

    const OperationView& View() const { return view_; }
    ChartWidget* Chart() const { return chart_; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillChart();
    void CheckChanged(QListWidgetItem* item);
    void AllOff();
    void ApplyChecks();
    void ApplyPage();
    // Left axis maximum and the labels that depend on how many seconds are visible.
    void AdaptToVisibleRange();
    std::vector<bool> Shown() const;
    void PrintChart();
    void SaveChart();

    OperationView view_;
    ChartWidget* chart_ = nullptr;
    QListWidget* show_ = nullptr;
    QButtonGroup* page_ = nullptr;
    QButtonGroup* view3D_ = nullptr;
    bool messageShown_ = false;
};

} // namespace kovl
