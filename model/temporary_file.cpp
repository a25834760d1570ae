/*
 * Manages temporary files that should not outlive a failed or interrupted write. The constructor
 * creates a uniquely named file and registers its path in a slot, which a signal handler reads to
 * delete the file if the process is being terminated. RenameTo turns the file into the final one
 * and gives up both path and slot; otherwise the destructor deletes it. Leftovers that neither
 * route removed are swept by RemoveStaleTemporaries, which recognises them by name. The slots are
 * shared by all threads and the handler, so their states are atomic.
 */
#include "model/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovl {
namespace {

namespace fs = std::filesystem;

// Both the name builder and the recogniser use these; after a change, leftovers with the old
// pattern are no longer swept.
constexpr std::string_view kPrefix = ".kovl-";
constexpr std::string_view kSuffix = ".tmp";

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};
constexpr std::size_t kSignalCount = std::size(kSignals);

// Writes of several threads at once each get a slot; one beyond them is merely unprotected.
constexpr std::size_t kSlots = 16;
// A slot goes from free to filling to armed and back to free. The filling state claims it for one
// thread while the handler still ignores its half-copied path.
enum SlotState : int { kFree = 0, kFilling = 1, kArmed = 2 };
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

std::atomic<int> slotStates[kSlots];
// Fixed storage, because a signal handler must not allocate memory.
char slotPaths[kSlots][PATH_MAX];
struct sigaction previousActions[kSignalCount];

// Only async-signal-safe calls from here on: unlink, sigaction, raise.
void OnTerminatingSignal(int signal, siginfo_t* info, void* context) {
    // A chained handler may return to the interrupted code, which must then find its errno
    // unchanged.
    const int savedErrno = errno;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (slotStates[i].load() == kArmed)
            ::unlink(slotPaths[i]);
    }
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] != signal)
            continue;
        // A handler that was installed before ours still gets the signal, called in the form its
        // flags ask for.
        const struct sigaction& before = previousActions[i];
        if ((before.sa_flags & SA_SIGINFO) != 0) {
            before.sa_sigaction(signal, info, context);
        } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
        } else {
            // Ends the process the way the signal would have, once this handler returns.
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            sigemptyset(&standard.sa_mask);
            ::sigaction(signal, &standard, nullptr);
            ::raise(signal);
        }
    }
    errno = savedErrno;
}

void InstallHandlersOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < kSignalCount; ++i) {
            struct sigaction current {};
            if (::sigaction(kSignals[i], nullptr, &current) != 0)
                continue;
            // An ignored signal (nohup, or a caller that wants the write's error) stays ignored.
            if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)
                continue;
            // Saved before our handler goes in, so a signal arriving straight away finds the
            // action to pass on to.
            previousActions[i] = current;
            struct sigaction ours {};
            ours.sa_sigaction = OnTerminatingSignal;
            ours.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&ours.sa_mask);
            ::sigaction(kSignals[i], &ours, nullptr);
        }
    });
}

// Returns the slot taken, or -1 if the path is too long or no slot is free; the file then works
// but is not removed on a signal. The path is made absolute so that a later change of working
// directory does not misdirect the unlink.
int Arm(const fs::path& path) {
    std::error_code error;
    const std::string absolute = fs::absolute(path, error).string();
    if (error || absolute.size() >= PATH_MAX)
        return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        // Reset for every slot, because a failed exchange overwrites it with the state it found.
        int expected = kFree;
        if (!slotStates[i].compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(slotPaths[i], absolute.c_str(), absolute.size() + 1);
        // Armed only after the whole path, terminating zero included, is in place.
        slotStates[i].store(kArmed);
        return static_cast<int>(i);
    }
    return -1;
}

void Disarm(int slot) {
    if (slot >= 0)
        slotStates[slot].store(kFree);
}

void AppendHex(std::string& text, unsigned long value) {
    // Two hex digits per byte are enough for any value, so the conversion cannot run out of room.
    char digits[2 * sizeof value];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
    text.append(digits, end);
}

// Process 4660 and number 26 give ".kovl-1234-1a.tmp".
std::string TemporaryName(unsigned long process, unsigned long number) {
    std::string name(kPrefix);
    AppendHex(name, process);
    name += '-';
    AppendHex(name, number);
    name += kSuffix;
    return name;
}

// Lower case only, as that is what to_chars writes.
bool IsHexDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

bool IsTemporaryFileName(std::string_view name) {
    // Requiring more than 6 + 4 characters keeps prefix and suffix from overlapping and the length
    // below from wrapping.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    const std::string_view middle =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const auto dash = middle.find('-');
    // A second dash lands in the last part and fails the digit test there.
    return dash != std::string_view::npos && IsHexDigits(middle.substr(0, dash)) &&
           IsHexDigits(middle.substr(dash + 1));
}

void RemoveStaleTemporaries(const fs::path& folder, std::chrono::seconds age) {
    // The checks and removals below are relative to this descriptor, so they stay in the same
    // directory even if its path is renamed meanwhile.
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* listing = ::fdopendir(folderFd);
    // On success the listing owns the descriptor and closedir closes it; only on failure must it
    // be closed here.
    if (listing == nullptr) {
        ::close(folderFd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryFileName(entry->d_name))
            continue;
        struct stat info {};
        // A symbolic link is examined itself, not its target, and then fails the regular-file test
        // below.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // A live write touches its file all the time; someone else's file is not ours to remove.
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            now - info.st_mtime < age.count())
            continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);
}

TemporaryFile::TemporaryFile(const fs::path& folder) {
    InstallHandlersOnce();
    // Shared by all threads, so no two files of this process get the same name. A leftover of an
    // earlier process with the same id can still collide, hence the retries.
    static std::atomic<unsigned long> counter = 0;

    // Blocked until the file is armed, so a signal cannot fall between creating and arming.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (const int signal : kSignals)
        sigaddset(&blocked, signal);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = folder / TemporaryName(static_cast<unsigned long>(::getpid()), ++counter);
        // 0666 lets the umask decide, as for any newly created file.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // O_EXCL makes open fail if the name exists, so success means the file is newly created by
        // us.
        if (fd_ >= 0) {
            slot_ = Arm(path_);
            break;
        }
        if (errno != EEXIST) {
            error_ = errno;
            break;
        }
    }
    if (fd_ < 0) {
        // Reached without an error only when all 100 names were taken.
        if (error_ == 0)
            error_ = EEXIST;
        // The last name tried is not our file; with the path cleared the destructor will not
        // delete it.
        path_.clear();
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

TemporaryFile::~TemporaryFile() {
    Close();
    if (!path_.empty())
        ::unlink(path_.c_str());
    Disarm(slot_); // after the unlink: a signal in between still finds it
}

int TemporaryFile::Close() {
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    // Forgotten even when close fails, so a second call returns 0 and cannot close a descriptor
    // number that has since been reused.
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

// On failure the path and slot are kept, so the destructor still deletes the file. On success the
// path is cleared, and a signal before the slot is freed only tries to unlink a name that has
// moved away.
int TemporaryFile::RenameTo(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0)
        return errno;
    path_.clear();
    Disarm(slot_);
    // Without this the destructor would free the slot again, perhaps after another thread has
    // taken it.
    slot_ = -1;
    return 0;
}

} // namespace kovl
