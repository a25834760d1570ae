#pragma once
// "Настройка ПТК": the four PTK boards of the simulated limiter, each with its picture (which
// opens the board) and its power switch "ВКЛ/ВЫКЛ". The boxes show the simulator's PTK setup,
// which the simulator changes too.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

#include "simulator/ptk_boards.h"

class QCheckBox;

namespace kovl {

class PtkBoardThumbnail;
class PtkSetupDialog;

class SensorSetupDialog : public QDialog {
    Q_OBJECT
  public:
    using LabelSink = std::function<void(const QString&)>;
    // Runs a dialog modally; tests replace it to drive the dialog themselves.
    using ModalRunner = std::function<void(QDialog&)>;

    // The setup must outlive the dialog.
    SensorSetupDialog(PtkSetup& setup, LabelSink sendLabel, QWidget* parent = nullptr);

    void SetModalRunner(ModalRunner runner) { runner_ = std::move(runner); }
    // The power boxes from the setup.
    void Refresh();
    // Opens board `board` (0..3) as releasing the mouse on its picture does.
    void OpenBoard(std::size_t board);

    std::array<PtkBoardThumbnail*, kPtkBoardCount> sImage{};
    std::array<QCheckBox*, kPtkBoardCount> CheckD{};

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    PtkSetup& setup_;
    LabelSink sendLabel_;
    ModalRunner runner_;
    PtkSetupDialog* board_ = nullptr;
};

} // namespace kovl
