/*
 * Checks the atomic file writer against a real scratch folder: which targets it refuses, how it
 * follows links, which permissions the result has and which leftover temporaries it clears away.
 * The tests compare the folder's listing with the expected names, so a stray temporary fails them
 * as surely as wrong contents do. One test makes fchmod fail through a global flag that the
 * replacement function below reads. The last two tests cover the temporary's own name, which the
 * clean-up relies on to tell the writer's files from a user's.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "model/atomic_file.h"
#include "model/error_reason.h"
#include "model/temporary_file.h"
#include "tests/model/scratch_folder.h"

// The writer's fchmod fails on demand: defined here, it takes the place of the C library's in the
// whole test program; otherwise it is the system call itself.
namespace {
std::atomic<bool> g_fchmodFails{false};
} // namespace

// Needs C linkage and the library's exact signature for the linker to choose it over the C
// library's definition.
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    if (g_fchmodFails) {
        errno = EPERM;
        return -1;
    }
    // Goes straight to the kernel, since calling fchmod here would call this function again.
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

namespace kovl {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::ScratchFolder;
using test::WriteRaw;

Status Write(const fs::path& path, const std::string& text) {
    return WriteFileAtomically(
        path, ConstBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The path is the one the caller passed: for a link the message names the link, not the file it
// leads to.
std::string WriteFailure(const fs::path& path, const std::string& reason) {
    return "Не удалось записать файл «" + path.string() + "»: " + reason;
}

// Sets both the access and the modification time to `seconds` ago. Without AT_SYMLINK_NOFOLLOW,
// ageing a link would change the file it points to and leave the link itself young.
void SetAge(const fs::path& path, std::time_t seconds) {
    const timespec times[2] = {{std::time(nullptr) - seconds, 0},
                               {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Replacing a FIFO or device by rename would destroy it, and opening a FIFO for writing can block
// until a reader comes, so the writer has to refuse these targets, whether named directly or
// through a link. A folder is refused too, with a reason of its own. The two device rows are
// skipped where the node could not be made.
TEST(AtomicFile, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.bbu").c_str(), 0600), 0);
    fs::create_symlink("fifo.bbu", folder / "to-fifo.bbu");
    fs::create_directory(folder / "dir.bbu");
    const bool haveDevice = test::MakeNullDevice(folder / "null.bbu");
    if (haveDevice)
        fs::create_symlink(folder / "null.bbu", folder / "to-null.bbu");

    const struct {
        const char* name;
        const char* reason;
        bool present;
    } cases[] = {
        {"fifo.bbu", kNotRegularFileReason, true},
        {"to-fifo.bbu", kNotRegularFileReason, true},
        {"dir.bbu", "это папка, а не файл", true},
        {"null.bbu", kNotRegularFileReason, haveDevice},
        {"to-null.bbu", kNotRegularFileReason, haveDevice},
    };
    // Taken after the setup, so the later comparison shows just what the refused writes did.
    const auto before = folder.Names();
    for (const auto& c : cases) {
        if (!c.present)
            continue;
        const Status written = Write(folder / c.name, "new contents");
        ASSERT_FALSE(written.ok()) << c.name;
        EXPECT_EQ(written.message(), WriteFailure(folder / c.name, c.reason));
    }
    EXPECT_EQ(folder.Names(), before); // no temporary, nothing replaced
    EXPECT_TRUE(test::IsFifo(folder / "fifo.bbu"));
    EXPECT_TRUE(fs::is_symlink(folder / "to-fifo.bbu"));
    if (haveDevice) {
        EXPECT_TRUE(test::IsCharacterDevice(folder / "null.bbu"));
    }
}

TEST(AtomicFile, ALinkIsWrittenThroughAndKept) {
    ScratchFolder folder;
    fs::create_directory(folder / "data");
    WriteRaw(folder / "data" / "real.bbu", "old");
    ::chmod((folder / "data" / "real.bbu").c_str(), 0640);
    fs::create_symlink("data/real.bbu", folder / "hop.bbu"); // relative, read from its folder
    // This link is absolute and leads to a relative one, so the write has to resolve two hops of
    // different kinds.
    fs::create_symlink(folder / "hop.bbu", folder / "link.bbu");

    ASSERT_TRUE(Write(folder / "link.bbu", "new").ok());
    EXPECT_TRUE(fs::is_symlink(folder / "link.bbu"));
    EXPECT_EQ(fs::read_symlink(folder / "link.bbu"), folder / "hop.bbu");
    EXPECT_EQ(fs::read_symlink(folder / "hop.bbu"), "data/real.bbu");
    EXPECT_EQ(ReadRaw(folder / "data" / "real.bbu"), "new");
    // 0640 must survive although the contents were replaced. Masking with perms::all leaves the
    // nine read, write and execute bits.
    EXPECT_EQ(fs::status(folder / "data" / "real.bbu").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"data", "hop.bbu", "link.bbu"}));
}

// Settings that hold an access code: never readable by others, new or replaced.
TEST(AtomicFile, AnOwnerOnlyFileIsReadableByItsOwnerAlone) {
    ScratchFolder folder;
    const auto bytes = [](const std::string& text) {
        return ConstBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    const std::string text = "[Main]\r\nServiceCode=x\r\n";
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    ASSERT_TRUE(WriteFileAtomically(folder / "new.ini", bytes(text), FileAccess::OwnerOnly).ok());
    EXPECT_EQ(fs::status(folder / "new.ini").permissions() & fs::perms::all, ownerOnly);

    WriteRaw(folder / "old.ini", "old");
    ::chmod((folder / "old.ini").c_str(), 0644);
    // The old file is 0644. OwnerOnly must narrow it to 0600 instead of carrying its mode over as
    // an ordinary write does.
    ASSERT_TRUE(WriteFileAtomically(folder / "old.ini", bytes(text), FileAccess::OwnerOnly).ok());
    EXPECT_EQ(fs::status(folder / "old.ini").permissions() & fs::perms::all, ownerOnly);
    EXPECT_EQ(ReadRaw(folder / "old.ini"), text);

    // The ordinary write keeps what the file had.
    ::chmod((folder / "old.ini").c_str(), 0644);
    ASSERT_TRUE(Write(folder / "old.ini", "plain").ok());
    EXPECT_EQ(fs::status(folder / "old.ini").permissions() & fs::perms::all,
              ownerOnly | fs::perms::group_read | fs::perms::others_read);
}

// Permissions that cannot be given fail the write: the old file stays, no temporary is left and
// nothing readable by others appears.
TEST(AtomicFile, PermissionsThatCannotBeSetFailTheWrite) {
    ScratchFolder folder;
    WriteRaw(folder / "KOVL.INI", "old");
    ::chmod((folder / "KOVL.INI").c_str(), 0600);
    const std::string text = "[Main]\r\nServiceCode=x\r\n";
    const ConstBytes bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    g_fchmodFails = true;
    // This write and the next both have to set a mode, 0600 by request or 0600 kept from the old
    // file, so both meet the failing fchmod.
    const Status ownerOnly = WriteFileAtomically(folder / "KOVL.INI", bytes, FileAccess::OwnerOnly);
    const Status asBefore = WriteFileAtomically(folder / "KOVL.INI", bytes);
    const Status fresh = WriteFileAtomically(folder / "new.ini", bytes, FileAccess::OwnerOnly);
    const Status plainNew = Write(folder / "plain.txt", "new"); // nothing to keep: no chmod
    // Cleared before the first assertion, because a failed ASSERT leaves the test at once and
    // would leave fchmod failing for the tests that follow.
    g_fchmodFails = false;
    for (const Status* refused : {&ownerOnly, &asBefore}) {
        ASSERT_FALSE(refused->ok());
        EXPECT_EQ(refused->message(), WriteFailure(folder / "KOVL.INI", ErrorReason(EPERM)));
    }
    ASSERT_FALSE(fresh.ok());
    EXPECT_TRUE(plainNew.ok());
    EXPECT_EQ(ReadRaw(folder / "KOVL.INI"), "old");
    EXPECT_FALSE(fs::exists(folder / "new.ini"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"KOVL.INI", "plain.txt"}));
}

TEST(AtomicFile, ADanglingLinkCreatesItsTargetAndALoopFails) {
    ScratchFolder folder;
    // The link's target does not exist yet. The write must create made.bbu beside the link and not
    // put a regular file in the link's place.
    fs::create_symlink("made.bbu", folder / "dangling.bbu");
    ASSERT_TRUE(Write(folder / "dangling.bbu", "x").ok());
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.bbu"));
    EXPECT_EQ(ReadRaw(folder / "made.bbu"), "x");

    // a.bbu leads to b.bbu and back, so following the links never reaches a file and the writer
    // has to give up with an error.
    fs::create_symlink("b.bbu", folder / "a.bbu");
    fs::create_symlink("a.bbu", folder / "b.bbu");
    const Status looped = Write(folder / "a.bbu", "x");
    ASSERT_FALSE(looped.ok());
    EXPECT_EQ(looped.message(), WriteFailure(folder / "a.bbu", "слишком много ссылок"));
}

TEST(AtomicFile, AnyLegalTargetNameWorks) {
    ScratchFolder folder;
    // 251 letters and the 4 of the extension make 255 bytes. A temporary named after the target
    // with anything added would be over the limit, so this write works only if the temporary's
    // name does not depend on the target's.
    const std::string longest = std::string(255 - 4, 'n') + ".bbu"; // NAME_MAX
    ASSERT_TRUE(Write(folder / longest, "x").ok());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{longest});
    // One more letter makes 256 bytes. The refusal must also leave no temporary behind, as the
    // listing below shows.
    const Status tooLong = Write(folder / ("n" + longest), "x");
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.message(),
              WriteFailure(folder / ("n" + longest), "слишком длинное имя файла"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{longest});
}

TEST(AtomicFile, AWriteRemovesOurStaleTemporariesOfThatFolderOnly) {
    ScratchFolder folder;
    const fs::path other = folder / "other";
    fs::create_directory(other);
    // Both names fit the writer's pattern, so age alone decides: 2 hours is stale and gets
    // removed, 600 seconds is kept as possibly belonging to a write still running.
    const std::string stale = ".kovl-1a2b-3.tmp", fresh = ".kovl-99-1.tmp";
    for (const fs::path& where : {folder.path(), other}) {
        WriteRaw(where / stale, "left by a killed write");
        SetAge(where / stale, 2 * 3600);
    }
    WriteRaw(folder / fresh, "a write under way");
    SetAge(folder / fresh, 600);
    WriteRaw(folder / "notes.tmp", "the user's");
    SetAge(folder / "notes.tmp", 2 * 3600);
    WriteRaw(folder / ".kovl-draft.tmp", "the user's, only looks like ours");
    SetAge(folder / ".kovl-draft.tmp", 2 * 3600);
    fs::create_directory(folder / ".kovl-5-5.tmp"); // not a file
    SetAge(folder / ".kovl-5-5.tmp", 2 * 3600);
    // Its name and age would qualify it for removal, so it survives only because the entry itself
    // is checked and the link is not followed.
    fs::create_symlink("notes.tmp", folder / ".kovl-6-6.tmp"); // not a file either
    SetAge(folder / ".kovl-6-6.tmp", 2 * 3600);

    ASSERT_TRUE(Write(folder / "x.bbu", "x").ok());
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{".kovl-5-5.tmp", ".kovl-6-6.tmp", fresh, ".kovl-draft.tmp",
                                        "notes.tmp", "other", "x.bbu"}));
    EXPECT_TRUE(fs::exists(other / stale)); // another folder waits for a write of its own
}

TEST(TemporaryFileName, OnlyOurOwnPatternIsRecognised) {
    // The accepted form is the prefix, two non-empty lower-case hexadecimal numbers joined by one
    // dash, and the suffix, with nothing before or after. A looser match would let the clean-up
    // delete a user's file.
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".kovl-1-1.tmp", true},      {".kovl-7fffffff-ffffffff.tmp", true},
        {".kovl-1.tmp", false},       {".kovl--1.tmp", false},
        {".kovl-1-.tmp", false},      {".kovl-1-1.tmpx", false},
        {"kovl-1-1.tmp", false},      {".kovl-1-1-1.tmp", false},
        {".kovl-A-1.tmp", false},     {".x.bbu.123.4.tmp", false},
        {".kovl-1-1.tmp.tmp", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryFileName(c.name), c.ours) << c.name;
}

TEST(TemporaryFileName, TheWritersTemporaryHasOurShortName) {
    ScratchFolder folder;
    {
        TemporaryFile temporary(folder.path());
        ASSERT_TRUE(temporary.ok());
        const std::string name = temporary.path().filename().string();
        EXPECT_TRUE(IsTemporaryFileName(name)) << name;
        // The longest name accepted in the table above, with two eight-digit numbers, has 6 + 8 +
        // 1 + 8 + 4 = 27 characters, so the limit leaves some room.
        EXPECT_LE(name.size(), 32u);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
    }
    EXPECT_TRUE(folder.Names().empty()); // gone with the object when not renamed
}

} // namespace
} // namespace kovl
