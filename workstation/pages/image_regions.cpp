/*
 * Maps an image offset to its grid colour and turns typed hexadecimal text back into numbers.
 * ImageCellColour tests the two narrow marks first, then the log and the rings, and last the plain
 * table, so the first match decides. Colours are held as 0xBBGGRR and pass through BgrToRgb on
 * their way out. The legend is a separate table, so a region that moves or changes colour has to
 * be changed there too.
 */
#include "workstation/pages/image_regions.h"

#include "model/recorder_image.h"

namespace kovl {

namespace {

struct Region {
    std::size_t first;
    std::size_t last; // inclusive
    std::uint32_t bgr;
};

// Later rows win where they overlap.
constexpr std::array<Region, 13> kPlainRegions = {{
    {0, 63, 0xFF0080},
    {64, 71, 0x008080}, // olive
    {72, 74, 0xFFAF7C},
    {528, 1055, 0x4D45FF},
    {1056, 1583, 0x8080FF},
    {1584, 2111, 0x4DCCFF},
    {2112, 2639, 0x4DF8FF},
    {2640, 3167, 0x800080}, // purple
    {3168, 3695, 0x4DFFA4},
    {3696, 4223, 0x4D6DC8},
    {4224, 4751, 0x4D00C8},
    {4752, 7391, 0x4DFFC8},
    {7392, 9503, 0xFFFFCC},
}};

// Both rings hold whole records: 10560 / 22 = 480 in the stop ring and 52800 / 22 = 2400 in the
// cycle ring.
constexpr std::size_t kRecordSize = 22;

constexpr std::size_t kStopRingFirst = 13728;
constexpr std::size_t kStopRingLast = 24287;
constexpr std::uint32_t kStopOddBgr = 0xFFABCC;
constexpr std::uint32_t kStopEvenBgr = 0xFFABFF;

constexpr std::size_t kCycleRingFirst = 24288;
constexpr std::size_t kCycleRingLast = 77087;
constexpr std::uint32_t kCycleOddBgr = 0xFF9500;
constexpr std::uint32_t kCycleEvenBgr = 0xFF95AA;

constexpr std::size_t kLogFirst = 77088;
constexpr std::size_t kLogLast = 393887;
constexpr std::uint32_t kLogBgr = 0xFF33FF;
constexpr std::uint32_t kErasedBgr = 0x808080; // grey: erased flash in the log

// Two marks inside the service page, drawn over its colour.
constexpr std::size_t kLimeFirst = 3861;
constexpr std::size_t kLimeLast = 3868;
constexpr std::size_t kRedFirst = 3869;
constexpr std::size_t kRedLast = 3870;
constexpr std::uint32_t kLimeBgr = 0x00FF00;
constexpr std::uint32_t kRedBgr = 0x0000FF;

// Ties the literal offsets to the page layout: if a page number or the page size changes, the
// build stops instead of the grid colouring the wrong bytes.
static_assert(kStopRingFirst == kStopRingPage * kPageSize);
static_assert(kCycleRingFirst == kCycleRingPage * kPageSize);
static_assert(kLogFirst == kOperationLogPage * kPageSize && kLogLast == kImageSize - 1);

constexpr bool In(std::size_t c, std::size_t first, std::size_t last) {
    return c >= first && c <= last;
}

constexpr std::uint32_t Alternating(std::size_t c, std::size_t first, std::uint32_t odd,
                                    std::uint32_t even) {
    // Integer division numbers the records. Offset 13750 in the stop ring gives 22 / 22 = 1, an
    // odd record. `c` must not be below `first`, or the unsigned difference wraps.
    return ((c - first) / kRecordSize) % 2 == 1 ? odd : even;
}

constexpr RegionColour Bgr(std::uint32_t bgr) {
    return {true, BgrToRgb(bgr)};
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

} // namespace

RegionColour ImageCellColour(std::size_t offset, std::uint8_t byte) {
    const std::size_t c = offset;
    // The marks come before the plain table because its row 3696 to 4223 covers them and would
    // match first.
    if (In(c, kRedFirst, kRedLast))
        return Bgr(kRedBgr);
    if (In(c, kLimeFirst, kLimeLast))
        return Bgr(kLimeBgr);
    if (In(c, kLogFirst, kLogLast))
        return Bgr(byte == 0xFF ? kErasedBgr : kLogBgr);
    if (In(c, kCycleRingFirst, kCycleRingLast))
        return Bgr(Alternating(c, kCycleRingFirst, kCycleOddBgr, kCycleEvenBgr));
    if (In(c, kStopRingFirst, kStopRingLast))
        return Bgr(Alternating(c, kStopRingFirst, kStopOddBgr, kStopEvenBgr));
    for (auto it = kPlainRegions.rbegin(); it != kPlainRegions.rend(); ++it) {
        if (In(c, it->first, it->last))
            return Bgr(it->bgr);
    }
    // Offsets in no region, such as 75 to 527, stay uncoloured.
    return {};
}

// Each row is the region's first offset / 16 + 1, so 528 gives 34; offsets 64 and 72 share row 5.
const std::array<LegendEntry, 16> kImageLegend = {{
    {"Информация ПЗУ микроконтроллера Eeprom ", BgrToRgb(0xFF0080), 1},
    {"Текущие значения датчиков", BgrToRgb(0x008080), 5},
    {"Номер версии данных", BgrToRgb(0xFFAF7C), 5},
    {"Параметры режимов работы РЕЖИМ 1", BgrToRgb(0x4D45FF), 34},
    {"Параметры режимов работы РЕЖИМ 2", BgrToRgb(0x8080FF), 67},
    {"Параметры режимов работы РЕЖИМ 3", BgrToRgb(0x4DCCFF), 100},
    {"Параметры режимов работы РЕЖИМ 4", BgrToRgb(0x4DF8FF), 133},
    {"Настройки", BgrToRgb(0x800080), 166},
    {"Идентификационная информация ", BgrToRgb(0x4DFFA4), 199},
    {"Информация долговременного хранения ", BgrToRgb(0x4D6DC8), 232},
    {"Служебные данные", BgrToRgb(0x4D00C8), 265},
    {"Распределение циклов по нагрузке ", BgrToRgb(0x4DFFC8), 298},
    {"Наработка механизмов по циклам нагружения ", BgrToRgb(0xFFFFCC), 463},
    {"Информация о последних перегрузках ", BgrToRgb(kStopEvenBgr), 859},
    {"Информация о последних рабочих циклах ", BgrToRgb(kCycleEvenBgr), 1519},
    {"Оперативная информация", BgrToRgb(kLogBgr), 4819},
}};

std::size_t ParseHexAddress(std::string_view text) {
    // One suffix is dropped: "1AH" reads as 0x1A, while "HH" leaves an H, which is no digit, and
    // gives 0.
    if (!text.empty() && (text.back() == 'H' || text.back() == 'h'))
        text.remove_suffix(1);
    if (text.empty())
        return 0;
    std::uint64_t value = 0;
    for (const char ch : text) {
        const int digit = HexDigit(ch);
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return static_cast<std::size_t>(value);
}

std::uint8_t ParseHexCell(std::string_view text) {
    // Text beyond 32 bits is already 0 before the mask: "1000000FF" gives 0, not 0xFF.
    return static_cast<std::uint8_t>(ParseHexAddress(text) & 0xFFu);
}

} // namespace kovl
