/*
 * Translates text between Windows-1251 and UTF-8 through one table for the upper 128 bytes.
 * Decoding looks a byte up directly; encoding uses a reverse table derived from the same data at
 * first use, so the two directions cannot drift apart. The encoder writes into space reserved up
 * front, with a fast path for ASCII, another for two-byte characters and a strict general decoder
 * for the rest. Bad input never stops a conversion.
 */
#include "model/cp1251.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "model/utf8.h"

namespace kovl {
namespace {

// Indexed by byte - 0x80: byte 0xC0 is entry 64, U+0410. 0xFFFD marks the byte without a
// character.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Byte of every code point of the Basic Multilingual Plane ('?' where Windows-1251 has none),
// built once: documents of several megabytes go through here.
const std::array<char, 0x10000>& EncodeTable() {
    // A function-local static is initialised once even when several threads arrive together, and
    // is only read afterwards.
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t{};
        t.fill('?');
        for (char32_t cp = 0; cp < 0x80; ++cp)
            t[cp] = static_cast<char>(cp);
        // The unassigned entry is skipped, so U+FFFD encodes as '?' and not as 0x98; that byte
        // does not survive a round trip.
        for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
            if (kUpperHalf[i] != 0xFFFD)
                t[kUpperHalf[i]] = static_cast<char>(0x80 + i);
        }
        // The group separators of glibc's locales (narrow no-break space in ru_RU, figure
        // space) have no byte of their own; the no-break space reads the same.
        t[0x202F] = static_cast<char>(0xA0);
        t[0x2007] = static_cast<char>(0xA0);
        return t;
    }();
    return table;
}

char EncodeCodePoint(char32_t cp) {
    // The table ends at U+FFFF, so the test also guards the index.
    return cp < 0x10000 ? EncodeTable()[cp] : '?';
}

} // namespace

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // Two bytes per character cover Cyrillic; signs such as the euro need three, and the string
    // then grows by itself.
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) {
        // Plain char may be signed; without the cast, bytes from 0x80 on would compare as negative
        // and be taken for ASCII.
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80)
            out.push_back(c);
        else
            AppendUtf8(out, kUpperHalf[byte - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    AppendUtf8AsCp1251(out, utf8);
    return out;
}

void AppendUtf8AsCp1251(std::string& out, std::string_view utf8) {
    // Existing contents stay in front. The resize may move the buffer, so `utf8` must not be a
    // view into `out`.
    const std::size_t start = out.size();
    out.resize(start + utf8.size()); // never longer than its UTF-8 form
    char* const begin = out.data();
    char* put = begin + start;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Markup is mostly ASCII: copy it eight bytes at a time.
        while (i + 8 <= utf8.size()) {
            std::uint64_t word;
            // memcpy allows a load from any alignment. The mask tests the top bit of all eight
            // bytes, so byte order does not matter.
            std::memcpy(&word, utf8.data() + i, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            // At least one input byte is consumed per output byte, so the write position cannot
            // pass the reserved end.
            std::memcpy(put, &word, 8);
            put += 8;
            i += 8;
        }
        if (i >= utf8.size())
            break;
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // Cyrillic letters take two bytes; such a pair (from C2 on) can never be malformed.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < utf8.size() &&
            (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
            *put++ = EncodeCodePoint(static_cast<char32_t>(
                ((lead & 0x1F) << 6) | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3F)));
            // For D0 96 the pair gives (0x10 << 6) | 0x16 = U+0416, which is stored as byte 0xC6.
            i += 2;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            *put++ = static_cast<char>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // Lead bytes C0 and C1 arrive here too, as does a two-byte lead with a bad or missing
            // second byte; the checks below refuse them.
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            *put++ = '?';
            ++i;
            continue;
        }
        bool wellFormed = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; wellFormed && k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                wellFormed = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values above U+10FFFF are malformed too.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by the number of continuation bytes: E0 80 80 decodes to 0, below 0x800, and is
        // refused.
        if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            wellFormed = false;
        if (!wellFormed) {
            *put++ = '?';
            // Only the lead byte is skipped, so a good character after it is kept: E2 41 becomes
            // "?A".
            ++i;
            continue;
        }
        *put++ = EncodeCodePoint(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    // Cuts off the reserve left over by multi-byte characters.
    out.resize(static_cast<std::size_t>(put - begin));
}

} // namespace kovl
