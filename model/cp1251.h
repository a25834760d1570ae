#pragma once
// The one Windows-1251 <-> UTF-8 converter of the project. Everything inside the image, on the
// wire and in the settings files is Windows-1251; everything in memory is UTF-8.

#include <string>
#include <string_view>

namespace kovl {

// Every byte maps to a character; the one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Characters without a Windows-1251 byte, and malformed UTF-8, become '?'; the narrow no-break
// and figure spaces (thousands separators of some locales) become the no-break space 0xA0.
std::string Utf8ToCp1251(std::string_view utf8);
// The same, appended to `out` (documents are converted line by line into one buffer).
void AppendUtf8AsCp1251(std::string& out, std::string_view utf8);

} // namespace kovl
