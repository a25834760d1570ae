#include "cli/device/event_loop.h"

#include <QtCore/QCoreApplication>

#include <csignal>

namespace kovl::cli {

void EnsureEventLoop() {
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    std::signal(SIGPIPE, SIG_IGN);
    static int argc = 1;
    static char name[] = "kovl-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

} // namespace kovl::cli
