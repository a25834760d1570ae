#pragma once
// A choice of a few items shown as radio buttons in a group box, selected by index (-1 none).

#include <QGroupBox>

#include <span>
#include <string_view>

class QButtonGroup;

namespace kovl {

class ChoiceGroup : public QGroupBox {
    Q_OBJECT
  public:
    // `horizontal`: the items in one row. The group's accessible name is `accessibleName`.
    ChoiceGroup(std::string_view name, const QString& caption,
                std::span<const std::string_view> items, const QString& accessibleName,
                bool horizontal = true, QWidget* parent = nullptr);

    int selection() const;
    // Without announcing it as the user's choice.
    void SetSelection(int index);

  signals:
    // The user chose item `index`.
    void chosen(int index);

  private:
    QButtonGroup* buttons_ = nullptr;
};

} // namespace kovl
