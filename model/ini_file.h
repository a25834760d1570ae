#pragma once
// Settings files of both programs: Windows INI text in Windows-1251, held in memory as UTF-8.
// Section and key names compare case-insensitively, as on Windows; order is kept for saving.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"

namespace kovl {

class IniFile {
  public:
    // A missing file gives an empty settings file; only a file that exists but cannot be read
    // fails.
    static Outcome<IniFile> Load(const std::filesystem::path& path);
    static IniFile Parse(std::string_view cp1251Text);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal, optionally signed; anything else (or out of range) gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // "1" or "0"; anything else gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Line breaks become spaces: they would split the entry when read back.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Windows-1251 with CR LF, replacing the file atomically.
    std::string Serialise() const; // the Windows-1251 bytes
    Status Save(const std::filesystem::path& path) const;

  private:
    struct Entry {
        std::string key;
        std::string folded;
        std::string value;
    };
    struct Section {
        std::string name;
        std::string folded;
        std::vector<Entry> entries;
    };

    const std::string* Find(std::string_view section, std::string_view key) const;
    Section& SectionFor(std::string_view name);
    void Set(Section& section, std::string_view key, std::string value, bool keepExisting);

    std::vector<Section> sections_;
};

} // namespace kovl
