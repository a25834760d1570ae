#pragma once
// The sub-page "Образ данных": the whole recorder image as a coloured hexadecimal grid with its
// legend, a jump to any address and byte-by-byte editing.

#include <QWidget>

#include <vector>

#include "analysis/session.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace kovl {

class ImageGridModel;
class SessionModel;

class ImageGridPage : public QWidget {
    Q_OBJECT
  public:
    // Shows the session's image and writes the operator's edits into it; the session outlives
    // the page.
    explicit ImageGridPage(SessionModel& session, QWidget* parent = nullptr);

    // Shows the image as it is now (the session's readings do this by themselves).
    void Refill();
    // Makes `row` the current row and scrolls it to the top of the grid.
    void JumpToRow(int row);

    ImageGridModel* model() const { return model_; }

  signals:
    // The editing switch was released with an image on show: the edited cells read back, in
    // runs of neighbouring bytes, for the session to write into the image.
    void imageEdited(const std::vector<kovl::ImageEdit>& edits);

  private:
    void JumpToAddress();
    void EditingSwitched(bool on);

    ImageGridModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPushButton* jump_ = nullptr;
    QPushButton* editSwitch_ = nullptr;
};

} // namespace kovl
