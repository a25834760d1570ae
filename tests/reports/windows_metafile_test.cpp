// The metafile writer, checked by reading its records back as a picture viewer would: headers,
// record sizes, the object table, polylines and texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/bytes.h"
#include "model/cp1251.h"
#include "reports/chart_metafile.h"
#include "reports/windows_metafile.h"

namespace kovl {
namespace {

// One record without its size. The parameters are the 16-bit words after the three-word record
// header, which holds a two-word size and the function number.
struct ParsedRecord {
    std::uint16_t function = 0;
    std::vector<std::uint16_t> parameters;
};

// The size and units come from the placeable header, the object count and largest record from the
// metafile header. The two counts are only what the file claims; they are compared with the
// records themselves in Parse and CheckObjectTable.
struct ParsedMetafile {
    std::uint16_t width = 0, height = 0, unitsPerInch = 0;
    std::uint16_t objectCount = 0;
    std::uint32_t maxRecordWords = 0;
    std::vector<ParsedRecord> records; // the end record included
};

// Fails the test (and returns what it has) at the first thing a viewer would refuse.
ParsedMetafile Parse(const std::vector<std::uint8_t>& file) {
    ParsedMetafile parsed;
    const ConstBytes bytes(file);
    EXPECT_GE(file.size(), kPlaceableHeaderSize + kMetafileHeaderSize);
    EXPECT_EQ(file.size() % 2, 0u);
    EXPECT_EQ(ReadU32(bytes, 0), kPlaceableMetafileKey);
    // The checksum is the XOR of the ten 16-bit words before it, bytes 0 to 19, and is stored at
    // byte 20.
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        checksum ^= ReadU16(bytes, 2 * i);
    EXPECT_EQ(ReadU16(bytes, 20), checksum);
    EXPECT_EQ(ReadI16(bytes, 6), 0); // bounding box from the origin
    EXPECT_EQ(ReadI16(bytes, 8), 0);
    parsed.width = ReadU16(bytes, 10);
    parsed.height = ReadU16(bytes, 12);
    parsed.unitsPerInch = ReadU16(bytes, 14);

    // From here on offsets count from the second header. The size stored there is in 16-bit words
    // and leaves out the placeable header, hence the doubling before it is compared with
    // meta.size().
    const ConstBytes meta = bytes.subspan(kPlaceableHeaderSize);
    EXPECT_EQ(ReadU16(meta, 0), 1);      // in memory
    EXPECT_EQ(ReadU16(meta, 2), 9);      // header words
    EXPECT_EQ(ReadU16(meta, 4), 0x0300); // version
    EXPECT_EQ(ReadU32(meta, 6) * 2, meta.size());
    parsed.objectCount = ReadU16(meta, 10);
    parsed.maxRecordWords = ReadU32(meta, 12);

    std::size_t offset = kMetafileHeaderSize;
    std::uint32_t largest = 0;
    while (offset < meta.size()) {
        const std::uint32_t words = ReadU32(meta, offset);
        EXPECT_GE(words, 3u);
        EXPECT_LE(offset + 2 * words, meta.size());
        // The expectations above only record a failure, so the same conditions must also stop the
        // loop: a size of zero would never advance the offset, and one that is too large would
        // read past the end.
        if (words < 3 || offset + 2 * words > meta.size())
            return parsed;
        largest = std::max(largest, words);
        ParsedRecord record;
        record.function = ReadU16(meta, offset + 4);
        // Words 0 to 2 are the record header. A record of 5 words therefore has two parameters, at
        // bytes 6 and 8 from its start.
        for (std::size_t w = 3; w < words; ++w)
            record.parameters.push_back(ReadU16(meta, offset + 2 * w));
        parsed.records.push_back(record);
        offset += 2 * words;
        // Function 0 marks the end record. Stopping here leaves the offset short of the file size
        // if anything follows, which the next check reports.
        if (record.function == 0)
            break;
    }
    EXPECT_EQ(offset, meta.size()) << "bytes after the end record";
    EXPECT_FALSE(parsed.records.empty());
    if (!parsed.records.empty()) {
        EXPECT_EQ(parsed.records.back().function, 0) << "no end record";
    }
    EXPECT_EQ(largest, parsed.maxRecordWords);
    return parsed;
}

// Turns the enumerator into the raw number that parsed records hold, so the two can be compared.
std::uint16_t Fn(MetafileRecord record) {
    return static_cast<std::uint16_t>(record);
}

// Replays the object table: a select or delete must name a live object, creations take the
// lowest free slot, and no object may be deleted while selected.
void CheckObjectTable(const ParsedMetafile& parsed) {
    // Slots are not stored in the file; a reader works them out from the order of creations and
    // deletions. A reused slot overwrites its entry in kindOf, and selected keeps one current
    // object for each kind.
    std::set<std::uint16_t> live;
    std::map<std::uint16_t, int> kindOf; // 0 pen, 1 brush, 2 font
    std::map<int, std::uint16_t> selected;
    std::size_t most = 0;
    for (const ParsedRecord& record : parsed.records) {
        int kind = -1;
        if (record.function == Fn(MetafileRecord::CreatePenIndirect))
            kind = 0;
        else if (record.function == Fn(MetafileRecord::CreateBrushIndirect))
            kind = 1;
        else if (record.function == Fn(MetafileRecord::CreateFontIndirect))
            kind = 2;
        if (kind >= 0) {
            // With slots 0, 1 and 2 live, deleting 0 makes the next creation take 0 again,
            // whatever its kind.
            std::uint16_t slot = 0;
            while (live.count(slot))
                ++slot;
            live.insert(slot);
            kindOf[slot] = kind;
            most = std::max(most, live.size());
        } else if (record.function == Fn(MetafileRecord::SelectObject)) {
            const std::uint16_t index = record.parameters.at(0);
            ASSERT_TRUE(live.count(index)) << "select of a dead object " << index;
            selected[kindOf[index]] = index;
        } else if (record.function == Fn(MetafileRecord::DeleteObject)) {
            const std::uint16_t index = record.parameters.at(0);
            ASSERT_TRUE(live.count(index)) << "delete of a dead object " << index;
            // Only the current object of the same kind matters: a pen may be deleted once another
            // pen has been selected, even though a font stays selected.
            const auto current = selected.find(kindOf[index]);
            EXPECT_FALSE(current != selected.end() && current->second == index)
                << "object " << index << " deleted while selected";
            live.erase(index);
        }
    }
    // The header must announce at least as many slots as were ever live at once.
    EXPECT_LE(most, parsed.objectCount);
}

// Collects the lines in file order. A record holds the point count and then x and y for each
// point; the cast to a signed type brings back negative coordinates, so the word 0xFFD8 is read as
// -40.
std::vector<std::vector<MetafilePoint>> Polylines(const ParsedMetafile& parsed) {
    std::vector<std::vector<MetafilePoint>> lines;
    for (const ParsedRecord& record : parsed.records) {
        if (record.function != Fn(MetafileRecord::Polyline))
            continue;
        const std::size_t count = record.parameters.at(0);
        EXPECT_EQ(record.parameters.size(), 1 + 2 * count);
        std::vector<MetafilePoint> points;
        for (std::size_t i = 0; i < count; ++i)
            points.push_back({static_cast<std::int16_t>(record.parameters[1 + 2 * i]),
                              static_cast<std::int16_t>(record.parameters[2 + 2 * i])});
        lines.push_back(points);
    }
    return lines;
}

// Collects the texts in file order as UTF-8. The length is in bytes, which are packed two to a
// word with the low byte first, and two position words follow. "АЦП" has 3 bytes in CP1251, so it
// takes 2 words, 5 parameters in all; reading by length leaves the padding byte out.
std::vector<std::string> Texts(const ParsedMetafile& parsed) {
    std::vector<std::string> texts;
    for (const ParsedRecord& record : parsed.records) {
        if (record.function != Fn(MetafileRecord::TextOut))
            continue;
        const std::size_t length = record.parameters.at(0);
        const std::size_t words = (length + 1) / 2;
        EXPECT_EQ(record.parameters.size(), 1 + words + 2);
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint16_t word = record.parameters[1 + i / 2];
            bytes.push_back(static_cast<char>(i % 2 == 0 ? word & 0xFF : word >> 8));
        }
        texts.push_back(Cp1251ToUtf8(bytes));
    }
    return texts;
}

TEST(WindowsMetafile, RecordsReadBackAsWritten) {
    MetafileWriter writer(800, 600, 96);
    const int pen = writer.CreatePen({255, 0, 0}, 2);
    const int font = writer.CreateFont(20, true, "Arial");
    const int spare = writer.CreatePen({0, 0, 0}, 1);
    writer.Select(pen);
    writer.Select(font);
    writer.Polyline({{10, 20}, {30, -40}, {799, 599}});
    writer.TextOut(5, 7, "Датчик 1"); // even length
    writer.TextOut(5, 9, "АЦП");      // odd length, padded
    writer.Select(spare);
    // The other pen has to be selected first, because CheckObjectTable refuses the deletion of a
    // current object. The brush then takes the freed slot, so four creations need only three slots
    // and the expected object count is 3.
    writer.Delete(pen);
    const int reused = writer.CreateSolidBrush({1, 2, 3});
    EXPECT_EQ(reused, pen); // the freed slot

    const ParsedMetafile parsed = Parse(writer.Finish());
    EXPECT_EQ(parsed.width, 800);
    EXPECT_EQ(parsed.height, 600);
    EXPECT_EQ(parsed.unitsPerInch, 96);
    EXPECT_EQ(parsed.objectCount, 3);
    CheckObjectTable(parsed);
    const auto lines = Polylines(parsed);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][1].x, 30);
    EXPECT_EQ(lines[0][1].y, -40);
    EXPECT_EQ(lines[0][2].x, 799);
    const auto texts = Texts(parsed);
    EXPECT_EQ(texts, (std::vector<std::string>{"Датчик 1", "АЦП"}));

    // The pen's colour is a COLORREF: red in the low byte.
    for (const ParsedRecord& record : parsed.records)
        if (record.function == Fn(MetafileRecord::CreatePenIndirect)) {
            // The style word and two width words come before the colour, so parameter 3 is the low
            // word of the colour. Only the first pen, the red one, is checked.
            EXPECT_EQ(record.parameters.at(3), 0x00FF);
            break;
        }
}

// Each part after the first repeats the last point of the part before it, otherwise the segment
// between them would be missing. Three parts share two points, so 20000 points are written as
// 20002. As x equals the point's index, comparing x is enough to find a gap, and all values fit in
// a signed 16-bit coordinate.
TEST(WindowsMetafile, ALongLineIsSplitWithoutAGap) {
    MetafileWriter writer(30000, 100, 96);
    std::vector<MetafilePoint> points;
    for (int i = 0; i < 20000; ++i)
        points.push_back({i, i % 100});
    writer.Polyline(points);
    const auto lines = Polylines(Parse(writer.Finish()));
    ASSERT_EQ(lines.size(), 3u);
    std::size_t total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), MetafileWriter::kMaxPolylinePoints);
        if (i > 0) {
            EXPECT_EQ(lines[i].front().x, lines[i - 1].back().x);
        }
        total += lines[i].size();
    }
    EXPECT_EQ(total, points.size() + lines.size() - 1);
    EXPECT_EQ(lines.back().back().x, 19999);
}

// The second series lies at 30000, above the axis maximum of 24000, so its line is placed outside
// the plot and a clip record is needed to hide the part that does not belong there.
TEST(ChartMetafile, HoldsTitleLegendTicksAndOneClippedLinePerSeries) {
    ChartPicture picture;
    picture.title = "АЦП датчиков во времени";
    picture.xMinimum = 1;
    picture.xMaximum = 5;
    picture.yMinimum = 8000;
    picture.yMaximum = 24000;
    picture.series = {{"Датчик 1", {255, 0, 0}, {{1, 8000}, {2, 16000}, {5, 24000}}},
                      {"Датчик 3", {255, 165, 0}, {{1, 30000}, {5, 30000}}}};
    const ParsedMetafile parsed = Parse(ChartMetafile(picture));
    CheckObjectTable(parsed);

    const auto texts = Texts(parsed);
    auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has("АЦП датчиков во времени"));
    EXPECT_TRUE(has("Датчик 1"));
    EXPECT_TRUE(has("Датчик 3"));
    EXPECT_TRUE(has("8000"));
    EXPECT_TRUE(has("24000"));

    // The series lines: three and two points, the first rising from the bottom to the top of
    // the plot (y grows downwards).
    std::vector<std::vector<MetafilePoint>> series;
    // Picks the series out from the other lines by shape: the first has three points, and the
    // second is level with a negative y because its value is far above the range. Two-point lines
    // at y of zero or more are passed over.
    for (const auto& line : Polylines(parsed))
        if (line.size() >= 3 || (line.size() == 2 && line[0].y == line[1].y && line[0].y < 0))
            series.push_back(line);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_GT(series[0][0].y, series[0][2].y);
    EXPECT_LT(series[0][0].x, series[0][1].x);
    EXPECT_LT(series[1][0].y, 90); // above the plot: only the clip shows it

    bool clipped = false;
    for (const ParsedRecord& record : parsed.records)
        clipped = clipped || record.function == Fn(MetafileRecord::IntersectClipRect);
    EXPECT_TRUE(clipped);
}

// Ticks are multiples of a round step, and both ends count when they fall on one: 8000 to 24000
// gives nine ticks 2000 apart. A range starting at -616 has its first tick at 0, and a range of
// zero length has none. The step sets the number of decimals, so with a step of 0.05 the rounding
// noise in 0.3000000000000001 disappears and "0,30" is printed.
TEST(ChartMetafile, TicksAreRoundAndInsideTheRange) {
    EXPECT_EQ(AxisTicks(8000, 24000, 8),
              (std::vector<double>{8000, 10000, 12000, 14000, 16000, 18000, 20000, 22000, 24000}));
    EXPECT_EQ(AxisTicks(-616, 33384, 8).front(), 0);
    EXPECT_EQ(AxisTicks(3, 3, 8), std::vector<double>{});
    EXPECT_EQ(TickText(0.5, 0.5, ","), "0,5");
    EXPECT_EQ(TickText(16000, 2000, ","), "16000");
    EXPECT_EQ(TickText(-2.5, 0.5, "."), "-2.5");
    EXPECT_EQ(TickText(0.3000000000000001, 0.05, ","), "0,30");
    EXPECT_EQ(TickText(1234.5, 0.5, ","), "1234,5"); // never grouped
}

} // namespace
} // namespace kovl
