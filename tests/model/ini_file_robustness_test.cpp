// Settings files as they come from outside: other encodings, binary or huge files, control
// characters, FIFOs, and files far larger than any real one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <future>
#include <string>
#include <unistd.h>

#include "model/cp1251.h"
#include "model/error_reason.h"
#include "model/ini_file.h"
#include "tests/model/scratch_folder.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;
using test::WriteRaw;

// UTF-8 (Basic Multilingual Plane only) as UTF-16 bytes.
std::string Utf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    // The index moves on by the length of the sequence just decoded, so the input has to be
    // well-formed UTF-8 with complete sequences.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        char32_t cp = b;
        std::size_t length = 1;
        // The lead byte tells the length: from 0xE0 three bytes, from 0xC0 two, below that plain
        // ASCII. The order of the tests matters, as 0xE0 also satisfies the second one.
        if (b >= 0xE0) {
            cp = (b & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
            length = 3;
        } else if (b >= 0xC0) {
            // For "И", bytes D0 98, this gives 0x10 << 6 | 0x18 = 0x0418, emitted as 18 04 in
            // little-endian order. Masking with 0x3F also removes the sign bits where char is
            // signed.
            cp = (b & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
            length = 2;
        }
        const char high = static_cast<char>(cp >> 8), low = static_cast<char>(cp & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
        i += length;
    }
    return out;
}

// The text takes every branch of Utf16: ASCII, two-byte Cyrillic and the three-byte "№". "Ё" and
// "Ђ" lie outside the contiguous Cyrillic block of Windows-1251, so a conversion by a fixed offset
// alone would fail.
constexpr std::string_view kText = "; настройки\r\n[Naladchik]\r\nFIO=Иванов Ё. Ђ\r\n"
                                   "[Главная]\r\nКлюч=значение №5\r\n";

TEST(IniFileEncodings, EveryEncodingAnEditorSavesReadsTheSame) {
    const std::string utf8(kText);
    // The entries without a mark can be told apart only by their content.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Windows-1251", Utf8ToCp1251(utf8)},
        {"UTF-8", utf8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16LE with mark", "\xFF\xFE" + Utf16(utf8, false)},
        {"UTF-16LE", Utf16(utf8, false)},
        {"UTF-16BE with mark", "\xFE\xFF" + Utf16(utf8, true)},
        {"UTF-16BE", Utf16(utf8, true)},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        const fs::path path = folder / "KOVL.INI";
        WriteRaw(path, c.bytes);
        const auto loaded = IniFile::Load(path);
        ASSERT_TRUE(loaded.ok()) << c.name << ": " << loaded.message();
        const IniFile& ini = loaded.value();
        EXPECT_FALSE(ini.Damaged()) << c.name;
        EXPECT_EQ(ini.ReadString("Naladchik", "FIO", "-"), "Иванов Ё. Ђ") << c.name;
        // Asked for in a different letter case than written, so case folding has to work after
        // each kind of decoding.
        EXPECT_EQ(ini.ReadString("главная", "КЛЮЧ", "-"), "значение №5") << c.name;
        // Saved back in the format's own code page.
        EXPECT_EQ(ini.Serialise(), Utf8ToCp1251("[Naladchik]\r\nFIO=Иванов Ё. Ђ\r\n\r\n"
                                                "[Главная]\r\nКлюч=значение №5\r\n"))
            << c.name;
    }
}

TEST(IniFileEncodings, BinaryAndOverSizeFilesAreDamagedAndGiveDefaults) {
    ScratchFolder folder;
    std::string noise;
    // A fixed seed yields the same noise on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // periods.
        noise += static_cast<char>(state >> 24);
    }
    // The running test program serves as a real binary file; its first 8192 bytes are enough.
    std::string executable = test::ReadRaw("/proc/self/exe").substr(0, 8192);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"noise", "[Main]\r\nNaladchik=x\r\n" + noise},
        {"zeros after a power cut", std::string(4096, '\0')},
        {"a program", executable},
    };
    for (const auto& c : cases) {
        WriteRaw(folder / "KOVL.INI", c.bytes);
        const auto loaded = IniFile::Load(folder / "KOVL.INI");
        // Damage is not a load failure: the result is ok and carries a flag, so the caller can go
        // on with defaults and tell the user.
        ASSERT_TRUE(loaded.ok()) << c.name << ": " << loaded.message();
        EXPECT_TRUE(loaded.value().Damaged()) << c.name;
        // The noise case begins with a perfectly valid Naladchik=x, yet the default comes back:
        // nothing is salvaged from a damaged file.
        EXPECT_EQ(loaded.value().ReadString("Main", "Naladchik", "Мастер"), "Мастер") << c.name;
    }

    // 16 MB and one byte, sparse: one byte more than a settings file may have.
    WriteRaw(folder / "KOVL.INI", "[Main]\r\nNaladchik=x\r\n");
    fs::resize_file(folder / "KOVL.INI", 16 * 1024 * 1024 + 1);
    const auto huge = IniFile::Load(folder / "KOVL.INI");
    ASSERT_TRUE(huge.ok());
    EXPECT_TRUE(huge.value().Damaged());
    EXPECT_EQ(huge.value().ReadString("Main", "Naladchik", "Мастер"), "Мастер");

    EXPECT_EQ(DamagedSettingsMessage("/opt/kovl/KOVL.INI"),
              "Файл настроек «/opt/kovl/KOVL.INI» повреждён, поэтому используются значения "
              "по умолчанию.");
}

TEST(IniFileEncodings, ControlCharactersNeverReachAValue) {
    // A stray CR, a NUL, an escape sequence, a tab, a DEL; few enough for a hand-edited file.
    const std::string line = std::string("FIO=a\rb") + '\0' + "c\x1B[31md\te\x7F" + "f\r\n";
    // Parsing text and reading file bytes are separate ways in, and both have to clean the values
    // without calling the file damaged.
    for (const IniFile& ini :
         {IniFile::Parse("[N]\r\n" + line), IniFile::FromFileBytes("[N]\r\n" + line),
          IniFile::FromFileBytes("[N]\r\nFIO=a\xC2\x85"
                                 "b\r\n")}) { // C1 NEL, in UTF-8
        EXPECT_FALSE(ini.Damaged());
        const std::string value = ini.ReadString("N", "FIO", "");
        EXPECT_FALSE(value.empty());
        for (const char c : value) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and fail
            // this check.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << value;
            EXPECT_NE(c, '\x7F') << value;
        }
        // This control character takes two bytes in UTF-8, neither below 0x20, so the loop above
        // cannot notice it.
        EXPECT_EQ(value.find("\xC2\x85"), std::string::npos);
    }
    // Each control character becomes one space, so a lone CR does not end the line, and the "[31m"
    // of the escape sequence stays as harmless text.
    EXPECT_EQ(IniFile::Parse("[N]\r\n" + line).ReadString("N", "FIO", ""), "a b c [31md e f");

    IniFile written;
    // Values are cleaned when written, not just when saved, so memory and file agree.
    written.WriteString("N", "FIO", std::string("x\ty") + '\0' + "z\x1B");
    EXPECT_EQ(written.ReadString("N", "FIO", ""), "x y z ");
    EXPECT_EQ(written.Serialise(), "[N]\r\nFIO=x y z \r\n");
}

TEST(IniFileEncodings, AHundredThousandKeysAreAllThere) {
    // Looking for a repeat of each key by scanning all earlier ones would take about five billion
    // comparisons at this count.
    std::string keys;
    for (int i = 0; i < 100000; ++i)
        keys += "Key" + std::to_string(i) + "=\xE7\xED\xE0\xF7\xE5\xED\xE8\xE5 " +
                std::to_string(i) + "\r\n"; // "значение N"
    const IniFile ini = IniFile::FromFileBytes("[Main]\r\n" + keys +
                                               "[Other]\r\nkey5=other\r\n[MAIN]\r\nKEY7=again\r\n");
    // Key7 is among those checked because the later [MAIN] repeats it with another value, which
    // must not win.
    for (const int i : {0, 1, 7, 49999, 99999})
        EXPECT_EQ(ini.ReadString("main", "key" + std::to_string(i), "-"),
                  "значение " + std::to_string(i));
    EXPECT_EQ(ini.ReadString("Other", "Key5", "-"), "other");
    EXPECT_EQ(ini.ReadString("Main", "Key100000", "-"), "-");
    // The repeated section joins the first; its repeated key is dropped.
    EXPECT_EQ(ini.Serialise(), "[Main]\r\n" + keys + "\r\n[Other]\r\nkey5=other\r\n");
}

TEST(IniFileEncodings, AFifoIsRefusedAtOnce) {
    ScratchFolder folder;
    const fs::path fifo = folder / "KOVL.INI";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto loading = std::async(std::launch::async, [fifo] { return IniFile::Load(fifo); });
    // The verdict is kept and asserted only after the thread has been released and collected.
    const bool hung = loading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
    if (hung) { // release the reader so the test ends
        // O_NONBLOCK keeps this open from blocking if the reader has gone in the meantime.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    const auto loaded = loading.get();
    EXPECT_FALSE(hung);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.kind(), FailureKind::File);
    EXPECT_EQ(loaded.message(),
              "Не удалось открыть файл «" + fifo.string() + "»: " + kNotRegularFileReason);
}

} // namespace
} // namespace kovl
