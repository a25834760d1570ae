/*
 * Places the forms that OptionsEditing creates on tabs: the global settings always, the I/O ports
 * in factory mode only. Reading, applying and writing stay in OptionsEditing.
 */
#include "wifitool/options_sheet.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/widgets/global_settings_form.h"
#include "config/widgets/io_ports_form.h"
#include "config/widgets/tab_order.h"
#include "qtui/scrolled_form.h"
#include "wifitool/options_editing.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

OptionsSheet::OptionsSheet(OptionsEditing& options, bool factoryMode, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("optionsSheet"));
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("optionsTabs"));
    tabs_->tabBar()->setAccessibleName(QStringLiteral("Глобальные настройки"));
    tabs_->addTab(ScrolledForm(options.globalForm()), QStringLiteral("Глобальные настройки"));
    // The I/O configuration and the mechanism control belong to the factory.
    if (factoryMode) {
        tabs_->addTab(ScrolledForm(options.ioForm()),
                      QStringLiteral("Конфигурация портов Ввода-Вывода"));
    } else {
        // OptionsEditing created the form without a parent and still fills it on each read, so it
        // must exist even without a tab. The sheet owns it, and the explicit hide keeps it out of
        // sight when the sheet is shown.
        options.ioForm()->setParent(this);
        options.ioForm()->hide();
    }
    options.SetMechanismsVisible(factoryMode);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_, 1);
    ChainTabOrder(this);
}

} // namespace kovl
