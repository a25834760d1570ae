#pragma once
// Trimming texts typed by users or read from files.

#include <string_view>

namespace kovl {

// Without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);
// Without leading and trailing white space and control characters (every byte up to ' ').
std::string_view TrimSpaceAndControls(std::string_view text);

} // namespace kovl
