// The mode editor's controls, built in layout order: the mode panel (device, capacities,
// device weights) and "Дополнительные параметры" (thresholds over the per-winch thresholds,
// program functions over the additional modules).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "config/number_text.h"
#include "config/widgets/choice_group.h"
#include "config/widgets/form_fields.h"
#include "config/widgets/mode_editor_form.h"
#include "config/widgets/number_keys.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

// Gives the table's size when the name is not found. The callers index arrays of that same size
// with the result, so a misspelled name would reach past the end.
template <class Table> std::size_t IndexOf(const Table& table, std::string_view name) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [name](const auto& control) { return control.name == name; });
    return static_cast<std::size_t>(std::distance(table.begin(), found));
}

// A null caption marks a box whose text depends on the program and is chosen while the box is
// built.
struct Captioned {
    std::string_view name;
    const char* caption;
};

// " Пороги, % " in layout order.
constexpr Captioned kThresholdFields[] = {
    {"PrevStop", "Предварительный останов"},
    {"Stop", "Запрет по значению Qср"},
    {"StopMax", "Запрет по значению Qмакс"},
    {"UpEnable", "Разрешение подъёма"},
    {"Perekos", "Смещение центра тяжести"},
    {"Perekos2", "Запрет по перекосу"},
    {"CycleStart", "Начало цикла регистрации"},
    {"CycleEnd", "Конец цикла регистрации"},
    {"NullDown", "Уход нуля вниз"},
    {"NullUp", "Уход нуля вверх"},
    {"PerIndFix", "Отображение нагрузки при снижении"},
    {"DopPorog", "Дополнительный пороговый сигнал"},
    {"PsSound", "Порог звуковой сигнализации"},
};

// " Функции управления программой" in layout order; chbFunSwitch is captioned per program.
constexpr Captioned kFunctionBoxes[] = {
    {"chbFuncPerekos", "Контроль перекоса"},
    {"chbFuncPrevStop", "Предварительный останов"},
    {"chbFuncAutoCor", "Автокоррекция нормировки"},
    {"cbSound", "Звуковая сигнализация слабины"},
    {"chbFuncAllWork", "Совместная работа лебёдок"},
    {"chbFuncIndFix", "Фиксация макс. нагрузки на индикаторе"},
    {"BipPower", "Откл. сигнализацию нагрузки при включении"},
    {"chbSpreder", "Спредер с одной лебёдкой"},
    {"chbFunSwitch", nullptr},
    {"chbUnload_Inv", "Инверсия работы реле слабины"},
    {"chbLowSpeed_Inv", "Инверсия работы реле скорости"},
};

// "eGruz" and 1 give "eGruz1".
std::string Numbered(std::string_view stem, int number) {
    std::string name(stem);
    name += std::to_string(number);
    return name;
}

} // namespace

// The widget is stored at its position in kModeTextControls, not in the order of building, so the
// layout may be rearranged without mixing up the fields in Controls() and Put(). Each table entry
// must be built once, because those two dereference every slot of texts_.
QLineEdit* ModeEditorForm::TextControl(std::string_view name, const QString& accessibleName) {
    const std::size_t index = IndexOf(kModeTextControls, name);
    QLineEdit* edit = NewTextField(name, accessibleName);
    FitTonnes(edit);
    NumberKeys keys;
    // The workstation limits typing to number keys, while the service tool lets any key through,
    // so a text read from the form need not be a number.
    keys.accepted =
        context_.program == EditorProgram::Workstation ? TypedKeys::Number : TypedKeys::Any;
    // This tests the position in the table, not the name, so it depends on these five entries
    // coming first. Fields from index 5 on keep the default length of NumberKeys.
    if (index < 5) // the crane and the four channels
        keys.maxLength = kCapacityTextMaxLength;
    FilterNumberKeys(edit, context_.locale, keys);
    texts_[index] = edit;
    return edit;
}

// Registers the box by its table position, like TextControl(). The builders together must cover
// all of kModeCheckControls: a slot left null would crash the first Controls() call, which the
// constructor makes.
QCheckBox* ModeEditorForm::CheckControl(std::string_view name, const QString& caption) {
    QCheckBox* check = NewCheck(name, caption);
    checks_[IndexOf(kModeCheckControls, name)] = check;
    return check;
}

QSpinBox* ModeEditorForm::SpinControl(std::string_view name, const QString& accessibleName) {
    const std::size_t index = IndexOf(kModeSpinControls, name);
    // The range comes from the same table entry and depends on the program, so one field can have
    // different limits in the two programs. Put() clamps to these limits.
    QSpinBox* spin =
        NewSpin(name, kModeSpinControls[index].Range(context_.program), accessibleName);
    spins_[index] = spin;
    return spin;
}

QWidget* ModeEditorForm::BuildModePanel() {
    modePanel_ = new QWidget;
    modePanel_->setObjectName(QStringLiteral("pnlMode"));
    auto* layout = new QVBoxLayout(modePanel_);
    layout->setContentsMargins(0, 0, 0, 0);

    // Controls() reports the chosen position as f.chbEquipment, and the relay and weighing lists
    // work the same way. The order of the label tables is therefore part of the data, not just of
    // the display.
    equipment_ = NewList("chbEquipment", kEquipmentLabels, QString());
    layout->addWidget(CaptionFor(equipment_, QStringLiteral("Грузозахватный орган")));
    layout->addWidget(equipment_);
    auto* lists = new QGridLayout;
    relay_ = NewList("cbRelayCnt", kRelayControlLabels, QString());
    lists->addWidget(CaptionFor(relay_, QStringLiteral("Управление")), 0, 0);
    lists->addWidget(relay_, 0, 1);
    weighing_ = NewList("cbBrutto", kWeighingModeLabels, QString());
    lists->addWidget(CaptionFor(weighing_, QStringLiteral("Взвешивание")), 1, 0);
    lists->addWidget(weighing_, 1, 1);
    // The second column takes the spare width, so the lists widen and their captions do not.
    lists->setColumnStretch(1, 1);
    layout->addLayout(lists);
    layout->addWidget(BuildCapacities());
    layout->addWidget(BuildDeviceWeights());
    layout->addStretch();
    return modePanel_;
}

// Lays out the crane in row 0, the four channels in rows 1 to 4 and the two pairs in rows 5 and 6.
// The boxes and fields fill columns 0 and 1, and the labels that RefreshLabels() rewrites stand in
// column 2, with none for the crane.
QGroupBox* ModeEditorForm::BuildCapacities() {
    QGroupBox* group = NewGroup("gbCapacities", QStringLiteral("Грузоподъёмность, т"));
    auto* grid = new QGridLayout(group);
    QLineEdit* crane = TextControl("eSumGruz", QStringLiteral("Грузоподъёмность крана, т"));
    grid->addWidget(CaptionFor(crane, QStringLiteral("Кран"), crane->accessibleName()), 0, 0);
    grid->addWidget(crane, 0, 1);

    // A sample text for measuring only. The labels are built empty and change with the boxes, so
    // reserving its width keeps the column from jumping when a text appears.
    const QString minimumLabel = QStringLiteral("Лебёдка 0");
    // Stores the label under the index that PutLabels() uses for labels.L, so slots 0 to 3 belong
    // to the channels and 4 and 5 to the pairs.
    auto addLabel = [&](std::size_t index, int row) {
        auto* label = new QLabel;
        label->setObjectName(ObjectName(kModeLabelControls[index]));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(minimumLabel) + 4);
        labels_[index] = label;
        grid->addWidget(label, row, 2);
    };
    // For i = 2 this builds chbChannel3 and eGruz3 in row 3, with labels_[2] beside them.
    for (int i = 0; i < 4; ++i) {
        const QString number = QString::number(i + 1);
        const std::string name = Numbered("chbChannel", i + 1);
        QCheckBox* alone = CheckControl(name, QStringLiteral("Датчик ") + number);
        // The visible caption only names the sensor; the accessible name adds what ticking the box
        // means, a winch of its own.
        alone->setAccessibleName(QStringLiteral("Датчик ") + number +
                                 QStringLiteral(" — отдельная лебёдка"));
        const std::string field = Numbered("eGruz", i + 1);
        QLineEdit* edit = TextControl(field, QStringLiteral("Грузоподъёмность канала ") + number +
                                                 QStringLiteral(", т"));
        grid->addWidget(alone, i + 1, 0);
        grid->addWidget(edit, i + 1, 1);
        addLabel(static_cast<std::size_t>(i), i + 1);
    }
    // For p = 1 this builds cnbLeb2 and eGruzL2 for sensors 3 and 4 in row 6, with labels_[5]
    // beside them.
    for (int p = 0; p < 2; ++p) {
        const QString pair = p == 0 ? QStringLiteral("1 и 2") : QStringLiteral("3 и 4");
        const std::string name = Numbered("cnbLeb", p + 1);
        QCheckBox* paired = CheckControl(name, QStringLiteral("Датчики ") + pair);
        paired->setAccessibleName(QStringLiteral("Датчики ") + pair +
                                  QStringLiteral(" — одна лебёдка"));
        const std::string field = Numbered("eGruzL", p + 1);
        QLineEdit* edit = TextControl(field, QStringLiteral("Грузоподъёмность пары датчиков ") +
                                                 pair + QStringLiteral(", т"));
        grid->addWidget(paired, 5 + p, 0);
        grid->addWidget(edit, 5 + p, 1);
        addLabel(static_cast<std::size_t>(4 + p), 5 + p);
    }
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox* ModeEditorForm::BuildDeviceWeights() {
    QGroupBox* group = NewGroup("gbDeviceWeights", QStringLiteral("Вес грузозахватного органа, т"));
    auto* grid = new QGridLayout(group);
    // Places the four weights two by two, each as a caption and a field. For w = 3 the caption
    // goes to row 1, column 2 and the field to column 3.
    for (int w = 0; w < 4; ++w) {
        const QString winch = QStringLiteral("Л") + QString::number(w + 1);
        const std::string name = Numbered("Edit", w + 1);
        QLineEdit* edit = TextControl(name, QStringLiteral("Вес грузозахватного органа ") + winch +
                                                QStringLiteral(" в тоннах"));
        grid->addWidget(CaptionFor(edit, winch, edit->accessibleName()), w / 2, 2 * (w % 2));
        grid->addWidget(edit, w / 2, 2 * (w % 2) + 1);
    }
    // Column 4 holds nothing and takes the spare width, which keeps the fields together on the
    // left.
    grid->setColumnStretch(4, 1);
    return group;
}

QGroupBox* ModeEditorForm::BuildExtraParameters() {
    QGroupBox* extra = NewGroup("gbExtraParameters", QStringLiteral("Дополнительные параметры"));
    // Kept as a member because AddToExtraParameters() later inserts the owner's widgets at its
    // top, above both columns.
    extraLayout_ = new QVBoxLayout(extra);
    // Two columns, the per-winch thresholds under the thresholds and the modules under the
    // functions: the whole editor fits beside the service tool's block buttons on a laptop.
    auto* groups = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildThresholds());
    left->addWidget(BuildWinchThresholds());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildProgramFunctions());
    right->addWidget(BuildModules());
    right->addStretch();
    groups->addLayout(left);
    groups->addLayout(right);
    extraLayout_->addLayout(groups);
    extraLayout_->addStretch();
    return extra;
}

QGroupBox* ModeEditorForm::BuildThresholds() {
    thresholds_ = NewGroup("gbThresholds", QStringLiteral(" Пороги, % "));
    auto* grid = new QGridLayout(thresholds_);
    grid->setVerticalSpacing(1);
    int row = 0;
    for (const Captioned& field : kThresholdFields) {
        // The caption serves as the accessible name too, since the spin box itself shows only a
        // number.
        QSpinBox* spin = SpinControl(field.name, Q(field.caption));
        grid->addWidget(CaptionFor(spin, Q(field.caption)), row, 0);
        grid->addWidget(spin, row, 1);
        ++row;
    }
    // After the loop row is one past the last field: with 13 fields in rows 0 to 12, row 13 is
    // empty. It takes the spare height, so the fields stay close together.
    grid->setRowStretch(row, 1);
    return thresholds_;
}

QGroupBox* ModeEditorForm::BuildProgramFunctions() {
    functions_ = NewGroup("gbProgramFunctions", QStringLiteral(" Функции управления программой"));
    auto* layout = new QVBoxLayout(functions_);
    layout->setSpacing(1);
    for (const Captioned& box : kFunctionBoxes) {
        // Only chbFunSwitch has a null caption. Its box fills the same table slot in both programs
        // but is offered as a different function in each, so code that reads its value has to take
        // the program into account.
        const QString caption = box.caption ? Q(box.caption)
                                : context_.program == EditorProgram::Workstation
                                    ? QStringLiteral("Переключение режима в цикле")
                                    : QStringLiteral("Козловой кран с консолями");
        layout->addWidget(CheckControl(box.name, caption));
    }
    layout->addStretch();
    return functions_;
}

// The winches side by side, one row per threshold: three rows instead of five keep the editor
// within a laptop's height.
QGroupBox* ModeEditorForm::BuildWinchThresholds() {
    winchThresholds_ = NewGroup("gbWinchThresholds", QStringLiteral(" Пороги по лебёдкам, % "));
    auto* grid = new QGridLayout(winchThresholds_);
    grid->setVerticalSpacing(2);
    // The captions are QString objects made at run time, so these rows are a local array and not a
    // constexpr Captioned table. The first item is the stem to which the winch number is added.
    const std::pair<std::string_view, QString> rows[] = {
        {"LowSpeed", QStringLiteral("Снижение скорости")},
        {"StopUnload", QStringLiteral("Запрет по слабине")},
    };
    // Row 0 carries the winch headings. They start at column 1, as column 0 is kept for the
    // threshold captions.
    for (int w = 0; w < 4; ++w)
        grid->addWidget(new QLabel(QStringLiteral("Л") + QString::number(w + 1)), 0, w + 1,
                        Qt::AlignCenter);
    for (int r = 0; r < 2; ++r) {
        const auto& [stem, caption] = rows[r];
        for (int w = 0; w < 4; ++w) {
            const QString winch = QStringLiteral("Л") + QString::number(w + 1);
            // For r = 1 and w = 2 this builds StopUnload3 in row 2, column 3. The winch is added
            // to the accessible name because the visible caption is shared by the whole row.
            QSpinBox* spin =
                SpinControl(Numbered(stem, w + 1), caption + QStringLiteral(" ") + winch);
            // One caption serves the row and is tied to the first winch's spin box. It is given
            // that box's full accessible name, which includes the winch, and not the bare caption.
            if (w == 0)
                grid->addWidget(CaptionFor(spin, caption, spin->accessibleName()), r + 1, 0);
            grid->addWidget(spin, r + 1, w + 1);
        }
    }
    return winchThresholds_;
}

QGroupBox* ModeEditorForm::BuildModules() {
    modules_ = NewGroup("gbModules", QStringLiteral("Дополнительные модулии и блоки"));
    auto* layout = new QVBoxLayout(modules_);
    layout->setSpacing(2);
    // Each box is paired with the choice group built after it. The builder leaves the groups'
    // enabled state alone: the constructor sets it through PutStates(), and a click on one of
    // these boxes has it worked out again.
    QCheckBox* current = CheckControl("TokModul", QStringLiteral("Токовые модули (4-20)"));
    currentModules_ = new ChoiceGroup("GTok", QString(), kCurrentModuleChoices,
                                      QStringLiteral("Токовые модули по"));
    QCheckBox* indicators = CheckControl("DopIndic", QStringLiteral("Дополнительные индикаторы"));
    indicators_ = new ChoiceGroup("GInd", QString(), kIndicatorChoices,
                                  QStringLiteral("Дополнительные индикаторы по"));
    QCheckBox* block = CheckControl("BVS", QStringLiteral("Блок входных сигналов"));
    inputBlock_ = new ChoiceGroup("GBVS", QString(), kInputBlockChoices,
                                  QStringLiteral("Блок входных сигналов"));
    // The list type is spelled out because the elements are check boxes and choice groups, from
    // which a plain braced list could not deduce one type. Its order puts each group directly
    // under its box.
    for (QWidget* widget : std::initializer_list<QWidget*>{current, currentModules_, indicators,
                                                           indicators_, block, inputBlock_})
        layout->addWidget(widget);
    return modules_;
}

} // namespace kovl
