#pragma once
// The text of a settings file as editors save it: Windows-1251 (the format's own), UTF-8, or
// UTF-16 in either byte order, each with or without a byte-order mark. Content that is none of
// these counts as binary.

#include <string>
#include <string_view>

namespace kovl {

enum class TextEncoding { Windows1251, Utf8, Utf16LittleEndian, Utf16BigEndian };

struct SettingsText {
    TextEncoding encoding = TextEncoding::Windows1251;
    bool binary = false;
    std::string utf8; // the whole text, the byte-order mark removed; empty when binary
};

// Without a mark: UTF-16 when zero bytes fill the high half of the characters in one byte order
// (the brackets, "=" and line ends of any settings file are ASCII); UTF-8 when the bytes are
// valid UTF-8 and not all ASCII; Windows-1251 otherwise. Binary: more than 8 control characters
// (NUL included; tab, CR and LF are not) that make up more than one character in 32.
SettingsText DecodeSettingsText(std::string_view bytes);

// Control characters (C0, DEL and C1) become spaces, one space per character, so a CR, a NUL or
// an escape sequence in a value never reaches a document or splits a line of the file. Line
// feeds are kept when asked, for splitting a whole text into lines.
void BlankControlCharacters(std::string& utf8, bool keepLineFeeds);

} // namespace kovl
