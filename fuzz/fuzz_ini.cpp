// The settings file codec: parse -> serialise -> parse must reach a fixed point, what the
// programs read must survive a save and a reload, and so must a value they write (in the
// code page of the file, without the blanks around it that a reader trims).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "model/cp1251.h"
#include "model/ini_file.h"

namespace {

using namespace kovl;

struct Setting {
    std::string_view section;
    std::string_view key;
};

// Some of what the programs read at start, and one name in another letter case.
constexpr std::array<Setting, 4> kSettings = {
    {{"Main", "Naladchik"}, {"Main", "ServiceCode"}, {"Naladchik", "FIO"}, {"NALADCHIK", "fio"}}};

// The setting the input chose reads the same. The file's one unassigned byte (0x98) reads as
// U+FFFD and is saved as "?": the same text in the code page of the file.
void CheckSameSettings(const IniFile& before, const IniFile& after, const Setting& chosen) {
    KOVL_FUZZ_CHECK(Utf8ToCp1251(before.ReadString(chosen.section, chosen.key, "\x01")) ==
                    Utf8ToCp1251(after.ReadString(chosen.section, chosen.key, "\x01")));
    KOVL_FUZZ_CHECK(before.ReadInteger(chosen.section, chosen.key, -7) ==
                    after.ReadInteger(chosen.section, chosen.key, -7));
    KOVL_FUZZ_CHECK(before.ReadBool(chosen.section, chosen.key, true) ==
                    after.ReadBool(chosen.section, chosen.key, true));
}

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\v\f\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kovl::fuzz::FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t choice = kovl::fuzz::TakeByte(input);
    // The value to write: UTF-8 as typed into a window (possibly malformed).
    const std::string_view value = kovl::fuzz::TakeText(input);
    const std::string_view text = kovl::fuzz::AsText(kovl::fuzz::TakeRest(input));

    // Saving a loaded file and loading it again changes nothing.
    const Setting& target = kSettings[choice % kSettings.size()];
    IniFile ini = IniFile::Parse(text);
    const std::string saved = ini.Serialise();
    const IniFile reloaded = IniFile::Parse(saved);
    KOVL_FUZZ_CHECK(reloaded.Serialise() == saved);
    CheckSameSettings(ini, reloaded, target);
    // Half the inputs (bit 7 of the choice) go on to write, save and load once more.
    if ((choice & 0x80) == 0)
        return 0;

    ini.WriteString(target.section, target.key, value);
    const std::string stored = ini.ReadString(target.section, target.key, "");
    // The file keeps the value in Windows-1251, and a reader trims the blanks around it.
    const std::string expected(TrimBlanks(Cp1251ToUtf8(Utf8ToCp1251(stored))));
    const IniFile written = IniFile::Parse(ini.Serialise());
    KOVL_FUZZ_CHECK(written.ReadString(target.section, target.key, "") == expected);

    const int number = static_cast<int>(choice & 0x7F) - 64;
    ini.WriteInteger(target.section, target.key, number);
    KOVL_FUZZ_CHECK(ini.ReadInteger(target.section, target.key, 0) == number);
    ini.WriteBool(target.section, target.key, (choice & 1) != 0);
    KOVL_FUZZ_CHECK(ini.ReadBool(target.section, target.key, (choice & 1) == 0) ==
                    ((choice & 1) != 0));
    return 0;
}
