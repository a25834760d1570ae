#include "workstation/pages/main_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/decode_pipeline.h"
#include "model/identification_page.h"
#include "qtui/text_conversion.h"
#include "workstation/pages/group_colouring.h"
#include "workstation/session_model.h"

namespace kovl {
namespace {

QTreeWidget* MakeList(const char* name, const QStringList& columns, const QString& accessible) {
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAccessibleName(accessible);
    list->header()->setStretchLastSection(true);
    return list;
}

// A fixed-height table sized to its rows, so the page does not need inner scrolling.
void FitRows(QTreeWidget* list, int rows) {
    const int rowHeight = list->fontMetrics().height() + 6;
    list->setMinimumHeight(list->header()->sizeHint().height() + rows * rowHeight + 4);
}

} // namespace

MainPage::MainPage(SessionModel& session, QWidget* parent)
    : QWidget(parent), results_(&session.results()) {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    passport_ = BuildPassport();
    recorder_ = BuildRecorder();
    left->addWidget(passport_);
    left->addWidget(recorder_);
    left->addWidget(BuildLastOperations());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildPeriod());
    right->addWidget(BuildTables());
    right->addWidget(BuildCraneResults());
    right->addWidget(BuildWinchResults(), 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    ShowResults();
    connect(&session, &SessionModel::resultsChanged, this, &MainPage::ShowResults);
}

QLineEdit* MainPage::AddField(QGridLayout* grid, int row, int column, const char* name,
                              const QString& label, std::string Results::*member, int maxLength,
                              bool editable) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(!editable);
    edit->setMinimumWidth(160); // passport texts are up to 59 characters
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    if (member) {
        bound_.push_back({edit, member});
        if (editable)
            connect(edit, &QLineEdit::textEdited, this,
                    [this, member](const QString& text) { results_->*member = Utf8(text); });
    }
    return edit;
}

QGroupBox* MainPage::BuildPassport() {
    auto* group = new QGroupBox(QStringLiteral(" Паспорт крана "));
    auto* grid = new QGridLayout(group);
    AddField(grid, 0, 0, "eMarka", QStringLiteral("Тип крана"), &Results::eMarka, 32, true);
    AddField(grid, 1, 0, "eNumber", QStringLiteral("Зав. номер"), &Results::eNumber, 16, true);
    AddField(grid, 2, 0, "eYear", QStringLiteral("Год выпуска"), &Results::eYear, 0, true);
    AddField(grid, 3, 0, "eProd", QStringLiteral("Изготовитель"), &Results::eProd, 59, true);
    AddField(grid, 4, 0, "eOwner", QStringLiteral("Владелец"), &Results::eOwner, 59, true);
    AddField(grid, 5, 0, "eGroup", QStringLiteral("Группа классификации (режима) крана"),
             &Results::eGroup, 2, true);
    AddField(grid, 6, 0, "eGroupL", QStringLiteral("Группа классификации (режима) лебёдок"),
             &Results::eGroupL, static_cast<int>(kGroupLWidth), true);
    AddField(grid, 7, 0, "eGroupM", QStringLiteral("Группа классификации (режима) механизмов"),
             &Results::eGroupM, static_cast<int>(kGroupMWidth), true);
    AddField(grid, 8, 0, "eEnter", QStringLiteral("Дата ввода крана в эксплуатацию"),
             &Results::eEnter, 20, true);
    AddField(grid, 9, 0, "eSrok", QStringLiteral("Нормативный срок службы крана, лет"),
             &Results::eSrok, 0, true);
    return group;
}

QGroupBox* MainPage::BuildRecorder() {
    auto* group = new QGroupBox(QStringLiteral(" Регистратор параметров "));
    auto* grid = new QGridLayout(group);
    AddField(grid, 0, 0, "eRegType", QStringLiteral("Тип РП"), &Results::eRegType, 32, true);
    AddField(grid, 1, 0, "eRegNum", QStringLiteral("Зав. номер"), &Results::eRegNum, 16, true);
    AddField(grid, 2, 0, "eRegYear", QStringLiteral("Год выпуска"), &Results::eRegYear, 0, true);
    AddField(grid, 3, 0, "eRegProd", QStringLiteral("Изготовитель"), &Results::eRegProd, 59, true);
    AddField(grid, 4, 0, "eRegSetupName", QStringLiteral("Установщик"), &Results::eRegSetupName, 59,
             true);
    // Not bound: a typed date counts only once the window has accepted it.
    regSetup_ = AddField(grid, 5, 0, "eRegSetup", QStringLiteral("Дата установки на кран"), nullptr,
                         10, false);
    regSetup_->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    connect(regSetup_, &QLineEdit::editingFinished, this, [this] {
        if (!regSetup_->isReadOnly())
            emit installationDateEntered(regSetup_->text());
    });
    // Shown from the results, taken back only once the window has accepted a typed date.
    otkSetup_ = AddField(grid, 6, 0, "eOTK_Setup", QStringLiteral("Дата проверки в ОТК"),
                         &Results::eOTK_Setup, 10, false);
    otkSetup_->setReadOnly(false);
    otkSetup_->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    connect(otkSetup_, &QLineEdit::editingFinished, this,
            [this] { emit otkDateEntered(otkSetup_->text()); });
    auto* caption = new QLabel(QStringLiteral("Программа:"));
    version_ = new QLabel;
    version_->setObjectName(QStringLiteral("lVersion"));
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    caption->setBuddy(version_);
    grid->addWidget(caption, 7, 0);
    grid->addWidget(version_, 7, 1);
    return group;
}

QGroupBox* MainPage::BuildLastOperations() {
    auto* group = new QGroupBox(QStringLiteral(" Информация о последних произведенных операциях "));
    auto* grid = new QGridLayout(group);
    AddField(grid, 0, 0, "eChangePassport",
             QStringLiteral("Изменение идентификационной информации"), &Results::eChangePassport, 0,
             false);
    AddField(grid, 1, 0, "eChangeRTC", QStringLiteral("Установка часов регистратора параметров"),
             &Results::eChangeRTC, 0, false);
    AddField(grid, 2, 0, "eProgramChange", QStringLiteral("Изменение программы микроконтроллера"),
             &Results::eProgramChange, 0, false);
    AddField(grid, 3, 0, "eNormChange", QStringLiteral("Изменение значений нормировки датчиков"),
             &Results::eNormChange, 0, false);
    return group;
}

QGroupBox* MainPage::BuildPeriod() {
    auto* group = new QGroupBox(QStringLiteral(" Отчет за период времени"));
    auto* grid = new QGridLayout(group);
    AddField(grid, 0, 0, "eStartDateCheck", QStringLiteral("с"), &Results::eStartDateCheck, 0,
             false);
    AddField(grid, 0, 2, "eDateCheck", QStringLiteral("по"), &Results::eDateCheck, 0, false);
    return group;
}

QWidget* MainPage::BuildTables() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    gruz_ = MakeList("lvGruz",
                     {QStringLiteral("Режим"), QStringLiteral("Лебёдок"),
                      QStringLiteral("Грузозахватный орган"), QStringLiteral("Грузоподъёмность")},
                     QStringLiteral("Режимы работы"));
    for (int mode = 1; mode <= 4; ++mode)
        new QTreeWidgetItem(gruz_, {QStringLiteral("№%1").arg(mode)});
    FitRows(gruz_, 4);
    calibr_ = MakeList("lvCalibr",
                       {QStringLiteral("Режим"), QStringLiteral("Датчик"), QStringLiteral("Qo"),
                        QStringLiteral("Qном"), QStringLiteral("Qном-Qо"), QStringLiteral("Qтек")},
                       QStringLiteral("Нормировка датчиков"));
    for (std::size_t row = 0; row < results_->lvCalibr.size(); ++row)
        new QTreeWidgetItem(calibr_);
    layout->addWidget(gruz_);
    layout->addWidget(calibr_, 1);
    return box;
}

QGroupBox* MainPage::BuildCraneResults() {
    auto* group = new QGroupBox(QStringLiteral(" Параметры работы крана "));
    auto* grid = new QGridLayout(group);
    struct Row {
        const char* name;
        const char* label;
        std::string Results::*member;
    };
    static const Row rows[] = {
        {"eKp", "Коэф. распределения нагрузки крана (Kp)", &Results::eKp},
        {"eQi", "Режим нагружения крана (Q)", &Results::eQi},
        {"eUi", "Класс использования (U)", &Results::eUi},
        {"eAi", "Группа классификации (режима) крана (A)", &Results::eAi},
        {"eKranHar", "Характеристическое число крана", &Results::eKranHar},
        {"eMass", "Суммарная нагрузка, тонн", &Results::eMass},
        {"eNcicl", "Суммарное число рабочих циклов", &Results::eNcicl},
        {"eStop", "Количество срабатываний ограничителя", &Results::eStop},
        {"eMoto", "Общее время работы крана", &Results::eMoto},
        {"eTime", "Суммарное время работы крана с грузом", &Results::eTime},
    };
    int index = 0;
    for (const Row& row : rows) {
        AddField(grid, index % 5, (index / 5) * 2, row.name, Q(row.label), row.member, 0, false);
        ++index;
    }
    return group;
}

QGroupBox* MainPage::BuildWinchResults() {
    auto* group = new QGroupBox(QStringLiteral(" Параметры работы лебедок и механизмов"));
    auto* layout = new QVBoxLayout(group);
    winchTabs_ = new QTabWidget;
    winchTabs_->setObjectName(QStringLiteral("PageControl4"));
    auto columns = [](const auto& captions) {
        QStringList list{QStringLiteral("Параметр")};
        for (const auto& caption : captions)
            list << Q(caption);
        return list;
    };
    common_ = MakeList("lvCommon", columns(kWinchColumnCaptions), QStringLiteral("Лебёдки"));
    com2_ = MakeList("lvCom2", columns(kMechanismColumnCaptions), QStringLiteral("Механизмы"));
    common3_ = MakeList("lvCommon3", columns(kWinchColumnCaptions), QStringLiteral("Лебёдки (M)"));
    winchTabs_->addTab(common_, QStringLiteral("Лебёдки"));
    winchTabs_->addTab(com2_, QStringLiteral("Механизмы"));
    winchTabs_->addTab(common3_, QStringLiteral("Лебёдки (M)"));
    for (QTreeWidget* list : {common_, com2_, common3_}) {
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        FitRows(list, 8);
    }
    layout->addWidget(winchTabs_);
    return group;
}

void MainPage::SetPassportEditable(bool editable) {
    EnableColoured(passport_, editable);
    EnableColoured(recorder_, editable);
}

void MainPage::FillCaptionedRows(QTreeWidget* list, const std::vector<CaptionedRow>& rows) {
    list->clear();
    for (const CaptionedRow& row : rows) {
        auto* item = new QTreeWidgetItem(list, {Q(row.caption)});
        for (int column = 0; column < 4; ++column)
            item->setText(column + 1, Q(row.values[static_cast<std::size_t>(column)]));
    }
}

void MainPage::ShowResults() {
    const Results& r = *results_;
    for (const Bound& field : bound_) {
        field.edit->setText(Q(r.*field.member));
        field.edit->setCursorPosition(0); // long texts show their beginning
    }
    regSetup_->setText(Q(r.eRegSetup));
    regSetup_->setReadOnly(!r.regSetupEditable);
    version_->setText(Q(r.lVersion));
    for (int mode = 0; mode < 4; ++mode) {
        QTreeWidgetItem* item = gruz_->topLevelItem(mode);
        for (int column = 0; column < 3; ++column)
            item->setText(
                column + 1,
                Q(r.lvGruz[static_cast<std::size_t>(mode)][static_cast<std::size_t>(column)]));
    }
    for (int row = 0; row < calibr_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = calibr_->topLevelItem(row);
        for (int column = 0; column < 6; ++column)
            item->setText(
                column,
                Q(r.lvCalibr[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
    }
    FillCaptionedRows(common_, r.lvCommon);
    FillCaptionedRows(com2_, r.lvCom2);
    FillCaptionedRows(common3_, r.lvCommon3);
}

} // namespace kovl
