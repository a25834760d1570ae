/*
 * Checks a generated recorder image as a whole, then its identification, service and information
 * text pages. The first tests compare raw bytes between runs, seeds and the regular and full
 * samples. The later ones decode pages through the model's own readers and hold dates, texts and
 * codes against each other. Images come from CachedSample, so the tests share one constant image
 * per seed and size and do not depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/Structu.h"
#include "model/cp1251.h"
#include "model/identification_page.h"
#include "model/recorder_image.h"
#include "model/service_page.h"
#include "model/text_field.h"
#include "tests/sample/sample_fixture.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

using sample_test::CachedSample;

TEST(SampleGenerator, SameSeedGivesTheSameBytes) {
    // A fresh run against the cached one: no state may leak from one run into the next.
    const RecorderImage fresh = GenerateSampleImage({1, false});
    EXPECT_TRUE(fresh.bytes == CachedSample(1).bytes);
}

TEST(SampleGenerator, DifferentSeedsGiveDifferentRecordings) {
    const RecorderImage& one = CachedSample(1);
    const RecorderImage& two = CachedSample(2);
    EXPECT_FALSE(one.bytes == two.bytes);
    // Whole images could differ in a single text or setting, so the 100 pages from kCycleRingPage
    // are compared on their own too. They are copied into vectors so that EXPECT_NE compares
    // contents.
    const auto ring = [](const RecorderImage& image) {
        const ConstBytes bytes = image.pages(kCycleRingPage, 100);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_NE(ring(one), ring(two));
}

TEST(SampleGenerator, FullAndRegularSamplesDiffer) {
    EXPECT_FALSE(CachedSample(1, true).bytes == CachedSample(1).bytes);
}

TEST(SampleGenerator, CarriesTheDataVersion) {
    for (bool full : {false, true}) {
        const RecorderImage& image = CachedSample(1, full);
        // The bytes are checked raw as well, so a wider range in DataVersionAccepted cannot hide a
        // changed version.
        EXPECT_EQ(image.bytes[72], 2);
        EXPECT_EQ(image.bytes[73], 0);
        EXPECT_EQ(image.bytes[74], 0);
        EXPECT_TRUE(DataVersionAccepted(image.all(), false));
    }
}

class SamplePassportDates : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SamplePassportDates, ReadingFollowsInstallationAndServiceLiesBetween) {
    const RecorderImage& image = CachedSample(GetParam());
    const IdentificationPage passport = DecodeIdentificationPage(image.page(kIdentificationPage));
    const ServicePage service = DecodeServicePage(image.page(kServicePage));

    // Installation is the base of the later date checks, so a missing day number ends the test
    // here.
    ASSERT_GT(passport.regSetupDay, 0);
    EXPECT_GT(passport.otkSetupDay, 0);
    EXPECT_LT(passport.otkSetupDay, passport.regSetupDay);
    // The year follows otkSetupDay, not regSetupDay: with 20 December 2019 and 15 January 2020 it
    // must be 2019.
    EXPECT_EQ(passport.regYear, DateFromDayNumber(passport.otkSetupDay).year);

    ASSERT_TRUE(TimestampValid(service.dateOfReading));
    const Outcome<DateTime> reading = TimestampToDateTime(service.dateOfReading);
    ASSERT_TRUE(reading.ok());
    const DateTime installed = DateTimeFromDayNumber(passport.regSetupDay);
    EXPECT_GT(reading.value(), installed + 30.0);

    // The interval is half open: a change stamped exactly at installation passes, one stamped
    // exactly at the reading fails.
    for (const ServiceRecord* record : {&service.clockSetting, &service.identificationChange,
                                        &service.programChange, &service.normalisationChange}) {
        ASSERT_TRUE(TimestampValid(record->stamp));
        const Outcome<DateTime> at = TimestampToDateTime(record->stamp);
        ASSERT_TRUE(at.ok());
        EXPECT_GE(at.value(), installed);
        EXPECT_LT(at.value(), reading.value());
        EXPECT_FALSE(record->operatorName.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(SampleSeeds, SamplePassportDates,
                         ::testing::ValuesIn(sample_test::kSeeds));

// A text that ends before its field does: nothing of it was cut.
void ExpectWhole(ConstBytes page, std::size_t offset, std::size_t width) {
    // The text is UTF-8 but the field holds one byte per character, so the length is measured
    // after converting back: "КС-45717" takes 10 bytes in UTF-8 and 8 in the field.
    const std::string text = ReadTextField(page, offset, width);
    const std::size_t length = Utf8ToCp1251(text).size();
    EXPECT_GT(length, 0U) << "offset " << offset;
    EXPECT_LT(length, width) << "offset " << offset << ": " << text;
}

TEST(SamplePassport, IdentityIsInRussianAndFitsItsFields) {
    for (std::uint32_t seed : sample_test::kSeeds) {
        const ConstBytes page = CachedSample(seed).page(kIdentificationPage);
        // Each pair is an offset and a width in the page. The first one names its type because the
        // loop deduces the element type from it.
        for (const auto& [offset, width] : {std::pair<std::size_t, std::size_t>{0, 32},
                                            {32, 16},
                                            {50, 59},
                                            {113, 59},
                                            {172, 32},
                                            {204, 16},
                                            {222, 59},
                                            {281, 59},
                                            {343, 20},
                                            {367, 32},
                                            {399, 32},
                                            {431, 45},
                                            {476, 28}})
            ExpectWhole(page, offset, width);
        const IdentificationPage passport = DecodeIdentificationPage(page);
        // These values must be the same for each seed; the year may vary, so only a lower bound is
        // checked.
        EXPECT_EQ(passport.marka, "КС-45717");
        EXPECT_EQ(passport.regType, "Регистратор параметров РП-КОВЛ");
        EXPECT_EQ(passport.group, "А4");
        EXPECT_EQ(passport.groupL, "(5;3;-;-)");
        EXPECT_EQ(passport.groupM, "(4;3;3;-)");
        EXPECT_EQ(passport.serviceLifeYears, 10);
        EXPECT_FLOAT_EQ(passport.srok, 10.0f);
        EXPECT_GE(passport.year, 2018);
    }
}

TEST(SamplePassport, ServicePageNamesTheProgram) {
    const ServicePage service = DecodeServicePage(CachedSample(1).page(kServicePage));
    EXPECT_EQ(service.programId, "KOVL-RP2");
    EXPECT_EQ(VersionText(service), "KOVL-RP2 (версия 2.0.3.17)");
    // all_of is true for an empty range, so the length has to be settled before the digits are
    // tested.
    ASSERT_EQ(service.accessCode.size(), 8U);
    EXPECT_TRUE(std::all_of(service.accessCode.begin(), service.accessCode.end(),
                            [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_EQ(service.requestedOperations, 0);
    EXPECT_EQ(service.requestedOperationsCopy, 0);
}

TEST(SamplePassport, LimiterInformationIsCrLfText) {
    const RecorderImage& image = CachedSample(1);
    const std::string text = ReadTextField(image.pages(kInfoTextPage, 2), 0, kInfoTextSize);
    // Keeps text.size() - 2 below from wrapping round on a text shorter than two characters.
    ASSERT_GT(text.size(), 40U);
    EXPECT_NE(text.find("КС-45717"), std::string::npos);
    EXPECT_NE(text.find("Режим №4 - не используется\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            // i > 0 guards the look back when the very first character is a line feed.
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
        }
}

} // namespace
} // namespace kovl
