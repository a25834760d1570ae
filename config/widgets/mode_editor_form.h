#pragma once
// The mode editor of both programs: one mode record at a time in the controls named as the
// rules name them (chbEquipment, eSumGruz, chbChannel1, PrevStop, GTok, L1, ...). The form
// shows a record from a page buffer and writes it back into one; where the record lives (the
// workstation's image, the service tool's page read from the device) is the owner's business,
// as are the mode tabs. The channel and winch labels are refreshed twice a second while the
// form is visible.

#include <QWidget>

#include <array>
#include <cstddef>
#include <string_view>

#include "analysis/format.h"
#include "config/channel_boxes.h"
#include "config/mode_apply.h"
#include "config/mode_form.h"
#include "config/mode_labels.h"
#include "model/bytes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QVBoxLayout;

namespace kovl {

class ApplyButton;
class ChoiceGroup;

class ModeEditorForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLabelRefreshMs = 500;

    ModeEditorForm(EditorProgram program, LocaleFormat locale, QWidget* parent = nullptr);

    EditorProgram program() const { return context_.program; }
    int editedMode() const { return context_.editedMode; }

    // "Showing a mode": mode `mode` (1..4) from the start of its page. A buffer shorter than a
    // mode record shows nothing. `storedPairs` are the pairs of the four stored modes, which
    // the workstation's pairing rules consult.
    void ShowMode(int mode, ConstBytes modePage, const StoredModePairs& storedPairs = {});
    void SetStoredPairs(const StoredModePairs& storedPairs);
    // "Применить" on the page of the edited mode: validates and, when every check passes,
    // writes the record into `modePage`. Shows the messages through the prompt and, after a
    // refusal, puts the focus on the field at fault; a refused apply writes nothing.
    ModeApplyResult Apply(MutableBytes modePage, bool shiftHeld);
    // The 500 ms tick: the labels L1..L6 and the capacity fields they enable.
    void RefreshLabels();

    // Without it the panels are read-only (disabled) and the apply button with them.
    void SetEditable(bool editable);
    bool editable() const { return editable_; }
    // The service groups (thresholds, program functions, per-winch thresholds, modules).
    void SetServiceGroupsVisible(bool visible);
    // A widget of the owner's on top of the group "Дополнительные параметры".
    void AddToExtraParameters(QWidget* widget);
    // A button of the owner's beside "Применить", in the tab order after it.
    QPushButton* AddButton(std::string_view name, const QString& caption);
    QPushButton* applyButton() const;

    // What the controls hold now.
    ModeForm Controls() const;

  signals:
    // "Применить" was pressed (by mouse or key); the owner applies to its page buffer.
    void applyRequested(bool shiftHeld);
    // A test-monitor label for the owner to send.
    void monitorLabel(const QString& label);
    // Workstation: a device was chosen, so the stored record of `mode` counts as not in use
    // until it is applied again; the owner clears its flag in the stored page at once.
    void modeInUseCleared(int mode);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Building, in mode_editor_layout.cpp, in layout order.
    QWidget* BuildModePanel();
    QGroupBox* BuildCapacities();
    QGroupBox* BuildDeviceWeights();
    QGroupBox* BuildExtraParameters();
    QGroupBox* BuildThresholds();
    QGroupBox* BuildProgramFunctions();
    QGroupBox* BuildWinchThresholds();
    QGroupBox* BuildModules();
    QLineEdit* TextControl(std::string_view name, const QString& accessibleName);
    QCheckBox* CheckControl(std::string_view name, const QString& caption);
    QSpinBox* SpinControl(std::string_view name, const QString& accessibleName);
    void Connect();

    // Behaviour.
    void Put(const ModeForm& form);
    void PutStates();
    void PutLabels(const ModeLabels& labels);
    void EquipmentChosen(int equipment);
    void BoxClicked(ModeBox box);
    void ShowMessages(const ModeApplyResult& result);
    QWidget* Control(std::string_view name) const;

    ModeEditorContext context_;
    ModeControlStates states_;
    bool editable_ = true;

    std::array<QLineEdit*, kModeTextControls.size()> texts_{};
    std::array<QCheckBox*, kModeCheckControls.size()> checks_{};
    std::array<QSpinBox*, kModeSpinCount> spins_{};
    QComboBox* equipment_ = nullptr;
    QComboBox* relay_ = nullptr;
    QComboBox* weighing_ = nullptr;
    ChoiceGroup* currentModules_ = nullptr; // GTok
    ChoiceGroup* indicators_ = nullptr;     // GInd
    ChoiceGroup* inputBlock_ = nullptr;     // GBVS
    std::array<QLabel*, kModeLabelControls.size()> labels_{};

    QWidget* modePanel_ = nullptr;
    QVBoxLayout* extraLayout_ = nullptr;
    QGroupBox* thresholds_ = nullptr;
    QGroupBox* functions_ = nullptr;
    QGroupBox* winchThresholds_ = nullptr;
    QGroupBox* modules_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    ApplyButton* apply_ = nullptr;
    QTimer* labelTimer_ = nullptr;
};

} // namespace kovl
