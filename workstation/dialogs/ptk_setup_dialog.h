#pragma once
// "ПЛАТА ПТК-2 №n": one PTK board as a picture on which its address switches A0 and A1, the
// summing switch N, the second-channel switch M and its contacts are set. The board records and
// power switches live in the simulator's PTK setup, in memory only.

#include <QDialog>
#include <QString>

#include <cstddef>
#include <functional>

#include "simulator/ptk_boards.h"

class QLabel;

namespace kovl {

class PtkContacts;
class PtkSwitch;

class PtkSetupDialog : public QDialog {
    Q_OBJECT
  public:
    using LabelSink = std::function<void(const QString&)>;

    // The setup must outlive the dialog.
    PtkSetupDialog(PtkSetup& setup, LabelSink sendLabel, QWidget* parent = nullptr);

    // The board (0..3) the next showing is about.
    void SetBoard(std::size_t board);
    std::size_t board() const { return board_; }

    // Every way of closing ends here.
    void done(int result) override;

    PtkSwitch* A0 = nullptr;
    PtkSwitch* A1 = nullptr;
    PtkSwitch* N = nullptr;
    PtkSwitch* M = nullptr;
    PtkContacts* Shape1 = nullptr; // sensor channel 2
    PtkContacts* Shape2 = nullptr; // sensor channel 1
    QLabel* Shape3 = nullptr;      // the P2 jumper, information only
    PtkContacts* Shape4 = nullptr; // power and interface: filled = the board is powered

  signals:
    // The power contacts switched the board's power box.
    void powerChanged(std::size_t board);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void SwitchClicked();
    void PowerClicked();
    void ShowChannelContacts();

    PtkSetup& setup_;
    LabelSink sendLabel_;
    std::size_t board_ = 0;
};

} // namespace kovl
