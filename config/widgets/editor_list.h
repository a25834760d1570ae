#pragma once
// A drop-down list of the I/O page: it says when it is about to open (so the last applied
// value can be selected first) and when Delete or Backspace asks to clear it.

#include <QComboBox>

#include <span>
#include <string_view>

namespace kovl {

class EditorList : public QComboBox {
    Q_OBJECT
  public:
    EditorList(std::string_view name, std::span<const std::string_view> items,
               const QString& accessibleName, QWidget* parent = nullptr);

    void showPopup() override;

  signals:
    void aboutToOpen();
    // Delete or Backspace; `shiftHeld` clears the whole group.
    void clearRequested(bool shiftHeld);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kovl
