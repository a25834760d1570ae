// A real kovl-cli killed in the middle of writing its output leaves no temporary file behind
// (and no half target): the signals that end a process remove the temporary first.
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

namespace fs = std::filesystem;

bool IsHiddenTemporary(const std::string& name) {
    return name.size() > 4 && name.front() == '.' && name.ends_with(".tmp");
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (IsHiddenTemporary(name))
            found.push_back(name);
    }
    return found;
}

// Starts kovl-cli with `arguments`; in the child, before exec, `prepare` runs.
template <class Prepare>
pid_t StartCli(const std::vector<std::string>& arguments, Prepare prepare) {
    std::vector<char*> argv;
    std::string program = KOVL_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int signal : {SIGTERM, SIGINT, SIGXFSZ})
            std::signal(signal, SIG_DFL); // exec keeps an ignored signal ignored
        prepare();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

// The signal that ended the child, or 0 when it exited by itself.
int Wait(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

class KilledWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = MakeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Beyond the file-size limit the kernel itself sends SIGXFSZ in the middle of the write.
TEST_F(KilledWrite, OverTheFileSizeLimitTheTemporaryGoesAndTheOldFileStays) {
    const fs::path target = folder / "sample.bbu";
    WriteWholeFile(target, "the old recording");
    const pid_t child = StartCli({"sample", "-o", target.string()}, [] {
        const rlimit small{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(Wait(child), SIGXFSZ);
    EXPECT_TRUE(Temporaries(folder).empty());
    EXPECT_EQ(ReadWholeFile(target), "the old recording");
}

// A large journal takes long enough to write that the signal, sent the moment the temporary
// appears, lands inside the write; should the writer win the race, the run is repeated.
TEST_F(KilledWrite, TerminationDuringAWriteLeavesNoTemporary) {
    const fs::path recording = folder / "full.bbu";
    ASSERT_EQ(RunCli("sample --full --seed 7 -o '" + recording.string() + "'").exitCode, 0);
    const fs::path document = folder / "journal.html";

    for (const int signal : {SIGTERM, SIGINT}) {
        int killed = 0;
        for (int attempt = 0; attempt < 10 && killed == 0; ++attempt) {
            const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
            const pid_t child = StartCli({"report", recording.string(), "--kind", "5", "--rows",
                                          "100000", "-o", document.string()},
                                         [] {});
            ASSERT_GT(child, 0);
            bool seen = false;
            alignas(inotify_event) char buffer[4096];
            while (!seen) {
                pollfd ready{watch, POLLIN, 0};
                if (::poll(&ready, 1, 30000) <= 0)
                    break;
                const ssize_t got = ::read(watch, buffer, sizeof buffer);
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len > 0 && IsHiddenTemporary(event->name))
                        seen = true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            ::kill(child, signal);
            const int ended = Wait(child);
            ::close(watch);
            EXPECT_TRUE(seen) << "no temporary appeared";
            EXPECT_TRUE(Temporaries(folder).empty()) << "signal " << signal;
            if (ended == signal) {
                ++killed;
                EXPECT_FALSE(fs::exists(document));
            }
            fs::remove(document);
        }
        EXPECT_EQ(killed, 1) << "the write always finished before signal " << signal;
    }
}

} // namespace
} // namespace kovl::test
