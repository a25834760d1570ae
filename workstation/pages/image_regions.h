#pragma once
// Which region of the recorder image a byte belongs to, as the image grid colours it, and the
// hexadecimal texts the grid's address field and cells are read back from. No Qt here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kovl {

struct RegionColour {
    bool coloured = false;
    std::uint32_t rgb = 0; // 0xRRGGBB
};

// The device tools write colours as $BBGGRR; the grid wants 0xRRGGBB.
constexpr std::uint32_t BgrToRgb(std::uint32_t bgr) {
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

inline constexpr std::size_t kImageGridColumns = 16; // bytes per grid row

// Colour of the cell showing `byte` at image offset `offset`. In the two rings the 22-byte
// records alternate; the record number counts from 0 at the start of the ring and the "odd"
// colour goes to odd record numbers, so each ring starts with the "even" colour.
RegionColour ImageCellColour(std::size_t offset, std::uint8_t byte);

struct LegendEntry {
    std::string_view caption; // exact, trailing spaces included
    std::uint32_t rgb;        // swatch colour, 0xRRGGBB
    std::size_t row;          // grid row the swatch jumps to (row 0 is the header row)
};

// Swatches Shape1..Shape16 in order. A ring's swatch shows the colour of its first record.
extern const std::array<LegendEntry, 16> kImageLegend;

// Hexadecimal text, upper or lower case, with an optional trailing "H"/"h". Empty text, any other
// character or a value beyond 32 bits gives 0.
std::size_t ParseHexAddress(std::string_view text);

// A grid cell read back: the same reading, low 8 bits kept ("1FF" is 0xFF, "G0" and "" are 0).
std::uint8_t ParseHexCell(std::string_view text);

// Row showing `address`: row 0 is the header row.
constexpr std::size_t GridRowForAddress(std::size_t address) {
    return address / kImageGridColumns + 1;
}

} // namespace kovl
