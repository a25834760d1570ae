// KOVL_WIFI, the Wi-Fi service tool.
#include <QApplication>

#include "qtui/qt_translations.h"
#include "qtui/text_conversion.h"
#include "wifitool/main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVL_WIFI"));
    kovl::InstallQtTranslations(application);
    kovl::WifiMainWindow window(kovl::ToPath(QApplication::applicationFilePath()));
    window.show();
    return QApplication::exec();
}
