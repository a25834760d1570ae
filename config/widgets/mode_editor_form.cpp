/*
 * Edits one mode record by passing a ModeForm between the controls and the rules: Controls() reads
 * it, a rule changes it together with states_ and context_, then Put() and PutStates() show the
 * values and which controls are enabled. ShowMode() fills the form from a page and Apply() writes
 * it back, while the owner reacts to the signals and holds the page. A timer that runs while the
 * form is visible repeats the label rules on whatever the controls hold, so Put() must not disturb
 * typing.
 */
#include "config/widgets/mode_editor_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <utility>

#include "config/editor_events.h"
#include "config/equipment_presets.h"
#include "config/widgets/apply_button.h"
#include "config/widgets/apply_feedback.h"
#include "config/widgets/button_row.h"
#include "config/widgets/choice_group.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

// Used as an index into checks_, so it has to follow any reordering of kModeCheckControls;
// otherwise the event filter would watch a different box.
constexpr std::size_t kChannel4Box = 3; // chbChannel4 in kModeCheckControls

// setText moves the cursor to the end and drops the selection and the undo history. Since the tick
// puts the form back every 500 ms, writing unchanged text would disturb a user who is typing.
void SetTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

} // namespace

ModeEditorForm::ModeEditorForm(EditorProgram program, LocaleFormat locale, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ModeEditor"));
    // The builders read the program and the locale from context_ to choose key filters, spin
    // ranges and captions, so both are set before any panel is built.
    context_.program = program;
    context_.locale = std::move(locale);

    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildModePanel());
    columns->addWidget(BuildExtraParameters(), 1);
    apply_ = new ApplyButton("bbRegSet", QStringLiteral("Применить"));
    buttons_ = NewButtonRow({apply_});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons_);

    labelTimer_ = new QTimer(this);
    labelTimer_->setInterval(kLabelRefreshMs);
    connect(labelTimer_, &QTimer::timeout, this, &ModeEditorForm::RefreshLabels);
    // Connect() and PutStates() find controls by name among the form's children. The panels become
    // children only when their layout is added to the form's layout above, so these calls cannot
    // move up.
    Connect();
    Put(Controls());
    PutStates();
    ChainTabOrder(this);
}

QPushButton* ModeEditorForm::applyButton() const {
    return apply_;
}

void ModeEditorForm::Connect() {
    connect(apply_, &ApplyButton::applyClicked, this, [this](bool shiftHeld) {
        // The label goes out before the request, so pressing the button is reported even when the
        // apply is then refused.
        emit monitorLabel(Q(ModeAppliedEvent(context_.program)));
        emit applyRequested(shiftHeld);
    });
    connect(equipment_, &QComboBox::activated, this, &ModeEditorForm::EquipmentChosen);
    for (std::size_t i = 0; i < kModeCheckControls.size(); ++i) {
        ModeBox box{};
        // Boxes without a channel or winch rule are skipped here; some of them get their own
        // connection below.
        if (!ModeBoxOf(kModeCheckControls[i].name, box))
            continue;
        connect(checks_[i], &QCheckBox::clicked, this, [this, box] { BoxClicked(box); });
    }
    checks_[kChannel4Box]->installEventFilter(this);
    // The choices beside the module boxes follow them.
    for (const char* name : {"TokModul", "DopIndic", "BVS"})
        connect(static_cast<QCheckBox*>(Control(name)), &QCheckBox::clicked, this, [this] {
            // Only the enabled states change: the form read here is a temporary and is not put
            // back, so the choices keep their selection.
            RefreshDependentChoices(Controls(), states_);
            PutStates();
        });
    connect(static_cast<QCheckBox*>(Control("chbFuncAllWork")), &QCheckBox::clicked, this,
            [this] { emit monitorLabel(Q(kJointWinchesEvent)); });
}

// Searches all descendants and gives null for a name that was not built. The callers use the
// result unchecked and cast it to the expected class, so the names must match those the builders
// use.
QWidget* ModeEditorForm::Control(std::string_view name) const {
    return findChild<QWidget*>(ObjectName(name));
}

// The tables hold pointers to members of ModeForm, and entry i belongs to widget i of the matching
// array. A new text, check or spin control thus needs a table entry and a widget, but no line
// here.
ModeForm ModeEditorForm::Controls() const {
    ModeForm f;
    for (std::size_t i = 0; i < kModeTextControls.size(); ++i)
        f.*kModeTextControls[i].text = Utf8(texts_[i]->text());
    for (std::size_t i = 0; i < kModeCheckControls.size(); ++i)
        f.*kModeCheckControls[i].checked = checks_[i]->isChecked();
    for (std::size_t i = 0; i < kModeSpinCount; ++i)
        f.*kModeSpinControls[i].value = spins_[i]->value();
    f.chbEquipment = equipment_->currentIndex();
    f.cbRelayCnt = relay_->currentIndex();
    f.cbBrutto = weighing_->currentIndex();
    f.GTok = currentModules_->selection();
    f.GInd = indicators_->selection();
    f.GBVS = inputBlock_->selection();
    return f;
}

void ModeEditorForm::Put(const ModeForm& f) {
    for (std::size_t i = 0; i < kModeTextControls.size(); ++i)
        SetTextIfChanged(texts_[i], Q(f.*kModeTextControls[i].text));
    for (std::size_t i = 0; i < kModeCheckControls.size(); ++i) {
        const QSignalBlocker quiet(checks_[i]);
        checks_[i]->setChecked(f.*kModeCheckControls[i].checked);
    }
    // setValue clamps to the range of the spin box, so a stored value outside it is read back by
    // Controls() as the nearest limit.
    for (std::size_t i = 0; i < kModeSpinCount; ++i) {
        const QSignalBlocker quiet(spins_[i]);
        spins_[i]->setValue(f.*kModeSpinControls[i].value);
    }
    SelectQuietly(equipment_, f.chbEquipment);
    SelectQuietly(relay_, f.cbRelayCnt);
    SelectQuietly(weighing_, f.cbBrutto);
    currentModules_->SetSelection(f.GTok);
    indicators_->SetSelection(f.GInd);
    inputBlock_->SetSelection(f.GBVS);
}

void ModeEditorForm::PutStates() {
    const ModeControlStates& s = states_;
    currentModules_->setEnabled(s.GTokEnabled);
    indicators_->setEnabled(s.GIndEnabled);
    inputBlock_->setEnabled(s.GBVSEnabled);
    weighing_->setEnabled(s.cbBruttoEnabled);
    Control("chbSpreder")->setVisible(s.chbSprederVisible);
    // The offsets rely on the order of kModeTextControls. For i = 2 the states go to texts_[3] and
    // texts_[9]; inserting a table entry before these would shift them to other fields.
    for (std::size_t i = 0; i < 4; ++i) {
        texts_[1 + i]->setEnabled(s.eGruzEnabled[i]);
        texts_[7 + i]->setEnabled(s.EditEnabled[i]);
    }
    Control("chbFuncPerekos")->setEnabled(s.chbFuncPerekosEnabled);
    Control("chbFuncPrevStop")->setEnabled(s.chbFuncPrevStopEnabled);
    Control("chbFuncAutoCor")->setEnabled(s.chbFuncAutoCorEnabled);
    Control("chbFuncIndFix")->setEnabled(s.chbFuncIndFixEnabled);
    Control("cbSound")->setEnabled(s.cbSoundEnabled);
}

void ModeEditorForm::PutLabels(const ModeLabels& labels) {
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(Q(labels.L[i]));
}

void ModeEditorForm::ShowMode(int mode, ConstBytes modePage, const StoredModePairs& storedPairs) {
    // A bad mode number or a short page leaves the form and editedMode untouched, so a later
    // Apply() still works on the mode shown before.
    if (mode < 1 || mode > kModeCount || modePage.size() < kModeRecordSize)
        return;
    context_.editedMode = mode;
    context_.storedPairs = storedPairs;
    // The qualified name is needed because the member ShowMode hides the free function. The
    // context is updated first, since the rule reads it.
    Put(kovl::ShowMode(DecodeModeRecord(modePage), context_, states_));
    PutStates();
    RefreshLabels();
}

// Redraws nothing by itself; the pairs take effect when the next rule or tick passes context_ on.
void ModeEditorForm::SetStoredPairs(const StoredModePairs& storedPairs) {
    context_.storedPairs = storedPairs;
}

// Besides the timer, ShowMode(), EquipmentChosen() and BoxClicked() call this at their end, so the
// labels follow such a change at once and not up to 500 ms later.
void ModeEditorForm::RefreshLabels() {
    ModeForm f = Controls();
    const ModeLabels labels = RefreshModeLabels(f, states_, context_);
    Put(f);
    PutStates();
    PutLabels(labels);
}

ModeApplyResult ModeEditorForm::Apply(MutableBytes modePage, bool shiftHeld) {
    ModeForm f = Controls();
    const ModeApplyResult result = ApplyMode(f, states_, context_, shiftHeld, modePage);
    if (result.ok())
        Put(f); // the thresholds the device step derived
    // Done after a refusal too, as ApplyMode gets states_ by reference along with the form. The
    // typed values are left alone in that case.
    PutStates();
    ShowMessages(result);
    // Moved after the messages, since a closing dialog gives the focus back to the widget that had
    // it before.
    if (!result.ok())
        FocusRefusedField(this, result.focus);
    return result;
}

void ModeEditorForm::ShowMessages(const ModeApplyResult& result) {
    // A refusal's messages are failures; an apply's confirmation is not.
    for (const std::string& message : result.messages) {
        if (result.ok())
            CurrentPrompt().ShowMessage(this, Q(message));
        else
            ShowFailure(this, Q(message));
    }
}

void ModeEditorForm::EquipmentChosen(int equipment) {
    ModeForm f = Controls();
    if (context_.program == EditorProgram::ServiceTool) {
        ChooseEquipmentServiceTool(f, states_, equipment);
    } else {
        emit monitorLabel(Q(kEquipmentChangedEvent));
        // Emitted before the question, so the request to clear the flag goes out even if the user
        // cancels the weight prompt.
        emit modeInUseCleared(context_.editedMode);
        const std::optional<QString> answer = CurrentPrompt().AskText(
            this, Q(kDeviceWeightPromptTitle), Q(kDeviceWeightPrompt), Q(kDeviceWeightProposal));
        // The string needs a named variable: the rule gets a view into it, which would dangle if
        // it pointed into a temporary. A cancelled prompt reaches the rule as no weight, which
        // differs from an empty text.
        const std::optional<std::string> weight =
            answer ? std::optional<std::string>(Utf8(*answer)) : std::nullopt;
        ChooseEquipmentWorkstation(f, states_, equipment,
                                   weight ? std::optional<std::string_view>(*weight) : std::nullopt,
                                   context_.locale);
    }
    Put(f);
    RefreshLabels();
}

// By the time clicked arrives the box has already changed, so the form read here holds its new
// state.
void ModeEditorForm::BoxClicked(ModeBox box) {
    ModeForm f = Controls();
    ClickModeBox(f, box, context_);
    Put(f);
    RefreshLabels();
    // Channel 4 reports its mouse release instead (eventFilter).
    if (context_.program == EditorProgram::ServiceTool && box != ModeBox::Channel4) {
        const std::string_view label = ChannelBoxEvent(box);
        // An empty label means that the box has no event to report.
        if (!label.empty())
            emit monitorLabel(Q(label));
    }
}

// Sees the release before the box does and passes it on, so the box still toggles and BoxClicked()
// runs after the label is sent. A release outside the rectangle, after dragging away, does not
// toggle the box and sends no label.
bool ModeEditorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == checks_[kChannel4Box] && event->type() == QEvent::MouseButtonRelease &&
        context_.program == EditorProgram::ServiceTool) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (checks_[kChannel4Box]->rect().contains(mouse->position().toPoint()))
            emit monitorLabel(Q(ChannelBoxEvent(ModeBox::Channel4)));
    }
    return QWidget::eventFilter(watched, event);
}

void ModeEditorForm::SetEditable(bool editable) {
    editable_ = editable;
    // The groups are disabled one by one, not through their common parent, so a widget from
    // AddToExtraParameters() stays usable. A disabled parent also overrides the states PutStates()
    // keeps setting on the children, so a tick cannot reopen a read-only form.
    for (QWidget* panel :
         {modePanel_, static_cast<QWidget*>(thresholds_), static_cast<QWidget*>(functions_),
          static_cast<QWidget*>(winchThresholds_), static_cast<QWidget*>(modules_)})
        panel->setEnabled(editable);
    apply_->setEnabled(editable);
}

// Hidden groups still take part: Controls() reads them and Apply() passes their values on.
void ModeEditorForm::SetServiceGroupsVisible(bool visible) {
    for (QGroupBox* group : {thresholds_, functions_, winchThresholds_, modules_})
        group->setVisible(visible);
}

void ModeEditorForm::AddToExtraParameters(QWidget* widget) {
    // Index 0 puts the widget above the groups, and of several added widgets the last comes first.
    // The tab order is then chained again to take it in.
    extraLayout_->insertWidget(0, widget);
    ChainTabOrder(this);
}

QPushButton* ModeEditorForm::AddButton(std::string_view name, const QString& caption) {
    return AddRowButton(this, buttons_, name, caption);
}

void ModeEditorForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first tick comes one interval after showing. Stopping it on hiding leaves a form on an
    // unseen page idle.
    labelTimer_->start();
}

void ModeEditorForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    labelTimer_->stop();
}

} // namespace kovl
