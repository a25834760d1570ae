#pragma once
// The temporary file of an atomic write. Its name is short and fixed in form (".kovl-P-N.tmp"),
// so any legal target name works and leftovers can be recognised. While it exists, SIGTERM,
// SIGINT, SIGHUP and SIGXFSZ remove it before the process ends (a signal the process ignores
// stays ignored), and on the next write into a folder, temporaries that a killed process left
// there are removed once they are an hour old.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kovl {

inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// ".kovl-" + hexadecimal digits + "-" + hexadecimal digits + ".tmp".
bool IsTemporaryFileName(std::string_view name);

// Our temporaries in `folder`, owned by this user, that nobody has written to for `age`.
// Anything that goes wrong on the way only leaves a file in place.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            std::chrono::seconds age = kStaleTemporaryAge);

class TemporaryFile {
  public:
    // Created in `folder` with O_EXCL, so no existing file is ever reused; check ok().
    explicit TemporaryFile(const std::filesystem::path& folder);
    // Removes the file unless it was renamed away.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int error() const { return error_; } // errno of the failed creation
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Closes the descriptor; returns 0 or the errno of close.
    int Close();
    // Renames it over `target`; returns 0 or the errno of rename. Afterwards nothing is removed.
    int RenameTo(const std::filesystem::path& target);

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    int error_ = 0;
    int slot_ = -1; // in the table the signal handler removes files from
};

} // namespace kovl
