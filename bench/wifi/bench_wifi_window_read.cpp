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

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/support/simulator_process.h"
#include "model/ini_file.h"
#include "model/recorder_image.h"
#include "protocol/image_transfer.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "qtui/access_code.h"
#include "qtui/prompt.h"
#include "wifitool/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

kovl::bench::SimulatorProcess g_server;
const QString kCode = QStringLiteral("bench");

// Answers the name and the code; says nothing else.
class BenchPrompt final : public kovl::Prompt {
  public:
    std::deque<QString> texts;
    int messages = 0;
    void ShowMessage(QWidget*, const QString& text) override {
        ++messages;
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool Confirm(QWidget*, const QString&) override { return true; }
    std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        if (texts.empty())
            return std::nullopt;
        QString text = texts.front();
        texts.pop_front();
        return text;
    }
    std::optional<QString> AskOpenFile(QWidget*, const QString&, const QString&,
                                       const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> AskSaveFile(QWidget*, const QString&, const QString&, const QString&,
                                       const QString&, const QString&) override {
        return std::nullopt;
    }
    bool AskPrinter(QWidget*, QPrinter&) override { return false; }
};

bool Exchange(int fd, const kovl::RequestHeader& header, std::uint8_t* reply, std::size_t size) {
    if (::send(fd, header.data(), header.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(header.size()))
        return false;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, reply + got, size - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void PreciseWait(kovl::Milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline) {
    }
}

bool BareRead(int fd, kovl::RecorderImage& image) {
    std::uint8_t ack[kovl::kAcknowledgementSize];
    if (!Exchange(fd, kovl::ReadinessRequest(), ack, sizeof ack))
        return false;
    PreciseWait(kovl::kPauseAfterReadiness);
    std::uint8_t reply[kovl::kPageReplySize];
    for (std::size_t page = 0; page < kovl::kPageCount; ++page) {
        if (!Exchange(fd, kovl::ReadWholeImagePageRequest(static_cast<std::uint16_t>(page)), reply,
                      sizeof reply))
            return false;
        std::copy_n(reply, kovl::kPageSize, image.page(page).begin());
        PreciseWait(kovl::kPauseBetweenPages);
    }
    return true;
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_WindowReadAgainstItsFloor(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path executable =
        std::filesystem::path(folder.path().toStdString()) / "KOVL_WIFI";
    kovl::IniFile ini;
    ini.WriteString("Main", "ServiceCode", kovl::NewServiceCodeHash(kCode).toStdString());
    (void)ini.Save(executable.parent_path() / "KOVL_WIFI.INI");
    BenchPrompt prompt;
    kovl::SetPrompt(&prompt);
    kovl::WifiMainWindow window(executable);
    window.show();
    window.UseAddress(QStringLiteral("127.0.0.1"), g_server.port);
    prompt.texts = {QStringLiteral("Бенчмарк"), kCode};
    window.findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
    const int fd = kovl::bench::ConnectLoopback(g_server.port);
    if (fd < 0 || !window.session().authorised()) {
        state.SkipWithError("no simulator");
        kovl::SetPrompt(nullptr);
        return;
    }
    auto floorImage = std::make_unique<kovl::RecorderImage>();
    double floorSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto floorStart = Clock::now();
        if (!BareRead(fd, *floorImage)) {
            state.SkipWithError("bare read failed");
            break;
        }
        const auto floorEnd = Clock::now();
        QEventLoop loop;
        bool succeeded = false;
        const auto connection =
            QObject::connect(&window, &kovl::WifiMainWindow::runFinished, &loop, [&](bool ok) {
                succeeded = ok;
                loop.quit();
            });
        const auto readStart = Clock::now();
        window.ReadRecorder();
        loop.exec();
        const auto readEnd = Clock::now();
        QObject::disconnect(connection);
        if (!succeeded) {
            state.SkipWithError("the window's read failed");
            break;
        }
        floorSeconds += Seconds(floorEnd - floorStart);
        readSeconds += Seconds(readEnd - readStart);
        state.SetIterationTime(Seconds(readEnd - readStart));
        // A new file name each minute only: the same one is replaced, which is what a user sees.
    }
    ::close(fd);
    kovl::SetPrompt(nullptr);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters["read_ms"] = 1000 * readSeconds / iterations;
    state.counters["ratio"] = floorSeconds > 0 ? readSeconds / floorSeconds : 0;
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
    g_server = kovl::bench::StartSimulator();
    if (g_server.pid <= 0) {
        std::fprintf(stderr, "kovl-cli simulate did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kovl::bench::StopSimulator(g_server);
    return 0;
}
