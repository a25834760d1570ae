// psi-emu: a reading device on a pseudo-terminal, for kovl-cli, the workstation and the tests.
// Prints the terminal's path on the first line of standard output, then serves until SIGINT or
// SIGTERM; with --save it writes its image (the written pages in it) on the way out.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "model/atomic_file.h"
#include "model/file_reader.h"
#include "tools/psi-emu/emulator.h"

namespace {

// The only state shared between the signal handler and the serving loop; the handler does nothing
// but set it, and saving and clean-up happen in main after Serve returns.
std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested.store(true);
}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: a waiting poll returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // If the reader of standard output has gone, printing then fails with an error instead of
    // killing the process before it can save.
    signal(SIGPIPE, SIG_IGN);
}

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "psi-emu: %s\n", message.c_str());
    return 1;
}

// Both sides raw: the bytes of the device protocol are not text.
void MakeRaw(int descriptor) {
    termios settings{};
    if (tcgetattr(descriptor, &settings) == 0) {
        // In the default mode the line would hold input until a newline, echo the emulator's own
        // answers back to it, change 0x0D to 0x0A and treat 0x03 as an interrupt.
        cfmakeraw(&settings);
        tcsetattr(descriptor, TCSANOW, &settings);
    }
}

// Filled in by the parser and then copied into Faults field by field. An empty optional means the
// option was not given, which keeps that case apart from page 0. The defaults here override those
// in Faults, because main copies every value.
struct Options {
    std::string image;
    std::string save;
    std::string log;
    std::string link;
    std::optional<std::size_t> shortPage;
    std::size_t shortBytes = 300;
    int slowMs = 0;
    std::optional<std::size_t> slowPage;
    std::string noAnswer; // read, write or all
    std::optional<std::size_t> noAnswerPage;
    std::optional<std::size_t> strayAfter;
    int strayMs = 30;
    std::optional<std::size_t> surplusPage;
    std::size_t surplusBytes = 1;
    bool storeNothing = false;
    std::optional<std::size_t> storeNothingPage;
};

} // namespace

// Image, log, terminal and link are ready before the path is printed, so whoever reads that line
// can open the terminal at once. A failure up to then returns 1 with its message on standard
// error.
int main(int argc, char** argv) {
    CLI::App app{"psi-emu: a reading device on a pseudo-terminal"};
    Options options;
    app.add_option("IMAGE", options.image, "Data file whose pages are served (default: zeros)")
        ->check(CLI::ExistingFile);
    app.add_option("--save", options.save, "Write the image, written pages included, on exit");
    app.add_option("--log", options.log, "Log every header received, one line each");
    app.add_option("--link", options.link, "Also reach the terminal by this symbolic link");
    app.add_option("--short-page", options.shortPage, "Answer this page short")
        ->check(CLI::Range(std::size_t{0}, kovl::kPageCount - 1));
    // 0 is allowed and means that no byte of the page is sent.
    app.add_option("--short-bytes", options.shortBytes, "Bytes of the short page (default 300)")
        ->check(CLI::Range(std::size_t{0}, kovl::kPageSize));
    app.add_option("--slow-ms", options.slowMs, "Answer this many milliseconds late")
        ->check(CLI::Range(0, 60000));
    // Has an effect only together with a --slow-ms above 0.
    app.add_option("--slow-page", options.slowPage, "Only this page is answered late");
    app.add_option("--no-answer", options.noAnswer, "Leave reads, writes or both unanswered")
        ->check(CLI::IsMember({"read", "write", "all"}));
    app.add_option("--no-answer-page", options.noAnswerPage, "Only this page is left unanswered");
    app.add_option("--stray-after", options.strayAfter,
                   "Once, a stray byte after the answer to this page, ahead of the next answer")
        ->check(CLI::Range(std::size_t{0}, kovl::kPageCount - 1));
    app.add_option("--stray-ms", options.strayMs,
                   "How long after that answer the stray byte goes (default 30)")
        ->check(CLI::Range(0, 60000));
    app.add_option("--surplus-page", options.surplusPage,
                   "Every answer to this page carries surplus bytes after it")
        ->check(CLI::Range(std::size_t{0}, kovl::kPageCount - 1));
    app.add_option("--surplus-bytes", options.surplusBytes, "How many (default 1)")
        ->check(CLI::Range(std::size_t{1}, std::size_t{4096}));
    app.add_flag("--store-nothing", options.storeNothing,
                 "Answer written pages as usual but keep the old ones");
    app.add_option("--store-nothing-page", options.storeNothingPage,
                   "Only this written page is not kept");
    // Returns from main by itself on a bad argument and after --help.
    CLI11_PARSE(app, argc, argv);

    // Kept on the heap because of its size, and later handed over to the emulator.
    auto image = std::make_unique<kovl::RecorderImage>();
    if (!options.image.empty()) {
        auto bytes = kovl::ReadFileBytes(options.image, kovl::kImageSize);
        if (!bytes)
            return Fail(bytes.message());
        kovl::LoadImageFromBytes(*image, bytes.value());
    }
    std::FILE* log = nullptr;
    if (!options.log.empty()) {
        log = std::fopen(options.log.c_str(), "w");
        if (log == nullptr)
            return Fail("cannot write the log " + options.log);
    }

    // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal. The slave
    // side can be opened only after grantpt and unlockpt have succeeded.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return Fail("no pseudo-terminal");
    const char* slaveName = ptsname(master);
    if (slaveName == nullptr)
        return Fail("no pseudo-terminal name");
    // ptsname returns a pointer to static storage that a later call may overwrite, hence the copy.
    const std::string slavePath = slaveName;
    // Held open for the emulator's life: the master then never sees a hang-up between hosts,
    // and the line stays raw for each of them.
    const int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return Fail("cannot open " + slavePath);
    MakeRaw(slave);
    MakeRaw(master);
    // Lets a write to a host that is not reading come back with EAGAIN, which Send handles,
    // instead of blocking. The flags already set are kept.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!options.link.empty()) {
        std::error_code error;
        // A link left by an earlier run would make create_symlink fail. The result of the removal
        // is not looked at: the next call sets error anew.
        std::filesystem::remove(options.link, error);
        std::filesystem::create_symlink(slavePath, options.link, error);
        if (error)
            return Fail("cannot link " + options.link + ": " + error.message());
    }

    kovl::emu::Faults faults;
    faults.shortPage = options.shortPage;
    faults.shortBytes = options.shortBytes;
    faults.slow = kovl::emu::Milliseconds{options.slowMs};
    faults.slowPage = options.slowPage;
    faults.silentReads = options.noAnswer == "read" || options.noAnswer == "all";
    faults.silentWrites = options.noAnswer == "write" || options.noAnswer == "all";
    faults.silentPage = options.noAnswerPage;
    faults.strayAfterPage = options.strayAfter;
    faults.strayDelay = kovl::emu::Milliseconds{options.strayMs};
    faults.surplusPage = options.surplusPage;
    faults.surplusBytes = options.surplusBytes;
    // The emulator looks at the page only when storeNothing is set, so --store-nothing-page 7
    // given alone has to switch it on as well.
    faults.storeNothing = options.storeNothing || options.storeNothingPage.has_value();
    faults.storeNothingPage = options.storeNothingPage;

    // Installed before the path is printed: a parent process may send SIGTERM as soon as it has
    // read the line, and the image must still be saved.
    InstallStopHandlers();
    std::printf("%s\n", slavePath.c_str());
    // Output to a pipe is buffered in full, so without the flush the reader would wait for the
    // path until exit.
    std::fflush(stdout);

    // Takes over the image, so from here on it is reached through emulator.image(); the log and
    // the descriptors still belong to main.
    kovl::emu::Emulator emulator(master, std::move(image), faults, log);
    emulator.Serve(stopRequested);

    int code = 0;
    if (!options.save.empty()) {
        const kovl::Status saved = kovl::WriteFileAtomically(options.save, emulator.image().all());
        // A failed save sets the exit code but does not return, so that the link is still removed
        // and the log closed.
        if (!saved)
            code = Fail(saved.message());
    }
    if (!options.link.empty()) {
        std::error_code error;
        std::filesystem::remove(options.link, error);
    }
    if (log != nullptr)
        std::fclose(log);
    close(slave);
    close(master);
    return code;
}
