/*
 * Builds a metafile in memory. Each drawing call appends one or more records to a single vector of
 * 16-bit words; Finish puts the two headers in front, adds the end record and turns the words into
 * bytes. The create calls also keep a copy of the object table that a player will build, so the
 * indices they return match the player's. Records are replayed in call order, so pens, colours and
 * clips affect only what is drawn after them.
 */
#include "reports/windows_metafile.h"

#include <algorithm>
#include <string>

#include "model/cp1251.h"

namespace kovl {

namespace {

constexpr std::uint16_t kRussianCharset = 204;
constexpr std::uint16_t kMapAnisotropic = 8;
constexpr std::uint16_t kTransparent = 1;
constexpr std::uint16_t kBrushSolid = 0, kBrushNull = 1;

// Out-of-range values stick to the edge instead of wrapping to the opposite side: 40000 becomes
// 32767. Negative values keep their two's complement form, so -1 is 0xFFFF.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, -32768, 32767));
}

std::uint16_t Low(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}
std::uint16_t High(std::uint32_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}

// Red sits in the lowest byte. Red 255, green 128, blue 0 gives 0x000080FF, stored as the words
// 0x80FF and 0x0000.
std::uint32_t ColorRef(MetafileColor color) {
    return static_cast<std::uint32_t>(color.red) | (static_cast<std::uint32_t>(color.green) << 8) |
           (static_cast<std::uint32_t>(color.blue) << 16);
}

void AppendColor(std::vector<std::uint16_t>& words, MetafileColor color) {
    words.push_back(Low(ColorRef(color)));
    words.push_back(High(ColorRef(color)));
}

// Bytes packed two to a word, low byte first, padded with a zero byte to a whole word.
void AppendBytes(std::vector<std::uint16_t>& words, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The unsigned cast matters for Cyrillic bytes above 0x7F: as signed chars they would
        // extend their sign over the other half of the word. "ABC" becomes 0x4241 and 0x0043.
        const auto low = static_cast<std::uint8_t>(bytes[i]);
        const auto high = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) : 0;
        words.push_back(static_cast<std::uint16_t>(low | (high << 8)));
    }
}

// Splitting by shifts gives low byte first whatever the byte order of the host.
void PutWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

void PutDouble(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutWord(out, Low(value));
    PutWord(out, High(value));
}

} // namespace

MetafileWriter::MetafileWriter(int width, int height, int unitsPerInch)
    : width_(std::clamp(width, 1, 32767)), height_(std::clamp(height, 1, 32767)),
      unitsPerInch_(std::clamp(unitsPerInch, 1, 32767)) {
    // The mapping mode comes first because GDI ignores window extents in its fixed-scale modes.
    // With this mode a player can stretch the picture to any frame.
    Record(MetafileRecord::SetMapMode, {kMapAnisotropic});
    // Parameters go in reverse order: y before x.
    Record(MetafileRecord::SetWindowOrg, {0, 0});
    Record(MetafileRecord::SetWindowExt, {Word(height_), Word(width_)});
}

void MetafileWriter::Record(MetafileRecord function, const std::vector<std::uint16_t>& parameters) {
    // The size counts the whole record in words: two for the size itself, one for the function,
    // then the parameters. SetMapMode with its one parameter has size 4.
    const std::uint32_t size = static_cast<std::uint32_t>(3 + parameters.size());
    records_.push_back(Low(size));
    records_.push_back(High(size));
    records_.push_back(static_cast<std::uint16_t>(function));
    records_.insert(records_.end(), parameters.begin(), parameters.end());
    maxRecordWords_ = std::max<std::size_t>(maxRecordWords_, size);
}

// A player puts each new object in the lowest free slot, and this repeats that choice. It must
// therefore run exactly once per create record. With 0, 1 and 2 in use, Delete(1) makes the next
// object 1 again.
int MetafileWriter::TakeObjectSlot() {
    const auto free = std::find(slots_.begin(), slots_.end(), false);
    if (free != slots_.end()) {
        *free = true;
        return static_cast<int>(free - slots_.begin());
    }
    // The table never shrinks, so its size is the largest number of objects alive at once, which
    // Finish writes to the header.
    slots_.push_back(true);
    return static_cast<int>(slots_.size() - 1);
}

int MetafileWriter::CreatePen(MetafileColor color, int width, PenStyle style) {
    // The width is stored as a point, whose y part is unused and stays 0.
    std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(style), Word(width), 0};
    AppendColor(words, color);
    Record(MetafileRecord::CreatePenIndirect, words);
    return TakeObjectSlot();
}

int MetafileWriter::CreateSolidBrush(MetafileColor color) {
    std::vector<std::uint16_t> words = {kBrushSolid};
    AppendColor(words, color);
    words.push_back(0);
    Record(MetafileRecord::CreateBrushIndirect, words);
    return TakeObjectSlot();
}

int MetafileWriter::CreateHollowBrush() {
    Record(MetafileRecord::CreateBrushIndirect, {kBrushNull, 0, 0, 0});
    return TakeObjectSlot();
}

// A negative height asks GDI for the height of the characters rather than of the whole line cell.
// The sign the caller passes does not matter: 12 and -12 both give -12.
int MetafileWriter::CreateFont(int height, bool bold, std::string_view faceName) {
    // Height, width, escapement, orientation, weight; then italic, underline, strike-out,
    // character set, out precision, clip precision, quality, pitch and family as bytes.
    std::vector<std::uint16_t> words = {Word(-std::abs(height)), 0, 0, 0,
                                        static_cast<std::uint16_t>(bold ? 700 : 400)};
    words.push_back(0);                                                // italic, underline
    words.push_back(static_cast<std::uint16_t>(kRussianCharset << 8)); // strike-out, charset
    words.push_back(0);                                                // precisions
    words.push_back(0);                                                // quality, pitch
    // 31 bytes leave room for the terminating zero in the 32-byte name field of a GDI font.
    std::string face(faceName.substr(0, 31));
    face.push_back('\0');
    AppendBytes(words, face);
    Record(MetafileRecord::CreateFontIndirect, words);
    return TakeObjectSlot();
}

void MetafileWriter::Select(int object) {
    Record(MetafileRecord::SelectObject, {Word(object)});
}

void MetafileWriter::Delete(int object) {
    if (object < 0 || static_cast<std::size_t>(object) >= slots_.size())
        return;
    Record(MetafileRecord::DeleteObject, {Word(object)});
    slots_[static_cast<std::size_t>(object)] = false;
}

void MetafileWriter::SetTextColor(MetafileColor color) {
    std::vector<std::uint16_t> words;
    AppendColor(words, color);
    Record(MetafileRecord::SetTextColor, words);
}

// Horizontal and vertical flags are combined with OR: right and bottom give 2 | 8 = 10.
void MetafileWriter::SetTextAlign(std::uint16_t flags) {
    Record(MetafileRecord::SetTextAlign, {flags});
}

void MetafileWriter::SetTransparentBackground() {
    Record(MetafileRecord::SetBkMode, {kTransparent});
}

void MetafileWriter::SaveDc() {
    Record(MetafileRecord::SaveDc, {});
}

void MetafileWriter::RestoreDc() {
    // -1 means the most recently saved state. It also brings back the clip, which IntersectClip
    // can only narrow.
    Record(MetafileRecord::RestoreDc, {Word(-1)});
}

void MetafileWriter::IntersectClip(const MetafileRect& rect) {
    Record(MetafileRecord::IntersectClipRect,
           {Word(rect.bottom), Word(rect.right), Word(rect.top), Word(rect.left)});
}

void MetafileWriter::Rectangle(const MetafileRect& rect) {
    Record(MetafileRecord::Rectangle,
           {Word(rect.bottom), Word(rect.right), Word(rect.top), Word(rect.left)});
}

void MetafileWriter::Polyline(const std::vector<MetafilePoint>& points) {
    if (points.size() < 2)
        return;
    // The step is one less than the maximum, so neighbouring records share a point: 10,000 points
    // give 0..7999 and 7999..9999. The condition stops before a record of a single point, as with
    // exactly 8000 points.
    for (std::size_t start = 0; start + 1 < points.size(); start += kMaxPolylinePoints - 1) {
        const std::size_t count = std::min(kMaxPolylinePoints, points.size() - start);
        std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(count)};
        for (std::size_t i = start; i < start + count; ++i) {
            words.push_back(Word(points[i].x));
            words.push_back(Word(points[i].y));
        }
        Record(MetafileRecord::Polyline, words);
    }
}

void MetafileWriter::TextOut(int x, int y, std::string_view utf8) {
    // The cut comes after the conversion, when each character is one byte, so it cannot split one.
    const std::string text = Utf8ToCp1251(utf8).substr(0, 1024);
    // The count is the text without the padding byte that AppendBytes adds to an odd length.
    std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(text.size())};
    AppendBytes(words, text);
    words.push_back(Word(y));
    words.push_back(Word(x));
    Record(MetafileRecord::TextOut, words);
}

std::vector<std::uint8_t> MetafileWriter::Finish() const {
    std::vector<std::uint8_t> out;
    // The size covers the metafile header, the records and the 3-word end record, but not the
    // placeable header. A picture with nothing drawn has 9 + 14 + 3 = 26 words, so 22 + 52 = 74
    // bytes.
    const std::size_t totalWords = kMetafileHeaderSize / 2 + records_.size() + 3;
    out.reserve(kPlaceableHeaderSize + 2 * totalWords);

    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    std::vector<std::uint16_t> placeable = {Low(kPlaceableMetafileKey),
                                            High(kPlaceableMetafileKey),
                                            0,
                                            0,
                                            0,
                                            Word(width_),
                                            Word(height_),
                                            Word(unitsPerInch_),
                                            0,
                                            0};
    // The checksum is the XOR of the ten words before it, so it must be taken after all of them
    // are filled in.
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : placeable)
        checksum ^= word;
    for (const std::uint16_t word : placeable)
        PutWord(out, word);
    PutWord(out, checksum);

    // Metafile header: in memory, 9 words, version 3.0, size in words, objects, largest record.
    PutWord(out, 1);
    PutWord(out, kMetafileHeaderSize / 2);
    PutWord(out, 0x0300);
    PutDouble(out, static_cast<std::uint32_t>(totalWords));
    PutWord(out, static_cast<std::uint16_t>(slots_.size()));
    PutDouble(out, static_cast<std::uint32_t>(maxRecordWords_));
    PutWord(out, 0);

    for (const std::uint16_t word : records_)
        PutWord(out, word);
    PutDouble(out, 3); // the end record
    PutWord(out, static_cast<std::uint16_t>(MetafileRecord::Eof));
    return out;
}

} // namespace kovl
