// The pages of the main window. Pages that later work fills are present and empty.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "qtui/text_conversion.h"
#include "workstation/TfMain.h"
#include "workstation/pages/image_grid_page.h"
#include "workstation/pages/main_page.h"
#include "workstation/pages/operational_page.h"
#include "workstation/pages/period_page.h"
#include "workstation/pages/service_access_panel.h"
#include "workstation/pages/statistics_page.h"
#include "workstation/settings.h"

namespace kovl {
namespace {

// The page has no parent yet; the caller hands it to a tab widget, which then owns it.
QWidget* EmptyPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QGroupBox* EmptyGroup(const char* name, const QString& caption) {
    auto* group = new QGroupBox(caption);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The label and the edit get their parent through the grid, which must therefore already belong to
// a widget, as it does in CreateServicePage. The label is tied to the edit as its buddy.
QLineEdit* AdjusterField(QGridLayout* grid, int row, const char* name, const QString& label) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

void TfMain::CreatePages() {
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));

    // The page keeps working with the session, so session_ must exist before CreatePages is
    // called.
    mainPage_ = new MainPage(*session_);
    mainPage_->setObjectName(QStringLiteral("tsMain"));
    connect(mainPage_, &MainPage::installationDateEntered, this, &TfMain::InstallationDateEntered);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tsMainScroll"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(mainPage_);
    // The index is remembered for BringMainToFront. It is that of the scroll area, since the tab
    // holds this and not the page itself.
    mainPageIndex_ = pages_->addTab(scroll, QStringLiteral("Главная"));
    pages_->addTab(CreateStatisticsPage(), QStringLiteral("Статистическая информация"));
    pages_->addTab(CreateOperationalPage(), QStringLiteral("Оперативные данные"));
    pages_->addTab(CreateServicePage(), QStringLiteral("Сервис"));
    pages_->addTab(CreateModesPage(), QStringLiteral("Режимы"));
    extraPageIndex_ = pages_->addTab(CreateExtraPage(), QStringLiteral("Дополнительно..."));
    pages_->addTab(EmptyPage("tsSimulator"), QStringLiteral("Имитатор прибора"));
    // The page is hidden, not left out: LoadFile refills imageGrid_ and ShowResults writes to
    // info_ without a check, and both live on it. A hidden tab also keeps its index, so the tab
    // after it is number 6 with or without the switches.
    pages_->setTabVisible(extraPageIndex_, commandLine_.service || commandLine_.ext);

    // Connected after the tabs are added, because adding the first one changes the current index
    // and would already send a label. Numbers start at 0, so choosing the statistics page sends
    // "Page1".
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int index) { SendLabel(QStringLiteral("Page%1").arg(index)); });
    // Both widgets are created by the page functions called above, so this loop must follow them.
    // They share one prefix: the second tab of either sends "TPage1".
    for (QTabWidget* inner : {servicePages_, extraPages_})
        connect(inner, &QTabWidget::currentChanged, this,
                [this](int index) { SendLabel(QStringLiteral("TPage%1").arg(index)); });
    setCentralWidget(pages_);
}

QWidget* TfMain::CreateServicePage() {
    servicePages_ = new QTabWidget;
    servicePages_->setObjectName(QStringLiteral("PageControl2"));
    servicePages_->addTab(EmptyPage("tsOperations"), QStringLiteral("Выбор операции"));

    auto* adjuster = EmptyPage("tsAdjuster");
    auto* layout = new QVBoxLayout(adjuster);
    auto* group = new QGroupBox(QStringLiteral("Идентификация наладчика"));
    auto* grid = new QGridLayout(group);
    // The four edits are kept in members because LoadAdjusterFields fills them, Specialist reads
    // them and closeEvent stores them.
    adjusterFio_ = AdjusterField(grid, 0, "eFIO_Naladchika", QStringLiteral("Ф.И.О."));
    adjusterPlace_ = AdjusterField(grid, 1, "eMestoRaboty", QStringLiteral("Место работы"));
    adjusterNumber_ = AdjusterField(grid, 2, "eNomer_Ydostovereniya",
                                    QStringLiteral("№ удостоверения, дата и место выдачи"));
    adjusterValidity_ =
        AdjusterField(grid, 3, "eSrokDeistviya", QStringLiteral("Срок действия удостоверения"));
    layout->addWidget(group);
    layout->addStretch();
    servicePages_->addTab(adjuster, QStringLiteral("Наладчик"));
    servicePages_->addTab(EmptyPage("tsExtraSettings"), QStringLiteral("Дополнительные настройки"));
    return servicePages_;
}

QWidget* TfMain::CreateModesPage() {
    auto* page = EmptyPage("tsModes");
    auto* layout = new QVBoxLayout(page);
    auto* extra = EmptyGroup("gbExtraParameters", QStringLiteral("Дополнительные параметры"));
    auto* inner = new QVBoxLayout(extra);
    // The panel is given a function instead of the text, so settings_ is read when the panel calls
    // it.
    auto* access = new ServiceAccessPanel([this] { return Q(settings_.serviceCode); });
    access->setObjectName(QStringLiteral("ServiceAccessPanel"));
    QGroupBox* revealed[] = {
        EmptyGroup("gbThresholds", QStringLiteral(" Пороги, % ")),
        EmptyGroup("gbProgramFunctions", QStringLiteral(" Функции управления программой")),
        EmptyGroup("gbWinchThresholds", QStringLiteral(" Пороги по лебёдкам, % ")),
        EmptyGroup("gbModules", QStringLiteral("Дополнительные модулии и блоки")),
    };
    inner->addWidget(access);
    for (QGroupBox* group : revealed) {
        // Added to the layout before its visibility is set: a group without a parent would open as
        // a window of its own when made visible.
        inner->addWidget(group);
        group->setVisible(commandLine_.service);
    }
    // The panel and the groups start in opposite states: with the service switch the groups are
    // visible and the panel is hidden, without it the groups wait for accessGranted.
    access->setVisible(!commandLine_.service);
    // The lambda holds its own copy of the pointers, because the local array is gone once this
    // function returns; capturing it by reference would leave the handler with a dangling one.
    connect(access, &ServiceAccessPanel::accessGranted, this, [revealed = std::to_array(revealed)] {
        for (QGroupBox* group : revealed)
            group->show();
    });
    layout->addWidget(extra);
    layout->addStretch();
    return page;
}

QWidget* TfMain::CreateExtraPage() {
    extraPages_ = new QTabWidget;
    extraPages_->setObjectName(QStringLiteral("PageControl3"));
    extraPages_->addTab(EmptyPage("tsGlobalSettings"), QStringLiteral("Глобальные настройки"));
    extraPages_->addTab(EmptyPage("tsPorts"), QStringLiteral("Конфигурация портов Ввода-Вывода"));
    // Kept in a member because LoadFile refills the grid after a successful load.
    imageGrid_ = new ImageGridPage(*session_);
    extraPages_->addTab(imageGrid_, QStringLiteral("Образ данных"));
    extraPages_->addTab(CreateInfoPage(), QStringLiteral("Информация об ограничителе"));
    return extraPages_;
}

QWidget* TfMain::CreateStatisticsPage() {
    statistics_ = new StatisticsPage(*session_);
    statistics_->SetPictureFolder(FromPath(ProgramFolder(executable_)));
    return statistics_;
}

QWidget* TfMain::CreateOperationalPage() {
    operational_ = new OperationalPage(*session_);
    // The specialist is passed as a function, so the page gets what the adjuster's fields hold at
    // the time it asks, including edits made after this point.
    period_ = new PeriodPage(
        *session_, [this] { return Specialist(); }, FromPath(ProgramFolder(executable_)));
    // The period page becomes a tab inside the operational page, so the main tab widget neither
    // counts it nor sends a label for it.
    operational_->SubPages()->addTab(period_, QStringLiteral("Данные за период"));
    // With operational_ as the context object the connection ends when that page is destroyed, so
    // the lambda cannot call into a deleted page.
    connect(period_, &PeriodPage::openViewerRequested, operational_,
            [this](const QString& caption, bool hasOperation) {
                operational_->OpenViewerFor(Utf8(caption), hasOperation);
            });
    return operational_;
}

QWidget* TfMain::CreateInfoPage() {
    auto* page = EmptyPage("tsInfo");
    auto* layout = new QVBoxLayout(page);
    // Filled by ShowResults, which replaces the whole text with that of the current results.
    info_ = new QPlainTextEdit;
    info_->setObjectName(QStringLiteral("mInfo"));
    info_->setReadOnly(true);
    info_->setAccessibleName(QStringLiteral("Информация об ограничителе"));
    layout->addWidget(info_);
    return page;
}

} // namespace kovl
