/*
 * Turns a decoded status record into display text using integer arithmetic only, so no binary
 * fraction can disturb a digit. Values in hundredths go through ScaledText, either trimmed for the
 * tables and the log or rounded to a fixed single decimal for the board. The log line reuses the
 * rows of the left table, so a change to those rows also changes the log.
 */
#include "protocol/status_texts.h"

#include <cstdlib>

namespace kovl {

namespace {

// "-" for negative values, the whole part, then `decimals` digits of `scaled` (value times
// 10^decimals) after the separator, trailing zeros dropped when `trim`.
std::string ScaledText(std::int64_t scaled, int decimals, bool trim,
                       std::string_view decimalSeparator) {
    // `decimals` must be at least 1: a zero remainder still prints as one digit, and the padding
    // count below is unsigned.
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const std::int64_t magnitude = std::llabs(scaled);
    // The sign is written apart from the digits, since -5 hundredths has a whole part of 0 and
    // would otherwise lose its minus.
    std::string text = scaled < 0 ? "-" : "";
    text += std::to_string(magnitude / unit);
    std::string fraction = std::to_string(magnitude % unit);
    // Restores the leading zeros of the remainder: 1005 with two decimals leaves 5, which becomes
    // "05" and gives "10,05", not "10,5".
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    if (trim)
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    // Trimming may have removed every digit, as for 1000; then the separator is left out too.
    if (!fraction.empty()) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

// Hundredths to tenths, half away from zero.
std::int64_t RoundedTenths(std::int64_t hundredths) {
    // Division truncates toward zero, so negatives are rounded as magnitudes: 1055 gives 106, 1054
    // gives 105 and -5 gives -1.
    return hundredths < 0 ? -((-hundredths + 5) / 10) : (hundredths + 5) / 10;
}

} // namespace

std::string HundredthsText(std::int32_t hundredths, std::string_view decimalSeparator) {
    return ScaledText(hundredths, 2, true, decimalSeparator);
}

std::vector<StatusValueRow> LeftValueRows(const StatusRecord& record,
                                          std::string_view decimalSeparator) {
    std::vector<StatusValueRow> rows;
    rows.reserve(kLeftValueNames.size());
    for (std::size_t k = 0; k < kStatusSensorCount; ++k)
        rows.push_back({kLeftValueNames[k], std::to_string(record.adc[k])});
    for (std::size_t k = 0; k < kStatusSensorCount; ++k)
        rows.push_back({kLeftValueNames[kStatusSensorCount + k],
                        HundredthsText(record.sensorLoad[k], decimalSeparator)});
    return rows;
}

std::vector<StatusValueRow> RightValueRows(const StatusRecord& record,
                                           std::string_view decimalSeparator) {
    std::vector<StatusValueRow> rows;
    rows.reserve(kRightValueNames.size());
    for (std::size_t k = 0; k < kStatusSensorCount; ++k)
        rows.push_back(
            {kRightValueNames[k], HundredthsText(record.currentModules[k], decimalSeparator)});
    // The sum is an int, so a mode byte of 255 shows as 256 and does not wrap.
    rows.push_back({kRightValueNames[4], std::to_string(record.currentMode + 1)});
    rows.push_back(
        {kRightValueNames[5], ShowsErrorNumber(record)
                                  ? ErrorNumberText(record)
                                  : HundredthsText(record.indicator1, decimalSeparator)});
    rows.push_back({kRightValueNames[6], HundredthsText(record.indicator2, decimalSeparator)});
    return rows;
}

std::string MonitoringCaption(const ReplyCrc& crc) {
    if (crc.matches)
        return kMonitoringGoodCaption;
    std::string caption = "Ошибка CRC ";
    caption += CrcPairText(crc);
    return caption;
}

std::string TextLogLine(std::string_view time, const StatusRecord& record,
                        std::string_view decimalSeparator) {
    std::string line(time);
    for (const StatusValueRow& row : LeftValueRows(record, decimalSeparator)) {
        line += '\t';
        line += row.value;
    }
    return line;
}

std::string BoardIndicator1Text(const StatusRecord& record, std::string_view decimalSeparator) {
    if (ShowsErrorNumber(record))
        return ErrorNumberText(record);
    // Untrimmed, so the board keeps its decimal place: 1000 shows as "10.0" with a point as
    // separator, where the tables show "10".
    return ScaledText(RoundedTenths(record.indicator1), 1, false, decimalSeparator);
}

std::string BoardIndicator2Text(const StatusRecord& record, std::string_view decimalSeparator) {
    return ScaledText(RoundedTenths(record.indicator2), 1, false, decimalSeparator);
}

} // namespace kovl
