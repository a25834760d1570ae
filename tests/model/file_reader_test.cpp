/*
 * Checks that reading the start of a file accepts regular files only, and that system errors are
 * worded in Russian. Special files are read on a second thread with a time limit, because opening
 * a FIFO that has no writer can block forever. Refusals are compared as whole messages, with
 * introduction, path and reason, so a change of wording in the reader or the reason texts shows up
 * here.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>

#include "model/error_reason.h"
#include "model/file_reader.h"
#include "tests/model/scratch_folder.h"

namespace kovl {
namespace {

using test::ScratchFolder;

// Reads on another thread; a reader stuck in open() on a FIFO is released by opening the FIFO
// for writing, so a hang fails the test instead of stopping the run.
Outcome<FileStart> ReadWithoutHanging(const std::filesystem::path& path, bool& hung) {
    // The async policy matters: a deferred task would not start until get(), and wait_for would
    // report neither ready nor timeout.
    auto reading = std::async(std::launch::async, [path] { return ReadFileStart(path, 1024); });
    hung = reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
    if (hung) {
        // With O_NONBLOCK this open fails at once if no reader is waiting, instead of blocking in
        // its turn. If one is waiting, both opens complete, and closing the writer gives the
        // reader end of file.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Has to come after the release above, since get() waits for the reader without a limit.
    return reading.get();
}

bool MakeSocket(const std::filesystem::path& path, int& fd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path exactly as long as the array is refused too, because strcpy also writes the
    // terminating zero.
    if (path.string().size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path.c_str());
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding is what creates the socket file. The descriptor is handed back even when this fails,
    // so the caller closes it whenever it is not negative.
    return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST(FileReader, OnlyRegularFilesAreReadAndTheRestIsRefusedAtOnce) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.bbu").c_str(), 0600), 0);
    // The relative target is resolved from the link's own folder, so the link reaches the FIFO and
    // shows that the file type is judged after following links.
    std::filesystem::create_symlink("fifo.bbu", folder / "link-to-fifo.bbu");
    int socketFd = -1;
    const bool haveSocket = MakeSocket(folder / "socket.bbu", socketFd);
    // Creating a device node usually needs privileges, and a socket needs a short enough path;
    // either case is skipped when it could not be set up.
    const bool haveDevice = test::MakeNullDevice(folder / "null.bbu");

    struct Case {
        const char* name;
        bool present;
    };
    const Case cases[] = {
        {"fifo.bbu", true},
        {"link-to-fifo.bbu", true},
        {"socket.bbu", haveSocket},
        {"null.bbu", haveDevice},
    };
    for (const Case& c : cases) {
        if (!c.present)
            continue;
        bool hung = false;
        const auto read = ReadWithoutHanging(folder / c.name, hung);
        EXPECT_FALSE(hung) << c.name;
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.kind(), FailureKind::File);
        EXPECT_EQ(read.message(), "Не удалось открыть файл «" + (folder / c.name).string() +
                                      "»: " + kNotRegularFileReason);
    }
    if (socketFd >= 0)
        ::close(socketFd);
    // The refusal must leave the special file in place.
    EXPECT_TRUE(test::IsFifo(folder / "fifo.bbu"));
}

TEST(FileReader, AFolderIsNamedAsSuchInRussian) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "dir.bbu");
    const auto read = ReadFileStart(folder / "dir.bbu", 16);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.message(), "Не удалось открыть файл «" + (folder / "dir.bbu").string() +
                                  "»: это папка, а не файл");
}

TEST(FileReader, ReadsTheStartAndTellsTheWholeSize) {
    ScratchFolder folder;
    test::WriteRaw(folder / "data.bin", std::string(5000, 'x') + "tail");
    // The limit of 1 << 20 exceeds the 5004 bytes, so everything is read; the final 'l' of "tail"
    // proves the end was reached.
    const auto whole = ReadFileStart(folder / "data.bin", 1 << 20);
    ASSERT_TRUE(whole.ok()) << whole.message();
    EXPECT_EQ(whole.value().bytes.size(), 5004u);
    EXPECT_EQ(whole.value().bytes.back(), 'l');
    // The limit cuts the bytes to 10 but not the reported size, which stays 5004.
    const auto start = ReadFileStart(folder / "data.bin", 10);
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(start.value().bytes.size(), 10u);
    EXPECT_EQ(start.value().fileSize, 5004u);
    const auto empty = ReadFileStart(folder / "data.bin", 0);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().bytes.empty());
}

TEST(ErrorReason, CommonErrorsInRussianTheRestInTheSystemsWords) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOENT, "нет такого файла или папки"},
        {EACCES, "доступ запрещён"},
        {EPERM, "доступ запрещён"},
        {EISDIR, "это папка, а не файл"},
        {ENOSPC, "на диске нет свободного места"},
        {EROFS, "файловая система доступна только для чтения"},
        {ENAMETOOLONG, "слишком длинное имя файла"},
        {ELOOP, "слишком много ссылок"},
        {EMLINK, "слишком много ссылок"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReason(c.error), c.reason) << c.error;
    // EXDEV has no Russian wording, so the standard library's text for it is passed on.
    EXPECT_EQ(ErrorReason(EXDEV), std::generic_category().message(EXDEV));
    EXPECT_EQ(FileErrorText("a/b.bbu", ENOSPC), "«a/b.bbu»: на диске нет свободного места");
}

} // namespace
} // namespace kovl
