/*
 * Moves integers, floats and single bits between byte buffers and host values. The wider accessors
 * are built from the 8-bit pair, which holds the bounds check, so a value that straddles the end
 * is handled byte by byte. Signed and float forms reinterpret the bits of the unsigned ones. No
 * accessor reports a miss; a caller that must tell a real zero from an absent field asks FitsIn
 * first.
 */
#pragma once
// Little-endian readers and writers over byte spans. Fields in the recorder image are packed
// without alignment, so every access goes byte by byte. Reads outside the span give zero and
// writes outside it are dropped: no outside offset can reach beyond the buffer.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kovl {

using ConstBytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// The bytes of a text that a file holds as it stands (a document, a settings file), for writing.
inline ConstBytes TextBytes(std::string_view text) {
    // The span only borrows the text, which must outlive it.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline bool FitsIn(ConstBytes bytes, std::size_t offset, std::size_t width) {
    // The order matters: once the offset is known to be within the size, the subtraction cannot
    // wrap, whereas offset + width could overflow. With 10 bytes, offset 8 and width 4 fail
    // because 4 > 2.
    return offset <= bytes.size() && width <= bytes.size() - offset;
}

inline std::uint8_t ReadU8(ConstBytes bytes, std::size_t offset) {
    return offset < bytes.size() ? bytes[offset] : 0;
}
inline std::int8_t ReadI8(ConstBytes bytes, std::size_t offset) {
    return static_cast<std::int8_t>(ReadU8(bytes, offset));
}
inline std::uint16_t ReadU16(ConstBytes bytes, std::size_t offset) {
    // Bytes 34 12 give 0x1234. If only the first lies inside the span, the high byte counts as
    // zero and the result is 0x0034.
    return static_cast<std::uint16_t>(ReadU8(bytes, offset) | (ReadU8(bytes, offset + 1) << 8));
}
inline std::int16_t ReadI16(ConstBytes bytes, std::size_t offset) {
    return static_cast<std::int16_t>(ReadU16(bytes, offset));
}
inline std::uint32_t ReadU32(ConstBytes bytes, std::size_t offset) {
    // The high half is widened to unsigned before the shift, so its top bit never passes through a
    // signed type.
    return static_cast<std::uint32_t>(ReadU16(bytes, offset)) |
           (static_cast<std::uint32_t>(ReadU16(bytes, offset + 2)) << 16);
}
inline std::int32_t ReadI32(ConstBytes bytes, std::size_t offset) {
    return static_cast<std::int32_t>(ReadU32(bytes, offset));
}
inline float ReadF32(ConstBytes bytes, std::size_t offset) {
    // The four bytes are taken as the float's bit pattern, not converted as a number: 00 00 80 3F
    // reads as 1.0.
    return std::bit_cast<float>(ReadU32(bytes, offset));
}

inline void WriteU8(MutableBytes bytes, std::size_t offset, std::uint8_t value) {
    if (offset < bytes.size())
        bytes[offset] = value;
}
inline void WriteI8(MutableBytes bytes, std::size_t offset, std::int8_t value) {
    WriteU8(bytes, offset, static_cast<std::uint8_t>(value));
}
inline void WriteU16(MutableBytes bytes, std::size_t offset, std::uint16_t value) {
    // Each byte is checked on its own, so a value across the end is written in part.
    WriteU8(bytes, offset, static_cast<std::uint8_t>(value & 0xFF));
    WriteU8(bytes, offset + 1, static_cast<std::uint8_t>(value >> 8));
}
inline void WriteI16(MutableBytes bytes, std::size_t offset, std::int16_t value) {
    WriteU16(bytes, offset, static_cast<std::uint16_t>(value));
}
inline void WriteU32(MutableBytes bytes, std::size_t offset, std::uint32_t value) {
    WriteU16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    WriteU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}
inline void WriteI32(MutableBytes bytes, std::size_t offset, std::int32_t value) {
    WriteU32(bytes, offset, static_cast<std::uint32_t>(value));
}
inline void WriteF32(MutableBytes bytes, std::size_t offset, float value) {
    WriteU32(bytes, offset, std::bit_cast<std::uint32_t>(value));
}

// Runs of consecutive values (spectra, capacities, counters).
template <std::size_t N>
void ReadF32Array(ConstBytes bytes, std::size_t offset, std::array<float, N>& out) {
    // The count comes from the array type, and each element is assigned: those beyond the span
    // become 0.0 instead of keeping old contents.
    for (std::size_t i = 0; i < N; ++i)
        out[i] = ReadF32(bytes, offset + 4 * i);
}
template <std::size_t N>
void WriteF32Array(MutableBytes bytes, std::size_t offset, const std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        WriteF32(bytes, offset + 4 * i, values[i]);
}
template <std::size_t N>
void ReadU32Array(ConstBytes bytes, std::size_t offset, std::array<std::uint32_t, N>& out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = ReadU32(bytes, offset + 4 * i);
}
template <std::size_t N>
void WriteU32Array(MutableBytes bytes, std::size_t offset,
                   const std::array<std::uint32_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        WriteU32(bytes, offset + 4 * i, values[i]);
}

inline bool GetBit(std::uint8_t byte, int bit) {
    // Bit 0 is the lowest; the index is expected to be 0..7.
    return ((byte >> bit) & 1U) != 0;
}
inline std::uint8_t WithBit(std::uint8_t byte, int bit, bool on) {
    const auto mask = static_cast<std::uint8_t>(1U << bit);
    // Other bits stay as they are: setting bit 1 of 0x05 gives 0x07, clearing bit 0 of that gives
    // 0x06. The cast returns the int result of the operators to a byte.
    return static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

} // namespace kovl
