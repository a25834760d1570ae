/*
 * Checks how live texts are put together from a hand-filled StatusRecord, without a device or
 * link.
 */
#include <gtest/gtest.h>

#include "protocol/live_texts.h"

namespace kovl {
namespace {

TEST(LiveTexts, TheServiceModeShowsTheSelectedSensorsCodeOrTheError) {
    StatusRecord record;
    record.currentMode = 0;
    record.adc = {100, 16384, 40000, 65535};
    // Modes and sensors count from 0 in the code but from 1 on display: mode 0 and index 1 give
    // "1" and "Д2".
    EXPECT_EQ(ServiceLiveText(record, 1), "1  Д2:16384");
    EXPECT_EQ(ServiceLiveText(record, 3), "1  Д4:65535");
    record.currentMode = 2;
    EXPECT_EQ(ServiceLiveText(record, 2), "3  Д3:40000");
    // With this bit set the error number replaces the whole text.
    record.bits[kStatusErrors2] = 0x02;
    record.errorNumber = 23;
    EXPECT_EQ(ServiceLiveText(record, 2), "E-23");
}

TEST(LiveTexts, LoadTuningShowsBothIndicatorsAndTheMode) {
    StatusRecord record;
    record.indicator1 = 1250;
    record.indicator2 = 7;
    record.currentMode = 3;
    // Indicators are in hundredths, and a trailing zero is dropped: 1250 becomes 12,5.
    EXPECT_EQ(TuningIndicatorText(record, 1, ","), "12,5");
    EXPECT_EQ(TuningIndicatorText(record, 2, ","), "0,07");
    EXPECT_EQ(TuningModeText(record), "4");
}

} // namespace
} // namespace kovl
