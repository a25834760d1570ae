#pragma once
// A push button that tells whether Shift was held when it was pressed, by mouse or by key
// (the mode editor's apply keeps the typed thresholds with Shift).

#include <QPushButton>

#include <optional>
#include <string_view>

namespace kovl {

class ApplyButton : public QPushButton {
    Q_OBJECT
  public:
    ApplyButton(std::string_view name, const QString& caption, QWidget* parent = nullptr);

  signals:
    void applyClicked(bool shiftHeld);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void Clicked();

    // The modifiers of the input event that is clicking the button; none for click().
    std::optional<Qt::KeyboardModifiers> clicking_;
};

} // namespace kovl
