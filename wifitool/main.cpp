// KOVL_WIFI, the Wi-Fi service tool. "--host" and "--port" put a device address into the
// options, as if typed there (the simulator on this computer, for instance).
#include <QApplication>
#include <QCommandLineParser>

#include "qtui/text_conversion.h"
#include "qtui/translations.h"
#include "wifitool/main_window.h"

// Builds the single main window from the program's own path, lets a device address from the
// command line override the one in its options, and runs the event loop until the program ends.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVL_WIFI"));
    kovl::InstallQtTranslations(application);

    QCommandLineParser parser;
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Адрес прибора"),
                                  QStringLiteral("адрес"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Порт прибора"),
                                  QStringLiteral("порт"));
    parser.addOption(host);
    parser.addOption(port);
    parser.process(application);

    kovl::WifiMainWindow window(kovl::ToPath(QApplication::applicationFilePath()));
    // A port without a host changes nothing, because only a given host leads into this branch.
    if (parser.isSet(host)) {
        bool numeric = false;
        const int chosenPort = parser.value(port).toInt(&numeric);
        // A missing, non-numeric or out-of-range port falls back to the one in the loaded
        // settings, so a bad port does not stop the host from being used.
        const bool portGiven = parser.isSet(port) && numeric &&
                               chosenPort >= kovl::kMinDevicePort &&
                               chosenPort <= kovl::kMaxDevicePort;
        window.UseAddress(parser.value(host), portGiven ? chosenPort : window.settings().port);
    }
    window.show();
    return QApplication::exec();
}
