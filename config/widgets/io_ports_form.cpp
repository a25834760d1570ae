/*
 * Lets the user assign functions to inputs and relays to output functions, with one round trip for
 * each list, box and defaults action: Change() reads the controls into an IoForm, a rule from the
 * page's logic edits it, and Put() writes the whole form back. Show() loads the controls from an
 * options block and keeps a copy in stored_, which the list-opening rules consult; Apply() writes
 * the block and, when it succeeds, renews that copy. Controls() and Put() dereference each list
 * and the external-block box, so both builders must have run before either is called.
 */
#include "config/widgets/io_ports_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "config/widgets/apply_feedback.h"
#include "config/widgets/button_row.h"
#include "config/widgets/editor_list.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "qtui/text_conversion.h"

namespace kovl {

IoPortsForm::IoPortsForm(EditorProgram program, QWidget* parent)
    : QWidget(parent), program_(program) {
    setObjectName(QStringLiteral("IoPortsForm"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(BuildInputs());
    groups->addWidget(BuildOutputs());
    groups->addStretch();
    apply_ = NewButton("bbIOSet", QStringLiteral("Применить"));
    connect(apply_, &QPushButton::clicked, this, &IoPortsForm::applyRequested);
    buttons_ = NewButtonRow({apply_});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons_);
    layout->addStretch();
    // The round trip sets what the builders leave open: the external panels take their visibility
    // from the box, and the outputs get their tooltips.
    Put(Controls());
    ChainTabOrder(this);
}

QWidget* IoPortsForm::BuildInputs() {
    QGroupBox* group = NewGroup("gbInputs", QStringLiteral("Конфигурация  входов"));
    inputsGroup_ = group;
    auto* layout = new QVBoxLayout(group);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const QString caption = Q(kInputCaptions[i]);
        auto* list = new EditorList(kInputControls[i], kInputFunctionNames, caption);
        inputs_[i] = list;
        QLabel* label = CaptionFor(list, caption);
        // The first external input, at index kExternalInputsFirst, wraps to row 0, so the external
        // inputs stand in column 2 beside the others and not below them. Two panels would share a
        // cell if there were more external inputs than kExternalInputsFirst.
        const int row = static_cast<int>(i % kExternalInputsFirst);
        if (i < kExternalInputsFirst) {
            grid->addWidget(label, row, 0);
            grid->addWidget(list, row, 1);
        } else {
            // The external block's inputs sit on panels shown only while the block is used.
            auto* panel = new QWidget;
            panel->setObjectName(QStringLiteral("pnlBVS%1").arg(i - kExternalInputsFirst + 1));
            auto* row_layout = new QHBoxLayout(panel);
            row_layout->setContentsMargins(0, 0, 0, 0);
            row_layout->addWidget(label);
            row_layout->addWidget(list, 1);
            // Hidden, a panel keeps its room, so the outputs beside the inputs stay in place.
            QSizePolicy policy = panel->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            panel->setSizePolicy(policy);
            externalPanels_[i - kExternalInputsFirst] = panel;
            grid->addWidget(panel, row, 2);
        }
        // activated comes only from a choice by the user, not from setCurrentIndex, so the
        // selection Put() makes does not run the rule again.
        connect(list, &QComboBox::activated, this, [this, i](int function) {
            Change([&](IoForm& f) { ChooseInput(f, i, function); });
        });
        // The lambda reads stored_ through this when the signal arrives, so the rule gets the
        // block of the latest Show() or successful Apply(), not the one present when the form was
        // built.
        connect(list, &EditorList::aboutToOpen, this,
                [this, i] { Change([&](IoForm& f) { OpenInputList(f, i, stored_); }); });
        connect(list, &EditorList::clearRequested, this, [this, i](bool shiftHeld) {
            Change([&](IoForm& f) { ClearInput(f, i, shiftHeld); });
        });
    }
    grid->setColumnMinimumWidth(2, 0);
    layout->addLayout(grid);

    externalBlock_ = NewCheck("chbBVS", QStringLiteral("Использовать внешний БВС"));
    connect(externalBlock_, &QCheckBox::clicked, this, [this](bool checked) {
        Change([&](IoForm& f) { SetExternalInputBlock(f, checked); });
    });
    QPushButton* defaults = NewButton("bbInputsDefault", QStringLiteral("По умолчанию"));
    defaults->setAccessibleName(QStringLiteral("По умолчанию: входы"));
    connect(defaults, &QPushButton::clicked, this, [this] { Change(PutInputDefaults); });
    auto* row = new QHBoxLayout;
    row->addWidget(externalBlock_);
    row->addStretch();
    row->addWidget(defaults);
    layout->addLayout(row);
    layout->addStretch();
    return group;
}

QWidget* IoPortsForm::BuildOutputs() {
    QGroupBox* group = NewGroup("gbOutputs", QStringLiteral("Конфигурация выходов"));
    outputsGroup_ = group;
    auto* layout = new QVBoxLayout(group);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    constexpr std::size_t kRows = 8;
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f) {
        const QString caption = Q(kOutputFunctionNames[f]);
        auto* list = new EditorList(kOutputControls[f], kRelayOutputNames, caption);
        outputs_[f] = list;
        const int row = static_cast<int>(f % kRows);
        // Each group of eight functions takes two grid columns, caption and list. Function index
        // 10 gives row 2 and column 2, with its list in column 3.
        const int column = 2 * static_cast<int>(f / kRows);
        grid->addWidget(CaptionFor(list, caption), row, column);
        grid->addWidget(list, row, column + 1);
        connect(list, &QComboBox::activated, this, [this, f](int relay) {
            Change([&](IoForm& form) { ChooseOutput(form, f, relay); });
        });
        connect(list, &EditorList::aboutToOpen, this,
                [this, f] { Change([&](IoForm& form) { OpenOutputList(form, f, stored_); }); });
        connect(list, &EditorList::clearRequested, this, [this, f](bool shiftHeld) {
            Change([&](IoForm& form) { ClearOutput(form, f, shiftHeld); });
        });
    }
    layout->addLayout(grid);
    QPushButton* defaults = NewButton("bbOutputsDefault", QStringLiteral("По умолчанию"));
    defaults->setAccessibleName(QStringLiteral("По умолчанию: выходы"));
    connect(defaults, &QPushButton::clicked, this, [this] { Change(PutOutputDefaults); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(defaults);
    layout->addLayout(row);
    layout->addStretch();
    return group;
}

// The rule takes the whole form by reference, so a choice in one list may also alter the others,
// and Put() then shows all of them. The definition can stand below its uses because they are in
// the same source file; another file could not instantiate it.
template <class Rule> void IoPortsForm::Change(Rule rule) {
    IoForm form = Controls();
    rule(form);
    Put(form);
}

// A list with nothing selected reports -1, so rules may meet -1 in In and out as well as valid
// positions.
IoForm IoPortsForm::Controls() const {
    IoForm form;
    for (std::size_t i = 0; i < kInputCount; ++i)
        form.In[i] = inputs_[i]->currentIndex();
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
        form.out[f] = outputs_[f]->currentIndex();
    form.chbBVS = externalBlock_->isChecked();
    return form;
}

void IoPortsForm::Put(const IoForm& form) {
    for (std::size_t i = 0; i < kInputCount; ++i)
        SelectQuietly(inputs_[i], form.In[i]);
    for (std::size_t f = 0; f < kOutputFunctionCount; ++f) {
        SelectQuietly(outputs_[f], form.out[f]);
        // The tooltip is renewed here because each change of an output, by the user or by a rule,
        // ends in Put().
        outputs_[f]->setToolTip(Q(OutputText(form.out[f])));
    }
    // Blocks the box until the function returns, so setting it by code sends no signal. The panels
    // are therefore switched explicitly below.
    const QSignalBlocker quiet(externalBlock_);
    externalBlock_->setChecked(form.chbBVS);
    for (QWidget* panel : externalPanels_)
        panel->setVisible(form.chbBVS);
}

void IoPortsForm::Show(ConstBytes page5) {
    if (page5.size() < kOptionsBlockSize)
        return;
    // Clearing first keeps bytes of an earlier block out of the tail when the new one is shorter
    // than stored_; a longer one is cut to the size of stored_.
    stored_.fill(0);
    std::copy_n(page5.begin(), std::min(page5.size(), stored_.size()), stored_.begin());
    Put(ShowIoPage(page5));
}

// ApplyIoPage may alter the form, so it is put back after success to show what was written. After
// a refusal the controls and stored_ stay as they were, and the user can correct the entry.
SettingsApplyResult IoPortsForm::Apply(MutableBytes page5) {
    IoForm form = Controls();
    const SettingsApplyResult result = ApplyIoPage(form, program_, page5);
    if (result.ok()) {
        Put(form);
        // Copied after the write, so opening a list now works from the values just applied.
        std::copy_n(page5.begin(), std::min(page5.size(), stored_.size()), stored_.begin());
    }
    ShowSettingsResult(this, result);
    return result;
}

// Disabling a group disables the lists, boxes and defaults buttons inside it. Buttons added
// through AddButton() are in the row outside the groups and keep their own state.
void IoPortsForm::SetEditable(bool editable) {
    inputsGroup_->setEnabled(editable);
    outputsGroup_->setEnabled(editable);
    apply_->setEnabled(editable);
}

QPushButton* IoPortsForm::AddButton(std::string_view name, const QString& caption) {
    return AddRowButton(this, buttons_, name, caption);
}

} // namespace kovl
