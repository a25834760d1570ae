#pragma once
// Fixed-width, zero-padded Windows-1251 text fields of the image.

#include <cstddef>
#include <string>
#include <string_view>

#include "model/bytes.h"

namespace kovl {

// The field's bytes up to the first zero (or the whole width), as UTF-8.
std::string ReadTextField(ConstBytes bytes, std::size_t offset, std::size_t width);

// Clears the whole field, then copies at most `width` bytes of the Windows-1251 form of `utf8`.
void WriteTextField(MutableBytes bytes, std::size_t offset, std::size_t width,
                    std::string_view utf8);

} // namespace kovl
