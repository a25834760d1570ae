#pragma once
// The port-choice window: when several reading devices are attached, the operator picks the
// port of the one to use. Borderless, placed under the "Загрузить" button, one radio entry
// per port, the first preselected.

#include <QDialog>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kovl {

class PortChoiceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PortChoiceDialog(QWidget* parent = nullptr);

    // Shows the ports modally under `anchor` (its bottom-left corner; none: centred on the
    // parent). The chosen index, or nothing when the window was left with Escape.
    std::optional<std::size_t> Ask(const std::vector<std::string>& ports, QWidget* anchor);

    QGroupBox* RadioGroup1 = nullptr; // "Выбрать СОМ порт"
    QPushButton* Button1 = nullptr;   // "Выбрать"

  private:
    void Fill(const std::vector<std::string>& ports);
    void Empty();
    void Take();

    QVBoxLayout* entries_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QButtonGroup* choices_ = nullptr;
    std::optional<std::size_t> chosen_;
};

} // namespace kovl
