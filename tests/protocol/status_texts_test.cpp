// The texts of the status record: the monitoring tables, caption, text log and display board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/status_texts.h"

namespace kovl {
namespace {

TEST(StatusTexts, HundredthsInTheShortestForm) {
    const struct {
        // An int holds both the signed and the unsigned 16-bit range, here -32768 to 65535.
        // Trailing zeros are dropped, and the separator with them when nothing follows it: 1050
        // gives 10,5 and 1000 gives 10. For -5 the whole part is 0 and carries no sign, yet the
        // text must be -0,05.
        int hundredths;
        const char* text;
    } cases[] = {{0, "0"},          {1050, "10,5"},    {1000, "10"},
                 {1055, "10,55"},   {-150, "-1,5"},    {5, "0,05"},
                 {-5, "-0,05"},     {32767, "327,67"}, {-32768, "-327,68"},
                 {65535, "655,35"}, {10, "0,1"}};
    for (const auto& c : cases)
        EXPECT_EQ(HundredthsText(c.hundredths, ","), c.text) << c.hundredths;
    EXPECT_EQ(HundredthsText(1050, "."), "10.5");
}

// The bit bytes keep their defaults, with no error bit set, so indicator 1 shows its own value and
// error number 13 stays hidden until a test sets a bit.
StatusRecord SampleRecord() {
    StatusRecord record;
    record.adc = {12000, 13000, 0, 65535};
    record.sensorLoad = {1050, 0, -150, 11200};
    record.currentModules = {-1, 250, 0, 1999};
    record.currentMode = 2;
    record.indicator1 = 1234;
    record.indicator2 = 700;
    record.errorNumber = 13;
    return record;
}

TEST(StatusTexts, TheTwoTablesInTheirOrder) {
    const StatusRecord record = SampleRecord();
    const auto left = LeftValueRows(record, ",");
    const std::vector<std::pair<std::string, std::string>> expectedLeft = {
        {"Датчик 1 АЦП=", "12000"},     {"Датчик 2 АЦП =", "13000"},    {"Датчик 3 АЦП =", "0"},
        {"Датчик 4 АЦП =", "65535"},    {"Нагрузка на Д1,% =", "10,5"}, {"Нагрузка на Д2,% =", "0"},
        {"Нагрузка на Д3,% =", "-1,5"}, {"Нагрузка на Д4,% =", "112"}};
    // Stops here if the sizes differ, before the loop can index past a shorter table.
    ASSERT_EQ(left.size(), expectedLeft.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].name, expectedLeft[i].first);
        EXPECT_EQ(left[i].value, expectedLeft[i].second) << left[i].name;
    }
    const auto right = RightValueRows(record, ",");
    // The mode is stored counting from zero and shown counting from one: 2 becomes 3.
    const std::vector<std::pair<std::string, std::string>> expectedRight = {
        {"Токовый модуль 1=", "-0,01"},
        {"Токовый модуль 2=", "2,5"},
        {"Токовый модуль 3=", "0"},
        {"Токовый модуль 4=", "19,99"},
        {"Режим=", "3"},
        {"Индикатор 1=", "12,34"},
        {"Индикатор 2=", "7"}};
    ASSERT_EQ(right.size(), expectedRight.size());
    for (std::size_t i = 0; i < right.size(); ++i) {
        EXPECT_EQ(right[i].name, expectedRight[i].first);
        EXPECT_EQ(right[i].value, expectedRight[i].second) << right[i].name;
    }
}

TEST(StatusTexts, AnErrorBitPutsTheErrorNumberInPlaceOfIndicator1) {
    for (const std::size_t byte : {kStatusErrors1, kStatusErrors2}) {
        StatusRecord record = SampleRecord();
        record.bits[byte] = 0x80;
        // Row 5, counted from zero, is indicator 1 in the right table.
        EXPECT_EQ(RightValueRows(record, ",")[5].value, "E-13");
        EXPECT_EQ(BoardIndicator1Text(record, ","), "E-13");
        // Indicator 2 is not replaced. The board keeps one decimal where the table drops it, so
        // 700 is 7,0 here and 7 there.
        EXPECT_EQ(BoardIndicator2Text(record, ","), "7,0");
    }
    StatusRecord quiet = SampleRecord();
    quiet.bits[kStatusAdditional] = 0xFF; // not an error byte
    EXPECT_EQ(RightValueRows(quiet, ",")[5].value, "12,34");
}

TEST(StatusTexts, CaptionShowsBothCrcsOnAMismatch) {
    EXPECT_EQ(MonitoringCaption(ReplyCrc{0x3F, 0x3F, true}), "Прямая связь");
    EXPECT_EQ(MonitoringCaption(ReplyCrc{0x3F, 0xA1, false}), "Ошибка CRC 3F и A1");
    // A failed poll leaves the buffer zero: 63 zero bytes have the CRC EE.
    const std::vector<std::uint8_t> zeros(64, 0);
    // The first number is the CRC computed over the leading 63 bytes, the second the one found in
    // the last byte; both take two hex digits, hence 00.
    EXPECT_EQ(MonitoringCaption(CheckReplyCrc(zeros)), "Ошибка CRC EE и 00");
}

TEST(StatusTexts, TextLogLineIsTheTimeThenTheLeftTable) {
    StatusRecord record;
    record.adc = {12000, 13000, 0, 0};
    record.sensorLoad = {1050, 0, 0, 0};
    // Four ADC values, then four loads, separated by tabs and without their names. The time is
    // passed in as text, and the values of the right table are left out.
    EXPECT_EQ(TextLogLine("14:05:09.120", record, ","),
              "14:05:09.120\t12000\t13000\t0\t0\t10,5\t0\t0\t0");
}

// 1055 hundredths is 105.5 tenths and becomes 10,6, while 1054 stays at 10,5; 1099 carries into
// the whole part as 11,0.
TEST(StatusTexts, BoardIndicatorsHaveOneDecimalRoundedHalfAway) {
    const struct {
        std::uint16_t hundredths;
        const char* text;
    } cases[] = {{0, "0,0"}, {1054, "10,5"}, {1055, "10,6"},  {1099, "11,0"},
                 {5, "0,1"}, {4, "0,0"},     {65535, "655,4"}};
    for (const auto& c : cases) {
        // A default record has no error bit, so the board shows the value for indicator 1 too.
        StatusRecord record;
        record.indicator1 = c.hundredths;
        record.indicator2 = c.hundredths;
        EXPECT_EQ(BoardIndicator1Text(record, ","), c.text) << c.hundredths;
        EXPECT_EQ(BoardIndicator2Text(record, ","), c.text) << c.hundredths;
    }
}

} // namespace
} // namespace kovl
