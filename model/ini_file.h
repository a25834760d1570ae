#pragma once
// Settings files of both programs: Windows INI text in Windows-1251, held in memory as UTF-8.
// Section and key names compare case-insensitively, as on Windows; order is kept for saving,
// and a hash index beside it keeps reading a file linear in its size.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/atomic_file.h"
#include "model/outcome.h"

namespace kovl {

// "Файл настроек «path» повреждён, поэтому используются значения по умолчанию."
std::string DamagedSettingsMessage(const std::filesystem::path& path);

class IniFile {
  public:
    // A missing file gives an empty settings file; a file that exists but cannot be read (or is
    // not a regular file) fails. A binary or over-size file gives an empty settings file that
    // is Damaged(): the caller reports DamagedSettingsMessage once and goes on with defaults.
    static Outcome<IniFile> Load(const std::filesystem::path& path);
    static IniFile Parse(std::string_view cp1251Text);
    // The bytes of a file in Windows-1251, UTF-8 or UTF-16 (see settings_text.h).
    static IniFile FromFileBytes(std::string_view bytes);

    bool Damaged() const { return damaged_; }

    // Values never hold control characters: those of the file are read as spaces.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal, optionally signed; anything else (or out of range) gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // "1" or "0"; anything else gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Line breaks and other control characters become spaces: a line break would split the
    // entry when read back.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Windows-1251 with CR LF, replacing the file atomically (`access` as WriteFileAtomically's).
    std::string Serialise() const; // the Windows-1251 bytes
    Status Save(const std::filesystem::path& path, FileAccess access = FileAccess::AsBefore) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    // One index for the keys of all sections, so a file's line count can size it up front.
    struct EntryKey {
        std::size_t section;
        std::string folded;
        bool operator==(const EntryKey&) const = default;
    };
    struct EntryKeyHash {
        std::size_t operator()(const EntryKey& key) const;
    };

    static IniFile ParseUtf8(std::string utf8);
    const std::string* Find(std::string_view section, std::string_view key) const;
    std::size_t SectionFor(std::string_view name);
    void Set(std::size_t section, std::string_view key, std::string value, bool keepExisting);

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;          // folded name -> section
    std::unordered_map<EntryKey, std::size_t, EntryKeyHash> entryIndex_; // -> entry of section
    bool damaged_ = false;
};

} // namespace kovl
