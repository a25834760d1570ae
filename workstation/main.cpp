// KOVL, the recorder workstation.
#include <QApplication>
#include <QTimer>

#include <filesystem>

#include "workstation/TfMain.h"
#include "workstation/command_line.h"
#include "workstation/file_association.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVL"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const kovl::CommandLine commandLine = kovl::ParseCommandLine(arguments);
    const std::filesystem::path executable(QApplication::applicationFilePath().toStdU16String());

    // The window writes the adjuster keys when it closes and quits at once if it cannot.
    kovl::TfMain window(commandLine, executable);
    // A desktop without a writable data folder still runs the program; it just cannot open
    // .bbu files by a double click.
    (void)kovl::RegisterDataFileType(executable);
    window.show();
    // Used by scripts/screenshot.sh: the window saves a picture of itself once shown, then quits.
    const QString screenshot = qEnvironmentVariable("KOVL_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            window.grab().save(screenshot, "PNG");
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
