#pragma once
// A Windows metafile (.wmf, with the placeable header that programs use to size it) written
// record by record: pens, brushes and fonts as GDI objects, rectangles, polylines, text and a
// clip rectangle. Enough for a chart picture; coordinates are logical units of the picture.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kovl {

struct MetafileColor {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct MetafilePoint {
    int x = 0, y = 0;
};

struct MetafileRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Record functions, as in the format.
enum class MetafileRecord : std::uint16_t {
    Eof = 0x0000,
    SaveDc = 0x001E,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    RestoreDc = 0x0127,
    DeleteObject = 0x01F0,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polyline = 0x0325,
    IntersectClipRect = 0x0416,
    Rectangle = 0x041B,
    TextOut = 0x0521,
};

inline constexpr std::uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
inline constexpr std::size_t kPlaceableHeaderSize = 22;
inline constexpr std::size_t kMetafileHeaderSize = 18;

// Text alignment flags.
inline constexpr std::uint16_t kAlignLeft = 0, kAlignRight = 2, kAlignCenter = 6;
inline constexpr std::uint16_t kAlignTop = 0, kAlignBottom = 8, kAlignBaseline = 24;

class MetafileWriter {
  public:
    // A picture `width` x `height` logical units, `unitsPerInch` of them to the inch. Sizes are
    // clamped to the 16-bit coordinates of the format.
    MetafileWriter(int width, int height, int unitsPerInch);

    enum class PenStyle : std::uint16_t { Solid = 0, Dash = 1, Dot = 2, Null = 5 };
    // Each returns the object's index; an index is reused after Delete, as GDI does.
    int CreatePen(MetafileColor color, int width, PenStyle style = PenStyle::Solid);
    int CreateSolidBrush(MetafileColor color);
    int CreateHollowBrush();
    // Height in logical units; the face name is cut to 31 bytes. Cyrillic character set.
    int CreateFont(int height, bool bold, std::string_view faceName);
    void Select(int object);
    void Delete(int object);

    void SetTextColor(MetafileColor color);
    void SetTextAlign(std::uint16_t flags);
    void SetTransparentBackground();
    void SaveDc();
    void RestoreDc();
    void IntersectClip(const MetafileRect& rect);

    void Rectangle(const MetafileRect& rect);
    // Long lines are split into records of at most kMaxPolylinePoints, each starting at the
    // last point of the one before, so the line stays unbroken.
    void Polyline(const std::vector<MetafilePoint>& points);
    // UTF-8 in; written as Windows-1251.
    void TextOut(int x, int y, std::string_view utf8);

    // The whole file: placeable header, metafile header, the records, the end record.
    std::vector<std::uint8_t> Finish() const;

    static constexpr std::size_t kMaxPolylinePoints = 8000;

  private:
    void Record(MetafileRecord function, const std::vector<std::uint16_t>& parameters);
    int TakeObjectSlot();

    int width_, height_, unitsPerInch_;
    std::vector<std::uint16_t> records_; // in 16-bit words, as the format counts
    std::vector<bool> slots_;            // object table: in use
    std::size_t maxRecordWords_ = 3;
};

} // namespace kovl
