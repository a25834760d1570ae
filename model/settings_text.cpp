/*
 * Turns the raw bytes of a settings file into UTF-8 and records which encoding they were in.
 * Detection runs from the strongest evidence to the weakest: a byte-order mark, then the pattern
 * of zero bytes, then UTF-8 validity, with Windows-1251 as the fallback. Only the converted text
 * is tested for being binary, so one test serves all encodings. Decoding leaves stray control
 * characters in place; blanking them is a separate pass over the result.
 */
#include "model/settings_text.h"

#include <cstddef>
#include <cstdint>

#include "model/cp1251.h"
#include "model/utf8.h"

namespace kovl {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kStrayControls = 8;

// Plain char may be signed, in which case bytes from 0x80 up would compare as negative; all range
// tests therefore go through this cast. The index is not checked.
std::uint8_t Byte(std::string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(text[at]);
}

// Length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates, at most
// U+10FFFF), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const std::uint8_t lead = Byte(text, at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Only the second byte can have a narrower range than 0x80 to 0xBF; it is tightened below for
    // the four lead bytes that need it.
    std::uint8_t low = 0x80, high = 0xBF; // range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and 0x80 to 0xBF are continuation
    // bytes, so both groups fall through to the 0 result.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which fits in two
        // bytes.
        if (lead == 0xE0)
            low = 0xA0;
        // 0xED followed by 0xA0 or more would encode the surrogates U+D800 to U+DFFF.
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would encode a value under U+10000, which fits in
        // three bytes.
        if (lead == 0xF0)
            low = 0x90;
        // 0xF4 followed by 0x90 or more would go past U+10FFFF.
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this check also keeps the loop below
    // inside the text.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = Byte(text, at + i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// Valid UTF-8 that is not plain ASCII (which reads the same in Windows-1251).
bool LooksLikeUtf8(std::string_view text) {
    bool multiByte = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        multiByte = multiByte || length > 1;
        at += length;
    }
    return multiByte;
}

// Malformed sequences become U+FFFD, so later steps only ever see valid UTF-8.
std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            // Advancing a single byte lets decoding pick up again at the next good character: E2
            // 82 41 gives two replacement characters and then "A".
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const char32_t first = Byte(bytes, 2 * i), second = Byte(bytes, 2 * i + 1);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            // Each half of the pair carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            // The low half is already used; without this step it would be read again as an
            // unpaired surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    // An odd last byte is half a unit, so it is marked as damage rather than dropped silently.
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, kReplacement);
    return out;
}

// Zero bytes in the high halves of one byte order, almost none in the other.
bool ZeroHighBytes(std::string_view bytes, bool bigEndian) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    std::size_t high = 0, low = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool firstZero = bytes[i] == '\0', secondZero = bytes[i + 1] == '\0';
        high += bigEndian ? firstZero : secondZero;
        low += bigEndian ? secondZero : firstZero;
    }
    const std::size_t characters = bytes.size() / 2;
    // At least a quarter of the characters need a zero high byte, and zero low bytes may be at
    // most an eighth of that count. With 100 characters and 30 zero high bytes, 3 zero low bytes
    // pass (24 <= 30) and 4 do not (32 > 30). Data made of zeros alone fails in both byte orders,
    // as the two counts are equal.
    return high * 4 >= characters && low * 8 <= high;
}

bool IsControl(std::uint8_t b) {
    return b < 0x20 || b == 0x7F;
}

// The share is taken of the UTF-8 length in bytes: in 640 bytes, 20 controls still count as text
// (640 > 640 is false) and 21 make it binary.
bool MostlyControl(std::string_view utf8) {
    std::size_t controls = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const std::uint8_t b = Byte(utf8, at);
        if (IsControl(b) && b != '\t' && b != '\r' && b != '\n')
            ++controls;
        else if (b == 0xC2 && at + 1 < utf8.size() && Byte(utf8, at + 1) >= 0x80 &&
                 Byte(utf8, at + 1) <= 0x9F)
            ++controls; // C1
    }
    // A few stray ones are a hand-edited file's; they are blanked, not taken as damage.
    return controls > kStrayControls && controls * 32 > utf8.size();
}

} // namespace

SettingsText DecodeSettingsText(std::string_view bytes) {
    SettingsText text;
    if (bytes.starts_with(kUtf8Mark)) {
        text.encoding = TextEncoding::Utf8;
        text.utf8 = ValidUtf8(bytes.substr(kUtf8Mark.size()));
    } else if (bytes.starts_with(kUtf16LittleEndianMark)) {
        text.encoding = TextEncoding::Utf16LittleEndian;
        text.utf8 = Utf16ToUtf8(bytes.substr(kUtf16LittleEndianMark.size()), false);
    } else if (bytes.starts_with(kUtf16BigEndianMark)) {
        text.encoding = TextEncoding::Utf16BigEndian;
        text.utf8 = Utf16ToUtf8(bytes.substr(kUtf16BigEndianMark.size()), true);
    } else if (ZeroHighBytes(bytes, false)) {
        text.encoding = TextEncoding::Utf16LittleEndian;
        text.utf8 = Utf16ToUtf8(bytes, false);
    } else if (ZeroHighBytes(bytes, true)) {
        text.encoding = TextEncoding::Utf16BigEndian;
        text.utf8 = Utf16ToUtf8(bytes, true);
    } else if (LooksLikeUtf8(bytes)) {
        text.encoding = TextEncoding::Utf8;
        text.utf8 = std::string(bytes);
    } else {
        // Plain ASCII without a mark also ends here, and the encoding keeps its default of
        // Windows1251.
        text.utf8 = Cp1251ToUtf8(bytes);
    }
    // The encoding found above stays set even when the text is dropped as binary.
    if (MostlyControl(text.utf8)) {
        text.binary = true;
        text.utf8.clear();
    }
    return text;
}

void BlankControlCharacters(std::string& utf8, bool keepLineFeeds) {
    // Rewrites the string in place. The write index never overtakes the read index, because a
    // character is either copied or shrinks to one space: "A", C2 85, "B" goes from four bytes to
    // the three of "A B".
    std::size_t out = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto b = static_cast<std::uint8_t>(utf8[at]);
        if (IsControl(b) && !(keepLineFeeds && b == '\n')) {
            utf8[out++] = ' ';
        } else if (b == 0xC2 && at + 1 < utf8.size() &&
                   static_cast<std::uint8_t>(utf8[at + 1]) >= 0x80 &&
                   static_cast<std::uint8_t>(utf8[at + 1]) <= 0x9F) {
            utf8[out++] = ' '; // a C1 control, two bytes in UTF-8
            ++at;
        } else {
            utf8[out++] = utf8[at];
        }
    }
    // Cuts off the old bytes left over when two-byte controls shrank.
    utf8.resize(out);
}

} // namespace kovl
