// The workstation as a user starts it on a recording: the main window built, shown offscreen
// and the file of the command line loaded, then the page "Статистическая информация" shown for
// the first time. Prints the whole process's peak resident size (getrusage) after the load and
// at the end, and how long the first display of the statistics page took, as JSON.
//
//   kovl_bench_startup FILE.bbu [--no-statistics]
//
// KOVL_BENCH_PICTURE=FILE.png saves the window as it stands at the end, to look at.
//
// Peak RSS is a property of the whole process, so one run measures one start; compare programs
// in the same run of the machine (see bench/README.md).

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "workstation/command_line.h"
#include "workstation/main_window.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Layouts, paints and deferred deletes that the event loop would run next.
void Settle() {
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: kovl_bench_startup FILE.bbu [--no-statistics]\n");
        return 2;
    }
    const bool showStatistics = !arguments.contains(QStringLiteral("--no-statistics"));

    // The settings file goes next to a program in a scratch folder, not next to the build.
    QTemporaryDir folder;
    kovl::CommandLine commandLine;
    commandLine.file = std::filesystem::path(arguments[1].toStdU16String());
    kovl::MainWindow window(commandLine,
                            std::filesystem::path(folder.path().toStdU16String()) / "KOVL");
    window.show();
    if (!window.StartUpFinished()) {
        // A loop of its own: quitting the application would close the window.
        QEventLoop loop;
        QObject::connect(&window, &kovl::MainWindow::startUpFinished, &loop, &QEventLoop::quit);
        // A window that never gets exposed runs its start-up after 3 s anyway.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!window.StartUpFinished() || !window.dataValid()) {
        std::fprintf(stderr, "the recording did not load\n");
        return 1;
    }
    Settle();
    const double afterLoad = PeakResidentMegabytes();

    double firstDisplayMs = -1;
    if (showStatistics) {
        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QWidget* statistics = window.findChild<QWidget*>(QStringLiteral("StatisticsPage"));
        if (!pages || !statistics) {
            std::fprintf(stderr, "no statistics page\n");
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        pages->setCurrentWidget(statistics);
        // Laid out, the chart followed up and the window painted once.
        Settle();
        window.repaint();
        firstDisplayMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (qEnvironmentVariableIsSet("KOVL_BENCH_PICTURE"))
            window.grab().save(qEnvironmentVariable("KOVL_BENCH_PICTURE"));
    }
    std::printf("{\"peak_rss_after_load_mb\": %.1f, \"statistics_first_display_ms\": %.1f, "
                "\"peak_rss_mb\": %.1f}\n",
                afterLoad, firstDisplayMs, PeakResidentMegabytes());
    return 0;
}
