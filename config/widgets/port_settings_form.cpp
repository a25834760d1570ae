/*
 * Builds the port settings form and carries its values between the controls and the options block.
 * Every transfer goes through a temporary SettingsForm: it starts from the initial values, takes
 * the bound controls, and is then changed by the port rules or written to the block. The
 * constructor creates controls and bindings together, so a control left out of bindings_ would be
 * neither shown nor stored. The form keeps no copy of the block; its owner passes it to Show and
 * Apply.
 */
#include "config/widgets/port_settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/editor_events.h"
#include "config/widgets/apply_feedback.h"
#include "config/widgets/button_row.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "qtui/text_conversion.h"

namespace kovl {

PortSettingsForm::PortSettingsForm(EditorProgram program, QWidget* parent)
    : QWidget(parent), program_(program) {
    setObjectName(QStringLiteral("PortSettingsForm"));
    fields_ = new QWidget;
    fields_->setObjectName(QStringLiteral("pnlPortSettings"));
    auto* fieldsLayout = new QVBoxLayout(fields_);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    // Creates, places and binds a spin box in one step, so the member pointer here decides which
    // setting the box edits.
    auto addSpin = [&](std::string_view name, int SettingsForm::*field, const QString& caption) {
        QSpinBox* spin = NewSettingsSpin(name, program_, caption);
        // An empty QGridLayout already reports one row, so the first field goes into row 1 and
        // each later one below it.
        const int row = grid->rowCount();
        grid->addWidget(CaptionFor(spin, caption), row, 0);
        grid->addWidget(spin, row, 1);
        bindings_.spins.emplace_back(spin, field);
    };
    // Elsewhere this field stays unbound, and a form filled by CopyControls keeps its initial
    // value.
    if (program_ == EditorProgram::ServiceTool)
        addSpin("Interval_Oprosa", &SettingsForm::Interval_Oprosa,
                QStringLiteral("Интервал опроса датчиков, мсек"));
    addSpin("sePredvarTime", &SettingsForm::sePredvarTime,
            QStringLiteral("Длительность предварительного останова, сек"));
    addSpin("FirstFiltr", &SettingsForm::FirstFiltr, QStringLiteral("Первичный фильтр"));
    addSpin("SecondFiltr", &SettingsForm::SecondFiltr, QStringLiteral("Вторичный фильтр"));
    grid->setColumnStretch(2, 1);
    fieldsLayout->addLayout(grid);
    auto* ports = new QHBoxLayout;
    ports->addWidget(BuildPort(false));
    ports->addWidget(BuildPort(true));
    ports->addStretch();
    fieldsLayout->addLayout(ports);

    defaults_ = NewButton("bbFilterDef", QStringLiteral("По умолчанию"));
    connect(defaults_, &QPushButton::clicked, this, [this] {
        // The controls are copied in before the defaults, so settings that the defaults leave
        // alone keep what is on screen. Only the controls change here; the block is written by
        // Apply.
        SettingsForm form = InitialSettingsForm({});
        CopyControls(form);
        PutPortDefaults(form, program_);
        bindings_.Put(form);
        emit monitorLabel(Q(PortDefaultsEvent(program_)));
    });
    apply_ = NewButton("bbPortSet", QStringLiteral("Применить"));
    // The click only emits a signal, because the form does not hold the block. The receiver has to
    // call Apply with it.
    connect(apply_, &QPushButton::clicked, this, &PortSettingsForm::applyRequested);
    buttons_ = NewButtonRow({defaults_, apply_});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addLayout(buttons_);
    layout->addStretch();
    // Must follow the last binding, since Put reaches only controls already in the lists.
    bindings_.Put(InitialSettingsForm({}));
    // Reads the finished layouts, so it comes after all the controls are placed.
    ChainTabOrder(this);
}

// Builds either port's group from the same code. The flag picks the name prefix, captions and
// SettingsForm members, so named("Addr") is LINAddr or COMAddr.
QGroupBox* PortSettingsForm::BuildPort(bool lin) {
    const std::string_view prefix = lin ? "LIN" : "COM";
    auto named = [prefix](std::string_view stem) {
        std::string name(prefix);
        name += stem;
        return name;
    };
    QGroupBox* group = NewGroup(lin ? "gbLIN" : "gbCOM",
                                lin ? QStringLiteral("Настройка порта вывода LIN")
                                    : QStringLiteral("Настройка порта вывода RS-232/RS-485"));
    const QString port = lin ? QStringLiteral("LIN") : QStringLiteral("RS-232/RS-485");
    auto* grid = new QGridLayout(group);
    QCheckBox* on = NewCheck(lin ? "cbLIN" : "cbCOM", QStringLiteral("Вкл/Выкл порта"));
    on->setAccessibleName(QStringLiteral("Вкл/Выкл порта ") + port);
    grid->addWidget(on, 0, 0, 1, 2);
    bindings_.checks.emplace_back(on, lin ? &SettingsForm::cbLIN : &SettingsForm::cbCOM);

    // The check box already fills row 0, so these rows start at 1. The port's name is added to the
    // accessible name because both groups use the same captions.
    auto addRow = [&](QWidget* field, const QString& caption) {
        const int row = grid->rowCount();
        grid->addWidget(CaptionFor(field, caption, caption + QStringLiteral(", порт ") + port), row,
                        0);
        grid->addWidget(field, row, 1);
    };
    QComboBox* speed = NewList(named("BoundRate"), kPortSpeedLabels, QString());
    addRow(speed, QStringLiteral("Скорость, бод"));
    // The binding stores the position in the label list, not the speed itself, so the order of
    // kPortSpeedLabels matters.
    bindings_.lists.emplace_back(speed,
                                 lin ? &SettingsForm::LINBoundRate : &SettingsForm::COMBoundRate);
    QSpinBox* interval = NewSettingsSpin(named("Interval"), program_, QString());
    addRow(interval, QStringLiteral("Интервал*, мс"));
    bindings_.spins.emplace_back(interval,
                                 lin ? &SettingsForm::LINInterval : &SettingsForm::COMInterval);
    QSpinBox* address = NewSettingsSpin(named("Addr"), program_, QString());
    addRow(address, QStringLiteral("Адрес"));
    bindings_.spins.emplace_back(address, lin ? &SettingsForm::LINAddr : &SettingsForm::COMAddr);
    QComboBox* protocol = NewList(named("Protokol"), kPortProtocolLabels, QString());
    addRow(protocol, QStringLiteral("Протокол"));
    bindings_.lists.emplace_back(protocol,
                                 lin ? &SettingsForm::LINProtokol : &SettingsForm::COMProtokol);
    return group;
}

void PortSettingsForm::Show(ConstBytes page5) {
    if (page5.size() < kOptionsBlockSize)
        return;
    SettingsForm form = InitialSettingsForm({});
    // Fields that ShowPortSettings does not set keep the values on screen instead of falling back
    // to the initial ones.
    CopyControls(form);
    ShowPortSettings(page5, program_, form);
    bindings_.Put(form);
}

void PortSettingsForm::CopyControls(SettingsForm& form) const {
    bindings_.CopyTo(form);
}

// Unbound fields reach the rules with their initial values. The result is both shown to the user
// and returned, so the caller need not report it again.
SettingsApplyResult PortSettingsForm::Apply(MutableBytes page5) {
    SettingsForm form = InitialSettingsForm({});
    CopyControls(form);
    const SettingsApplyResult result = ApplyPortSettings(form, program_, page5);
    ShowSettingsResult(this, result);
    return result;
}

// Covers the field panel and the form's own two buttons. Buttons added through AddButton are not
// touched, so their owner switches them.
void PortSettingsForm::SetEditable(bool editable) {
    fields_->setEnabled(editable);
    defaults_->setEnabled(editable);
    apply_->setEnabled(editable);
}

QPushButton* PortSettingsForm::AddButton(std::string_view name, const QString& caption) {
    return AddRowButton(this, buttons_, name, caption);
}

} // namespace kovl
