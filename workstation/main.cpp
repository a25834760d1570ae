// KOVL, the recorder workstation.
#include <QApplication>

#include <filesystem>

#include "qtui/program_folders.h"
#include "qtui/text_conversion.h"
#include "qtui/translations.h"
#include "workstation/command_line.h"
#include "workstation/editor_screenshots.h"
#include "workstation/file_association.h"
#include "workstation/main_window.h"
#include "workstation/screenshots.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVL"));
    // Without the translation Qt's dialogs stay English; the program works all the same.
    (void)kovl::InstallQtTranslations(application);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const kovl::CommandLine commandLine = kovl::ParseCommandLine(arguments);
    const std::filesystem::path executable = kovl::ToPath(QApplication::applicationFilePath());

    // The window writes the adjuster keys when it closes and quits at once if it cannot.
    kovl::MainWindow window(commandLine, executable);
    // A desktop without a writable data folder still runs the program; it just cannot open
    // .bbu files by a double click. The package registers the type for every user itself.
    if (!kovl::InstalledByPackage(executable))
        (void)kovl::RegisterDataFileType(executable);
    if (window.FitsScreen())
        window.show();
    else
        window.showMaximized();
    // Only when scripts/screenshot.sh or a review asks for pictures.
    if (!kovl::ScheduleEditorScreenshots(window))
        kovl::ScheduleScreenshots(window);
    return QApplication::exec();
}
