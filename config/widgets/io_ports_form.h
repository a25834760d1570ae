#pragma once
// "Конфигурация портов Ввода-Вывода" of both programs: the function of each of the 16 inputs
// (In1..In16) and the relay output of each of the 15 output functions (out1..out15), on the
// options page buffer the owner gives (page 5).

#include <QWidget>

#include <array>
#include <cstdint>
#include <string_view>

#include "config/io_page.h"
#include "model/bytes.h"
#include "model/recorder_image.h"

class QCheckBox;
class QHBoxLayout;
class QPushButton;

namespace kovl {

class EditorList;

class IoPortsForm : public QWidget {
    Q_OBJECT
  public:
    explicit IoPortsForm(EditorProgram program, QWidget* parent = nullptr);

    // "Showing": the controls from the options block; the block is also kept as the last
    // applied one, which opening a list selects first. A short buffer shows nothing.
    void Show(ConstBytes page5);
    // "Применить": resolves duplicate inputs, writes offsets 0..30 and bit 2 of 35 into
    // `page5` and shows the program's confirmation. The form shows what was written.
    SettingsApplyResult Apply(MutableBytes page5);

    void SetEditable(bool editable);
    QPushButton* AddButton(std::string_view name, const QString& caption);
    QPushButton* applyButton() const { return apply_; }
    IoForm Controls() const;

  signals:
    void applyRequested();

  private:
    QWidget* BuildInputs();
    QWidget* BuildOutputs();
    void Put(const IoForm& form);
    // Runs a rule on the controls and shows the result.
    template <class Rule> void Change(Rule rule);

    EditorProgram program_;
    std::array<std::uint8_t, kPageSize> stored_{};
    std::array<EditorList*, kInputCount> inputs_{};
    std::array<QWidget*, kInputCount - kExternalInputsFirst> externalPanels_{};
    std::array<EditorList*, kOutputFunctionCount> outputs_{};
    QCheckBox* externalBlock_ = nullptr; // chbBVS
    QWidget* inputsGroup_ = nullptr;
    QWidget* outputsGroup_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace kovl
