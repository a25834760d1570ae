// The whole-image read of KOVL_WIFI's main window ("Прочитать регистратор параметров") from
// `kovl-cli simulate` on loopback, as the user runs it: a QApplication with its usual event
// dispatcher, the window's progress bar, the session driving the read from its timer. Against
// the protocol's own floor measured in the same run: a bare blocking client that sends the same
// requests and keeps the same pauses (readiness, 50 ms, then 746 times a request, the 529-byte
// reply and 2 ms). The counter "ratio" is window time / floor time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "bench/support/floor_read.h"
#include "bench/support/floor_timing.h"
#include "bench/support/simulator_process.h"
#include "model/ini_file.h"
#include "model/recorder_image.h"
#include "qtui/access_code.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "wifitool/main_window.h"

namespace {

using kovl::bench::SkipWith;

kovl::bench::SimulatorProcess g_server;
const QString kCode = QStringLiteral("bench");

void BM_WindowReadAgainstItsFloor(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path executable =
        std::filesystem::path(folder.path().toStdString()) / "KOVL_WIFI";
    kovl::IniFile ini;
    ini.WriteString("Main", "ServiceCode", kovl::NewServiceCodeHash(kCode).toStdString());
    (void)ini.Save(executable.parent_path() / "KOVL_WIFI.INI");
    // Answers the name and the code; what the window says goes to the error output.
    kovl::test::ScriptedPrompt prompt;
    prompt.onMessage = [](QWidget*, const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    kovl::WifiMainWindow window(executable);
    window.show();
    window.UseAddress(QStringLiteral("127.0.0.1"), g_server.port);
    prompt.texts = {QStringLiteral("Бенчмарк"), kCode};
    window.findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
    const int fd = kovl::bench::ConnectLoopback(g_server.port);
    if (fd < 0 || !window.session().authorised()) {
        state.SkipWithError("no simulator");
        return;
    }
    auto floorImage = std::make_unique<kovl::RecorderImage>();
    QEventLoop loop;
    bool succeeded = false;
    QObject::connect(&window, &kovl::WifiMainWindow::runFinished, &loop, [&](bool ok) {
        succeeded = ok;
        loop.quit();
    });
    // A new file name each minute only: the same one is replaced, which is what a user sees.
    kovl::bench::TimeAgainstFloor(
        state, "read",
        [&] {
            return kovl::bench::BareRead(fd, *floorImage) || SkipWith(state, "bare read failed");
        },
        [&] {
            succeeded = false;
            window.ReadRecorder();
            loop.exec();
            return succeeded || SkipWith(state, "the window's read failed");
        });
    ::close(fd);
}
BENCHMARK(BM_WindowReadAgainstItsFloor)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folder is not opened in a file browser after each read.
    if (!qEnvironmentVariableIsSet("KOVL_OPEN_COMMAND"))
        qputenv("KOVL_OPEN_COMMAND", "true");
    QApplication application(argc, argv);
    return kovl::bench::RunBenchmarksAgainstSimulator(argc, argv, g_server);
}
