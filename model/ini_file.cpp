/*
 * Reads INI text into ordered sections and entries, answers typed look-ups with a default, and
 * writes the result back. Loading passes the raw bytes through decoding to UTF-8, then a
 * line-by-line parse that feeds the same Set used by the Write methods. Two hash maps from folded
 * names to vector positions serve the look-ups, while the vectors keep the order for saving. Both
 * must change together, which SectionFor and Set take care of.
 */
#include "model/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/cp1251.h"
#include "model/file_reader.h"
#include "model/settings_text.h"
#include "model/text_trim.h"

namespace kovl {
namespace {

// Settings files are small; anything beyond this is not a settings file.
constexpr std::size_t kMaxIniSize = 16 * 1024 * 1024;

// Lower case of a Windows-1251 byte, for the letters of the code page.
std::uint8_t FoldByte(std::uint8_t b) {
    if (b >= 'A' && b <= 'Z')
        return static_cast<std::uint8_t>(b + 0x20);
    // In Windows-1251 the capitals А..Я lie exactly 0x20 below their small letters, so 0xC0
    // becomes 0xE0. The letters in the switch below have no fixed distance and are mapped one by
    // one.
    if (b >= 0xC0 && b <= 0xDF) // А..Я
        return static_cast<std::uint8_t>(b + 0x20);
    switch (b) {
    case 0x80:
        return 0x90; // Ђ
    case 0x81:
        return 0x83; // Ѓ
    case 0x8A:
        return 0x9A; // Љ
    case 0x8C:
        return 0x9C; // Њ
    case 0x8D:
        return 0x9D; // Ќ
    case 0x8E:
        return 0x9E; // Ћ
    case 0x8F:
        return 0x9F; // Џ
    case 0xA1:
        return 0xA2; // Ў
    case 0xA3:
        return 0xBC; // Ј
    case 0xA5:
        return 0xB4; // Ґ
    case 0xA8:
        return 0xB8; // Ё
    case 0xAA:
        return 0xBA; // Є
    case 0xAF:
        return 0xBF; // Ї
    case 0xB2:
        return 0xB3; // І
    case 0xBD:
        return 0xBE; // Ѕ
    default:
        return b;
    }
}

// Names are folded in the code page they are stored in, so two names that share a file line
// also share an entry in memory. ASCII, by far the usual case, folds without conversion.
std::string Fold(std::string_view utf8Name) {
    const std::string_view name = TrimSpaceAndControls(utf8Name);
    bool ascii = true;
    for (const char c : name)
        ascii = ascii && static_cast<std::uint8_t>(c) < 0x80;
    // The result is Windows-1251 bytes, not UTF-8, so it serves only as an index key; the spelling
    // to be saved is kept in the section or entry.
    std::string folded = ascii ? std::string(name) : Utf8ToCp1251(name);
    for (char& c : folded)
        c = static_cast<char>(FoldByte(static_cast<std::uint8_t>(c)));
    return folded;
}

// Passing false blanks line breaks too, whereas ParseUtf8 passes true because it still has to
// split at them.
std::string WithoutControls(std::string_view text) {
    std::string clean(text);
    BlankControlCharacters(clean, false);
    return clean;
}

} // namespace

std::string DamagedSettingsMessage(const std::filesystem::path& path) {
    std::string message = "Файл настроек «";
    message += path.string();
    message += "» повреждён, поэтому используются значения по умолчанию.";
    return message;
}

Outcome<IniFile> IniFile::Load(const std::filesystem::path& path) {
    std::error_code error;
    // exists also returns false when the look-up itself fails. Only a clean "not there" counts as
    // empty settings; otherwise ReadFileStart runs and reports the reason.
    if (!std::filesystem::exists(path, error) && !error)
        return IniFile{};
    // The one extra byte reveals a file that grew past the limit after its size was taken:
    // raw.size() then exceeds kMaxIniSize although fileSize does not.
    auto start = ReadFileStart(path, kMaxIniSize + 1);
    if (!start)
        return start.failure();
    const auto& raw = start.value().bytes;
    if (start.value().fileSize > kMaxIniSize || raw.size() > kMaxIniSize) {
        IniFile damaged;
        damaged.damaged_ = true;
        return damaged;
    }
    return FromFileBytes(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

IniFile IniFile::FromFileBytes(std::string_view bytes) {
    SettingsText text = DecodeSettingsText(bytes);
    if (text.binary) {
        IniFile damaged;
        damaged.damaged_ = true;
        return damaged;
    }
    return ParseUtf8(std::move(text.utf8));
}

IniFile IniFile::Parse(std::string_view cp1251Text) {
    return ParseUtf8(Cp1251ToUtf8(cp1251Text));
}

IniFile IniFile::ParseUtf8(std::string utf8) {
    BlankControlCharacters(utf8, true); // a stray CR or NUL reads as a space
    IniFile ini;
    // A line adds at most one entry, so the number of line breaks plus one is an upper bound and
    // the index need not rehash while parsing.
    ini.entryIndex_.reserve(static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n')) +
                            1);
    // Stays empty until the first complete section header, and keys found before that are dropped.
    std::optional<std::size_t> current;
    std::string_view rest = utf8;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = TrimSpaceAndControls(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header without its closing bracket is skipped, so the keys after it still go to
            // the previous section. Text after the bracket is ignored.
            if (close != std::string_view::npos)
                current = ini.SectionFor(line.substr(1, close - 1));
            continue;
        }
        // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c".
        const auto equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        const std::string_view key = TrimSpaceAndControls(line.substr(0, equals));
        if (key.empty())
            continue;
        // As on Windows, the first of repeated keys is the one that counts.
        ini.Set(*current, key, std::string(TrimSpaceAndControls(line.substr(equals + 1))), true);
    }
    return ini;
}

// Mixing in the section number spreads a key name that occurs in many sections over different
// hashes; equality still compares both parts.
std::size_t IniFile::EntryKeyHash::operator()(const EntryKey& key) const {
    return std::hash<std::string>{}(key.folded) ^ (key.section * 0x9E3779B97F4A7C15u);
}

// The pointer leads into the entry vectors, so it must be used before the next write, which may
// move or replace the value.
const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
    const auto s = sectionIndex_.find(Fold(section));
    if (s == sectionIndex_.end())
        return nullptr;
    const auto e = entryIndex_.find({s->second, Fold(key)});
    return e == entryIndex_.end() ? nullptr : &sections_[s->second].entries[e->second].value;
}

std::size_t IniFile::SectionFor(std::string_view name) {
    // The position offered is the one push_back fills next, so index and vector agree. A name
    // already known, in any letter case, returns its old section, and repeated headers in a file
    // merge into one.
    const auto [at, added] = sectionIndex_.try_emplace(Fold(name), sections_.size());
    if (added)
        sections_.push_back({std::string(TrimSpaceAndControls(name)), {}});
    return at->second;
}

// Parsing passes keepExisting as true and writing passes false. An overwritten entry keeps its
// place and the key spelling it was first given; only the value changes.
void IniFile::Set(std::size_t section, std::string_view key, std::string value, bool keepExisting) {
    std::vector<Entry>& entries = sections_[section].entries;
    const auto [at, added] = entryIndex_.try_emplace({section, Fold(key)}, entries.size());
    if (added)
        entries.push_back({std::string(TrimSpaceAndControls(key)), std::move(value)});
    else if (!keepExisting)
        entries[at->second].value = std::move(value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const std::string* value = Find(section, key);
    return value != nullptr ? *value : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* value = Find(section, key);
    if (value == nullptr)
        return defaultValue;
    std::string_view text = TrimSpaceAndControls(*value);
    // from_chars accepts a minus sign but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "+12" gives 12, while "12a", a lone "+" and a number too
    // large for int give the default.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return defaultValue;
    return number;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const std::string* value = Find(section, key);
    if (value == nullptr)
        return defaultValue;
    // The comparison is exact, so "true" or "01" gives the default.
    if (*value == "1")
        return true;
    if (*value == "0")
        return false;
    return defaultValue;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Writing creates the section or the key when it is not there yet, at the end of the existing
    // ones.
    Set(SectionFor(WithoutControls(section)), WithoutControls(key), WithoutControls(value), false);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Serialise() const {
    std::string text;
    for (const auto& s : sections_) {
        // Puts an empty line between sections but none before the first. Comments and lines the
        // parser skipped were never stored, so they do not appear in the output.
        if (!text.empty())
            text += "\r\n";
        text += "[" + s.name + "]\r\n";
        for (const auto& e : s.entries)
            text += e.key + "=" + e.value + "\r\n";
    }
    return Utf8ToCp1251(text);
}

Status IniFile::Save(const std::filesystem::path& path, FileAccess access) const {
    const std::string bytes = Serialise();
    return WriteFileAtomically(path, TextBytes(bytes), access);
}

} // namespace kovl
