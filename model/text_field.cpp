/*
 * Converts between UTF-8 and fixed-width slots in a byte buffer. Both directions clip the slot to
 * the buffer, so an offset past the end reads as empty text and writes nothing.
 */
#include "model/text_field.h"

#include <algorithm>

#include "model/cp1251.h"

namespace kovl {

std::string ReadTextField(ConstBytes bytes, std::size_t offset, std::size_t width) {
    if (offset >= bytes.size())
        return {};
    // With 10 bytes, offset 8 and width 4, the field shrinks to 2.
    width = std::min(width, bytes.size() - offset);
    const auto field = bytes.subspan(offset, width);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    const std::string raw(field.begin(), end);
    return Cp1251ToUtf8(raw);
}

void WriteTextField(MutableBytes bytes, std::size_t offset, std::size_t width,
                    std::string_view utf8) {
    if (offset >= bytes.size())
        return;
    width = std::min(width, bytes.size() - offset);
    auto field = bytes.subspan(offset, width);
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    const std::string encoded = Utf8ToCp1251(utf8);
    // A text that fills the width leaves no terminating zero, which ReadTextField accepts.
    std::copy_n(encoded.begin(), std::min(encoded.size(), width), field.begin());
}

} // namespace kovl
