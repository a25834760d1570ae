// kovl-cli simulate: the simulated limiter without a window, serving a data file on TCP.
#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtNetwork/QHostAddress>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/device/event_loop.h"
#include "simulator/qt/listen_address.h"
#include "simulator/qt/simulator_server.h"

namespace kovl::cli {
namespace {

struct SimulateOptions {
    std::string image;
    int port = SimulatorServer::kDefaultPort;
    std::string bind = kDefaultListenAddress;
    int mode = 1;
    bool run = false;
    bool skipVersionCheck = false;
};

// SIGINT and SIGTERM reach the event loop through a pipe: a signal handler may only write.
int g_stopPipe[2] = {-1, -1};

extern "C" void RequestStop(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_stopPipe[1], &byte, 1);
}

bool InstallStopSignals() {
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}

int RunSimulator(const SimulateOptions& options) {
    const std::optional<QHostAddress> address =
        ParseListenAddress(QString::fromStdString(options.bind));
    if (!address)
        return PrintError("Неверный адрес: " + options.bind, kExitUsage);
    LoadResult loaded = LoadImageForCommand(options.image, options.skipVersionCheck);
    if (loaded.exitCode != kExitOk)
        return loaded.exitCode;
    if (!InstallStopSignals())
        return PrintError("Не удалось подготовить остановку по сигналу", kExitFileError);

    EnsureEventLoop();
    SimulatorServer server(*loaded.loaded.image);
    server.setCurrentMode(options.mode - 1);
    const Status listening = server.listen(*address, static_cast<quint16>(options.port));
    if (!listening)
        return PrintError(listening.message(), kExitFileError);
    if (options.run)
        server.setSimulationOn(true);

    QSocketNotifier stop(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    std::printf("listening on %s:%u\n", server.serverAddress().toString().toStdString().c_str(),
                static_cast<unsigned>(server.serverPort()));
    std::fflush(stdout);
    QCoreApplication::exec();
    server.close();
    return kExitOk;
}

} // namespace

void AddSimulateCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand(
        "simulate", "Serve a data file as a limiter on the Wi-Fi protocol (TCP) until stopped");
    auto options = std::make_shared<SimulateOptions>();
    command->add_option("--image", options->image, "Data file (.bbu) to serve")->required();
    command->add_option("--port", options->port, "TCP port; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    command
        ->add_option("--bind", options->bind,
                     "Address to listen on (0.0.0.0: every interface, open to the network)")
        ->capture_default_str();
    command->add_option("--mode", options->mode, "Current mode 1..4")
        ->check(CLI::Range(1, 4))
        ->capture_default_str();
    command->add_flag("--run", options->run, "Run the limiter model (500/1000 ms ticks)");
    command->add_flag("--try", options->skipVersionCheck, "Skip the data-version check");
    command->callback([options, &exitCode] { exitCode = RunSimulator(*options); });
}

} // namespace kovl::cli
