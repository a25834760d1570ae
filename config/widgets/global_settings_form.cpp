/*
 * Shows the global settings as a page of controls and moves their values to and from a
 * SettingsForm. Single controls are registered in bindings_ with their form member, while the
 * per-mechanism controls sit in arrays and are copied by loops; CopyControls and Put handle both.
 * Showing a page and clicking an output switch go through Change, which reads the controls, runs a
 * rule on the form and puts the result back. Apply reads the controls too, but hands the form to
 * ApplyGlobalSettings and reports the outcome.
 */
#include "config/widgets/global_settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "config/widgets/apply_feedback.h"
#include "config/widgets/button_row.h"
#include "config/widgets/choice_group.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "qtui/text_conversion.h"

namespace kovl {

// All Build functions must run before Put, which touches the controls they create. The tab order
// is chained last, when the apply button is in place as well.
GlobalSettingsForm::GlobalSettingsForm(EditorProgram program, LocaleFormat locale, QWidget* parent)
    : QWidget(parent), program_(program), locale_(std::move(locale)) {
    setObjectName(QStringLiteral("GlobalSettingsForm"));
    fields_ = new QWidget;
    fields_->setObjectName(QStringLiteral("pnlGlobalSettings"));
    auto* columns = new QHBoxLayout(fields_);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    // Without this row the interval has no binding, so in the service tool CopyControls leaves
    // Interval_Oprosa as the given form has it.
    if (program_ == EditorProgram::Workstation)
        left->addWidget(BuildPolling());
    left->addWidget(BuildMechanisms());
    left->addWidget(BuildWinches());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildRs232());
    right->addWidget(BuildModbus());
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addStretch();

    apply_ = NewButton("bbGlobalSet", QStringLiteral("Применить"));
    // The click only passes the request on; nothing is written until Apply is called with the page
    // bytes.
    connect(apply_, &QPushButton::clicked, this, &GlobalSettingsForm::applyRequested);
    buttons_ = NewButtonRow({apply_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addLayout(buttons_);
    layout->addStretch();
    Put(InitialSettingsForm(locale_));
    ChainTabOrder(this);
}

// Runs `rule` on a form holding what the controls show now, so edits not yet applied survive
// unless the rule changes them. Members without a control on this page have their initial values
// in this temporary form, and a rule must not take them for the stored settings.
template <class Rule> void GlobalSettingsForm::Change(Rule rule) {
    SettingsForm form = InitialSettingsForm(locale_);
    CopyControls(form);
    rule(form);
    Put(form);
}

QWidget* GlobalSettingsForm::BuildPolling() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString caption = QStringLiteral("Интервал опроса датчиков, мсек");
    QSpinBox* interval = NewSettingsSpin("Interval_Oprosa", program_, caption);
    // The binding is what carries the value in CopyControls and Put; a control created without one
    // would be shown but never read or filled.
    bindings_.spins.emplace_back(interval, &SettingsForm::Interval_Oprosa);
    layout->addWidget(CaptionFor(interval, caption));
    layout->addWidget(interval);
    // Sets the interval for the link to the sensors; the choice itself is not stored.
    auto* link =
        new ChoiceGroup("rgLinkType", QString(), kLinkChoices, QStringLiteral("Связь с датчиками"));
    // `chosen` comes from clicks only, so filling the page does not move the interval. Choosing
    // item 1 sets 100 ms, and the user can still change the number afterwards.
    connect(link, &ChoiceGroup::chosen, interval, [interval](int index) {
        if (index >= 0 && index < static_cast<int>(kLinkPollIntervals.size()))
            interval->setValue(kLinkPollIntervals[static_cast<std::size_t>(index)]);
    });
    layout->addWidget(link);
    layout->addStretch();
    return row;
}

QWidget* GlobalSettingsForm::BuildMechanisms() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("pnlMechanisms"));
    // The box holds the switch and the group together, so the whole block can be hidden without
    // touching the group's own visibility, which follows the switch.
    mechanismControl_ = box;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    mechanisms_ = NewCheck("CheckMehanizm", QStringLiteral("Контроль работы механизмов"));
    bindings_.checks.emplace_back(mechanisms_, &SettingsForm::CheckMehanizm);
    // `clicked` is not emitted by setChecked, so Put has to call UpdateGroups itself.
    connect(mechanisms_, &QCheckBox::clicked, this, &GlobalSettingsForm::UpdateGroups);
    layout->addWidget(mechanisms_);

    mechanismGroup_ = NewGroup("GMeh", QString());
    mechanismGroup_->setAccessibleName(QStringLiteral("Механизмы"));
    auto* grid = new QGridLayout(mechanismGroup_);
    grid->addWidget(new QLabel(QStringLiteral("Название механизма")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Вес, т")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Грузоподъёмность, т")), 0, 3);
    // The heading spans the binding columns, which start at column 4.
    grid->addWidget(new QLabel(QStringLiteral("Привязка лебёдок:")), 0, 4, 1,
                    static_cast<int>(kMechanismBindingCount));
    const SettingsArrayControls& names = kSettingsArrayControls;
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        const QString number = QString::number(i + 1);
        // Grid row 0 holds the headings, so mechanism index 0 goes to row 1, which matches its
        // number in the captions.
        const int row = static_cast<int>(i) + 1;
        bMeh_[i] = NewCheck(names.bMeh[i], QStringLiteral("Контроль Механизма ") + number);
        NameMeh_[i] =
            NewTextField(names.NameMeh[i], QStringLiteral("Название механизма ") + number);
        // Typing stops at the name width, and a longer text set from code is cut to it as well.
        NameMeh_[i]->setMaxLength(static_cast<int>(kMechanismNameWidth));
        // Eight copies of a wide letter are measured so that a name of eight characters fits
        // whatever its letters are.
        NameMeh_[i]->setFixedWidth(
            NameMeh_[i]->fontMetrics().horizontalAdvance(QStringLiteral("ЖЖЖЖЖЖЖЖ")) + 8);
        vesMeh_[i] = NewTextField(names.vesMeh[i], QStringLiteral("Вес \"Механизма ") + number +
                                                       QStringLiteral("\" в тоннах"));
        gruzMeh_[i] = NewTextField(names.gruzMeh[i], QStringLiteral("Грузоподъёмность механизма ") +
                                                         number + QStringLiteral(", т"));
        FitTonnes(vesMeh_[i]);
        FitTonnes(gruzMeh_[i]);
        grid->addWidget(bMeh_[i], row, 0);
        grid->addWidget(NameMeh_[i], row, 1);
        grid->addWidget(vesMeh_[i], row, 2);
        grid->addWidget(gruzMeh_[i], row, 3);
        for (std::size_t j = 0; j < kMechanismBindingCount; ++j) {
            QCheckBox* binding = NewCheck(names.MCfg[i][j], Q(kMechanismBindingLabels[j]));
            // The captions repeat in each row, so the accessible name adds the mechanism number to
            // tell the boxes apart.
            binding->setAccessibleName(QStringLiteral("Механизм ") + number +
                                       QStringLiteral(", привязка: ") +
                                       Q(kMechanismBindingLabels[j]));
            MCfg_[i][j] = binding;
            // Columns 0 to 3 are taken by the switch, name, weight and capacity; bindings 0 to 4
            // land in columns 4 to 8.
            grid->addWidget(binding, row, 4 + static_cast<int>(j));
        }
    }
    layout->addWidget(mechanismGroup_);
    return box;
}

QWidget* GlobalSettingsForm::BuildWinches() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    winches_ = NewCheck("chbCheckLebs", QStringLiteral("Контроль работы лебёдок"));
    bindings_.checks.emplace_back(winches_, &SettingsForm::chbCheckLebs);
    connect(winches_, &QCheckBox::clicked, this, &GlobalSettingsForm::UpdateGroups);
    layout->addWidget(winches_);
    winchGroup_ = NewGroup("CheckLebs", QString());
    winchGroup_->setAccessibleName(QStringLiteral("Лебёдки"));
    auto* row = new QHBoxLayout(winchGroup_);
    // The winch switches use the mechanism count because the form stores them in an array of that
    // size.
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        sCheckLeb_[i] = NewCheck(kSettingsArrayControls.sCheckLeb[i],
                                 QStringLiteral("Контроль Лебёдки ") + QString::number(i + 1));
        row->addWidget(sCheckLeb_[i]);
    }
    row->addStretch();
    layout->addWidget(winchGroup_);
    return box;
}

QGroupBox* GlobalSettingsForm::BuildRs232() {
    QGroupBox* group = NewGroup("gbRS232", QStringLiteral("RS-232"));
    auto* grid = new QGridLayout(group);
    rs232_ = NewCheck("cbRS232", QStringLiteral("Вывод информации по RS-232"));
    bindings_.checks.emplace_back(rs232_, &SettingsForm::cbRS232);
    grid->addWidget(rs232_, 0, 0, 1, 2);
    // The accessible name is left empty because CaptionFor sets it below, with RS-232 in it to
    // tell this speed from the Modbus one.
    QComboBox* speed = NewList("BoundRate", kRs232SpeedLabels, QString());
    bindings_.lists.emplace_back(speed, &SettingsForm::BoundRate);
    grid->addWidget(
        CaptionFor(speed, QStringLiteral("Скорость, бод"), QStringLiteral("Скорость RS-232, бод")),
        1, 0);
    grid->addWidget(speed, 1, 1);
    const QString intervalCaption = QStringLiteral("Интервал передачи, мс");
    QSpinBox* interval = NewSettingsSpin("seComInterval", program_, intervalCaption);
    bindings_.spins.emplace_back(interval, &SettingsForm::seComInterval);
    grid->addWidget(CaptionFor(interval, intervalCaption), 2, 0);
    grid->addWidget(interval, 2, 1);
    auto* protocol =
        new ChoiceGroup("rgCOMProtokol", QStringLiteral("Номер протокола"), kRs232ProtocolLabels,
                        QStringLiteral("Номер протокола"), false);
    bindings_.choices.emplace_back(protocol, &SettingsForm::rgCOMProtokol);
    grid->addWidget(protocol, 3, 0, 1, 2);
    // The box has already changed state when `clicked` arrives, so the rule finds the new state in
    // the form.
    connect(rs232_, &QCheckBox::clicked, this, [this] { Change(ClickRs232Output); });
    return group;
}

QGroupBox* GlobalSettingsForm::BuildModbus() {
    QGroupBox* group = NewGroup("gbModBus", QStringLiteral("ModBus"));
    auto* grid = new QGridLayout(group);
    QCheckBox* lin = NewCheck("cbModBus", QStringLiteral("Вывод информации по ModBus в LIN"));
    bindings_.checks.emplace_back(lin, &SettingsForm::cbModBus);
    grid->addWidget(lin, 0, 0, 1, 2);
    modbusRtu_ = NewCheck("cbModBusRTU", QStringLiteral("Вывод информации по ModBus RTU"));
    bindings_.checks.emplace_back(modbusRtu_, &SettingsForm::cbModBusRTU);
    grid->addWidget(modbusRtu_, 1, 0, 1, 2);
    QComboBox* speed = NewList("BoundRate_RTU", kPortSpeedLabels, QString());
    bindings_.lists.emplace_back(speed, &SettingsForm::BoundRate_RTU);
    grid->addWidget(CaptionFor(speed, QStringLiteral("Скорость, бод"),
                               QStringLiteral("Скорость ModBus RTU, бод")),
                    2, 0);
    grid->addWidget(speed, 2, 1);
    // Named by CaptionFor below, like the speed list.
    QSpinBox* address = NewSettingsSpin("RTU_Addr", program_, QString());
    bindings_.spins.emplace_back(address, &SettingsForm::RTU_Addr);
    grid->addWidget(
        CaptionFor(address, QStringLiteral("Адрес"), QStringLiteral("Адрес ModBus RTU")), 3, 0);
    grid->addWidget(address, 3, 1);
    // The rule can change other controls besides this box, which is why the whole form is read and
    // put back.
    connect(modbusRtu_, &QCheckBox::clicked, this, [this] { Change(ClickModbusRtuOutput); });
    return group;
}

// Overwrites only the members that have a control here and leaves the others as the caller filled
// them. Apply depends on this to keep the values of other pages.
void GlobalSettingsForm::CopyControls(SettingsForm& form) const {
    bindings_.CopyTo(form);
    // A pointer to a member of SettingsForm cannot name an array element, so these controls cannot
    // go through bindings_.
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        form.bMeh[i] = bMeh_[i]->isChecked();
        // Tonnages are copied as typed; no number is parsed here, so the text may be invalid.
        form.vesMeh[i] = Utf8(vesMeh_[i]->text());
        form.gruzMeh[i] = Utf8(gruzMeh_[i]->text());
        form.NameMeh[i] = Utf8(NameMeh_[i]->text());
        for (std::size_t j = 0; j < kMechanismBindingCount; ++j)
            form.MCfg[i][j] = MCfg_[i][j]->isChecked();
        form.sCheckLeb[i] = sCheckLeb_[i]->isChecked();
    }
}

void GlobalSettingsForm::Put(const SettingsForm& form) {
    bindings_.Put(form);
    for (std::size_t i = 0; i < kMechanismCount; ++i) {
        // Each blocker lasts to the end of its scope, so listeners do not take the filling for a
        // change by the user.
        const QSignalBlocker quietMechanism(bMeh_[i]);
        bMeh_[i]->setChecked(form.bMeh[i]);
        vesMeh_[i]->setText(Q(form.vesMeh[i]));
        gruzMeh_[i]->setText(Q(form.gruzMeh[i]));
        NameMeh_[i]->setText(Q(form.NameMeh[i]));
        for (std::size_t j = 0; j < kMechanismBindingCount; ++j) {
            const QSignalBlocker quiet(MCfg_[i][j]);
            MCfg_[i][j]->setChecked(form.MCfg[i][j]);
        }
        const QSignalBlocker quietWinch(sCheckLeb_[i]);
        sCheckLeb_[i]->setChecked(form.sCheckLeb[i]);
    }
    // Comes last because it reads the two switches that the bindings have just set.
    UpdateGroups();
}

// Hides a group while its switch is off. The hidden controls keep their values, and CopyControls
// still reads them.
void GlobalSettingsForm::UpdateGroups() {
    mechanismGroup_->setVisible(mechanisms_->isChecked());
    winchGroup_->setVisible(winches_->isChecked());
}

void GlobalSettingsForm::Show(ConstBytes page5) {
    // A page that is too short is ignored, and the controls stay as they were.
    if (page5.size() < kOptionsBlockSize)
        return;
    // Going through Change puts the speeds now selected into the form, where ShowGlobalSettings
    // finds them as the fallback for a speed byte without a speed bit.
    Change([&](SettingsForm& form) { ShowGlobalSettings(page5, program_, locale_, form); });
}

// `others` supplies the members that have no control on this page. It is taken by value, so
// merging the controls into it does not alter the caller's form.
SettingsApplyResult GlobalSettingsForm::Apply(MutableBytes page5, SettingsForm others) {
    CopyControls(others);
    const SettingsApplyResult result = ApplyGlobalSettings(others, program_, locale_, page5);
    // The controls are not filled again from the page here, so they go on showing what the user
    // typed.
    ShowSettingsResult(this, result);
    return result;
}

void GlobalSettingsForm::SetEditable(bool editable) {
    // Only the fields and the apply button are switched; buttons added through AddButton lie
    // outside `fields_` and keep their own state.
    fields_->setEnabled(editable);
    apply_->setEnabled(editable);
}

QPushButton* GlobalSettingsForm::AddButton(std::string_view name, const QString& caption) {
    // The new button goes after the apply button and any added earlier.
    return AddRowButton(this, buttons_, name, caption);
}

void GlobalSettingsForm::SetMechanismControlVisible(bool visible) {
    // Hiding the block does not clear it: its settings are still copied into the form on the next
    // apply.
    mechanismControl_->setVisible(visible);
}

} // namespace kovl
