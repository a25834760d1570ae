// The pages of the main window. Pages that later work fills are present and empty.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/widgets/port_settings_form.h"
#include "qtui/text_conversion.h"
#include "workstation/main_window.h"
#include "workstation/pages/global_settings_page.h"
#include "workstation/pages/image_grid_page.h"
#include "workstation/pages/io_ports_page.h"
#include "workstation/pages/main_page.h"
#include "workstation/pages/modes_page.h"
#include "workstation/pages/operation_shortcuts.h"
#include "workstation/pages/operational_page.h"
#include "workstation/pages/operations_page.h"
#include "workstation/pages/period_page.h"
#include "workstation/pages/port_settings_page.h"
#include "workstation/pages/resource_page.h"
#include "workstation/pages/service_access_panel.h"
#include "workstation/pages/simulator_page.h"
#include "workstation/pages/statistics_page.h"
#include "workstation/session_model.h"
#include "workstation/settings.h"

namespace kovl {
namespace {

// The page has no parent yet; the tab widget it is added to becomes its owner.
QWidget* EmptyPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

// Puts a caption in column 0 and its field in column 1 of the given row. The grid must already be
// set on a widget, which then becomes the parent of both. The buddy ties the caption to the field
// for keyboard focus and accessibility tools.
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

// The order of the steps matters. The session and settings must exist first. mainPage_ comes
// before the service page, because CreateOperationsPage connects to it and sets its passport state
// at once, and the service page comes before the extra page, which searches servicePages_.
void MainWindow::CreatePages() {
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));

    mainPage_ = new MainPage(*session_);
    mainPage_->setObjectName(QStringLiteral("tsMain"));
    connect(mainPage_, &MainPage::installationDateEntered, this,
            &MainWindow::InstallationDateEntered);
    // With a resizable widget the page fills the area while there is room, and scroll bars appear
    // once the window is smaller than the page's minimum size.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tsMainScroll"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(mainPage_);
    // The tab holds the scroll area, not mainPage_, so the tab must be addressed by this index;
    // looking up mainPage_ among the tabs would not find it.
    mainPageIndex_ = pages_->addTab(scroll, QStringLiteral("Главная"));
    pages_->addTab(CreateStatisticsPage(), QStringLiteral("Статистическая информация"));
    pages_->addTab(CreateOperationalPage(), QStringLiteral("Оперативные данные"));
    pages_->addTab(CreateServicePage(), QStringLiteral("Сервис"));
    QWidget* modes = CreateModesPage();
    pages_->addTab(modes, QStringLiteral("Режимы"));
    // The function reads operations_ when a shortcut is used. The member was set while
    // CreateServicePage ran above.
    InstallOperationShortcuts(
        pages_, [this](ServiceOperation operation) { operations_->CheckOperation(operation); });
    extraPageIndex_ = pages_->addTab(CreateExtraPage(), QStringLiteral("Дополнительно..."));
    auto* simulator =
        new SimulatorPage(*session_, [this](const QString& label) { SendLabel(label); });
    // The address is taken from settings_ once, here, so the settings have to be read before the
    // pages are built.
    simulator->SetEndpoint(SimulatorEndpointFor(Q(settings_.simulatorAddress)));
    pages_->addTab(simulator, QStringLiteral("Имитатор прибора"));
    // The device works on the mode chosen on "Режимы".
    if (auto* modesPage = qobject_cast<ModesPage*>(modes)) {
        // The signal reports later changes, so the mode already chosen is passed on separately in
        // the next line.
        connect(modesPage, &ModesPage::modeTabChanged, simulator, &SimulatorPage::SetCurrentMode);
        simulator->SetCurrentMode(modesPage->currentMode());
    }
    // The tab is hidden, not left out, because ShowResults writes to info_ on this page in either
    // case. Hiding also keeps the numbering: the extra page is tab 5 and the simulator stays tab
    // 6, so its label is "Page6" whether or not tab 5 is visible.
    pages_->setTabVisible(extraPageIndex_, commandLine_.service || commandLine_.ext);

    // Connected after all tabs are in place: adding the first tab moves the current index from -1
    // to 0 and would otherwise send a label during construction.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int index) { SendLabel(QStringLiteral("Page%1").arg(index)); });
    // Both inner tab sets share one prefix, so index 2 gives "TPage2" from either, distinct from
    // "Page2" of the outer pages.
    for (QTabWidget* inner : {servicePages_, extraPages_})
        connect(inner, &QTabWidget::currentChanged, this,
                [this](int index) { SendLabel(QStringLiteral("TPage%1").arg(index)); });
    // The window takes ownership of pages_ and, through it, of the pages added above.
    setCentralWidget(pages_);
}

// Needs mainPage_ to exist, and sets servicePages_ for CreateExtraPage and CreatePages to use
// afterwards.
QWidget* MainWindow::CreateServicePage() {
    servicePages_ = new QTabWidget;
    servicePages_->setObjectName(QStringLiteral("PageControl2"));
    servicePages_->addTab(CreateOperationsPage(), QStringLiteral("Выбор операции"));

    auto* adjuster = EmptyPage("tsAdjuster");
    auto* layout = new QVBoxLayout(adjuster);
    auto* group = new QGroupBox(QStringLiteral("Идентификация наладчика"));
    auto* grid = new QGridLayout(group);
    // WireServiceOperations hands out functions that read this field at the moment of use, so a
    // changed name counts without further notice.
    adjusterFio_ = AdjusterField(grid, 0, "eFIO_Naladchika", QStringLiteral("Ф.И.О."));
    adjusterPlace_ = AdjusterField(grid, 1, "eMestoRaboty", QStringLiteral("Место работы"));
    adjusterNumber_ = AdjusterField(grid, 2, "eNomer_Ydostovereniya",
                                    QStringLiteral("№ удостоверения, дата и место выдачи"));
    adjusterValidity_ =
        AdjusterField(grid, 3, "eSrokDeistviya", QStringLiteral("Срок действия удостоверения"));
    // The stretch takes the spare height and keeps the group at the top of the page.
    layout->addWidget(group);
    layout->addStretch();
    servicePages_->addTab(adjuster, QStringLiteral("Наладчик"));
    auto* ports =
        new PortSettingsPage(*session_, [this](const QString& label) { SendLabel(label); });
    ports->setObjectName(QStringLiteral("tsExtraSettings"));
    const int portsIndex = servicePages_->addTab(ports, QStringLiteral("Дополнительные настройки"));
    // The tab opens only with "Изменить параметры программы" selected.
    servicePages_->setTabEnabled(portsIndex, session_->programParametersSelected());
    // The line above sets the starting state and this connection follows later changes. The index
    // is captured by value (2 here, after "Выбор операции" and "Наладчик"), so a tab inserted
    // before it later would make the function switch the wrong one.
    connect(
        session_, &SessionModel::programParametersSelectedChanged, servicePages_,
        [this, portsIndex](bool selected) { servicePages_->setTabEnabled(portsIndex, selected); });
    return servicePages_;
}

QWidget* MainWindow::CreateModesPage() {
    // The panel gets a function instead of a copy, so it sees the value settings_ holds when it
    // asks.
    auto* access = new ServiceAccessPanel([this] { return Q(settings_.serviceCode); });
    auto* page = new ModesPage(*session_, access, commandLine_.service,
                               [this](const QString& label) { SendLabel(label); });
    page->setObjectName(QStringLiteral("tsModes"));
    return page;
}

// Must run after CreateServicePage: the port settings page is searched for among the children of
// servicePages_.
QWidget* MainWindow::CreateExtraPage() {
    extraPages_ = new QTabWidget;
    extraPages_->setObjectName(QStringLiteral("PageControl3"));
    // The global settings store the preliminary stop and the filters as "Дополнительные
    // настройки" shows them.
    auto* ports = servicePages_->findChild<PortSettingsPage*>();
    // The page pointer is found once, now, and used at each later call, so the controls are read
    // as they stand then. If no page was found, the form is left as it came.
    auto* global = new GlobalSettingsPage(*session_, [ports](SettingsForm& form) {
        if (ports)
            ports->form()->CopyControls(form);
    });
    global->setObjectName(QStringLiteral("tsGlobalSettings"));
    extraPages_->addTab(global, QStringLiteral("Глобальные настройки"));
    auto* io = new IoPortsPage(*session_);
    io->setObjectName(QStringLiteral("tsPorts"));
    extraPages_->addTab(io, QStringLiteral("Конфигурация портов Ввода-Вывода"));
    extraPages_->addTab(new ImageGridPage(*session_), QStringLiteral("Образ данных"));
    extraPages_->addTab(CreateInfoPage(), QStringLiteral("Информация об ограничителе"));
    return extraPages_;
}

// The resource tab goes into the inner tabs of the statistics page, found by object name.
// ResourcePage is created inside the branch, so a search without a match leaves no widget without
// an owner.
QWidget* MainWindow::CreateStatisticsPage() {
    auto* statistics = new StatisticsPage(*session_);
    statistics->SetPictureFolder(FromPath(ProgramFolder(executable_)));
    if (auto* tabs = statistics->findChild<QTabWidget*>(QStringLiteral("StatisticsTabs")))
        tabs->addTab(new ResourcePage(*session_), QStringLiteral("Остаточный ресурс"));
    return statistics;
}

QWidget* MainWindow::CreateOperationalPage() {
    operational_ = new OperationalPage(*session_);
    // The period page asks for the adjuster's details through a function, so it gets what the
    // fields contain at that moment.
    auto* period = new PeriodPage(
        *session_, [this] { return Specialist(); }, FromPath(ProgramFolder(executable_)));
    operational_->SubPages()->addTab(period, QStringLiteral("Данные за период"));
    // The period page does not open the viewer itself; its request is passed to the operational
    // page that contains it.
    connect(period, &PeriodPage::openViewerRequested, operational_,
            [this](const QString& caption, bool hasOperation) {
                operational_->OpenViewerFor(Utf8(caption), hasOperation);
            });
    return operational_;
}

// Creates info_ empty; ShowResults fills it from the session's results, replacing the previous
// text.
QWidget* MainWindow::CreateInfoPage() {
    auto* page = EmptyPage("tsInfo");
    auto* layout = new QVBoxLayout(page);
    info_ = new QPlainTextEdit;
    info_->setObjectName(QStringLiteral("mInfo"));
    info_->setReadOnly(true);
    info_->setAccessibleName(QStringLiteral("Информация об ограничителе"));
    layout->addWidget(info_);
    return page;
}

} // namespace kovl
