#pragma once
// The sub-page "Образ данных": the whole recorder image as a coloured hexadecimal grid with its
// legend, a jump to any address and byte-by-byte editing.

#include <QWidget>

#include <functional>

#include "model/recorder_image.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace kovl {

class ImageGridModel;

class ImageGridPage : public QWidget {
    Q_OBJECT
  public:
    explicit ImageGridPage(std::function<RecorderImage&()> image, QWidget* parent = nullptr);

    // Shows the image as it is now (after every load).
    void Refill();
    // Makes `row` the current row and scrolls it to the top of the grid.
    void JumpToRow(int row);

    ImageGridModel* model() const { return model_; }

  signals:
    // Edited cells have been read back into the image.
    void imageEdited();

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
