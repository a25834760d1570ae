/*
 * Trims a view from both ends with one shared loop and a predicate per function; the result points
 * into the caller's text and must not outlive it.
 */
#include "model/text_trim.h"

namespace kovl {
namespace {

template <class Trimmed> std::string_view TrimWhile(std::string_view text, Trimmed trimmed) {
    while (!text.empty() && trimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    return TrimWhile(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view TrimSpaceAndControls(std::string_view text) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as controls.
    return TrimWhile(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace kovl
