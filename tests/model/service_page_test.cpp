/*
 * Checks the codec of the service page and the texts made from it. The used part is 175 bytes: a
 * reading date, four stamped operator names, program name, version, access code and two request
 * bytes. Encoding goes from a ServicePage into a page buffer and decoding goes back, while the
 * rest of the page keeps its contents. Tests with raw offsets pin the layout independently of the
 * encoder, since a round trip alone would miss an offset that is wrong in both directions.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/bytes.h"
#include "model/recorder_image.h"
#include "model/service_page.h"
#include "model/text_field.h"

namespace kovl {
namespace {

using Page = std::array<std::uint8_t, kPageSize>;

ServicePage SampleServicePage() {
    ServicePage v;
    // Stamps are in the order minute, hour, day, month, year, so this is 14:07 on the 6th of March
    // 2017.
    v.dateOfReading = {7, 14, 6, 3, 17};
    v.clockSetting = {{0, 9, 1, 3, 17}, "Петров"};
    v.identificationChange = {{15, 10, 2, 3, 17}, "Сидоров С.С."};
    v.programChange = {{0, 0, 0, 0, 0}, ""};
    v.normalisationChange = {{59, 23, 31, 12, 16}, std::string(32, 'N')};
    v.programId = "KOVL_RP1";
    // Version parts are signed bytes; -56 is stored as 200.
    v.version = {1, 2, -56, 127};
    v.accessCode = "*cyfdwf*";
    v.requestedOperations = 0x25;
    v.requestedOperationsCopy = 0x25;
    return v;
}

TEST(ServicePage, RoundTripKeepsBytes175To527) {
    Page page;
    // A pattern that changes from byte to byte also reveals data moved within the unused tail,
    // which a constant fill would hide.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const Page before = page;
    const ServicePage v = SampleServicePage();
    EncodeServicePage(v, page);
    for (std::size_t i = kServicePageUsedSize; i < page.size(); ++i)
        EXPECT_EQ(page[i], before[i]) << "offset " << i;
    EXPECT_EQ(DecodeServicePage(page), v);
}

TEST(ServicePage, EncodingAnEmptyPageClearsExactlyBytes0To174) {
    Page page;
    page.fill(0xEE);
    // Empty texts and zero numbers must still be written over the old 0xEE; otherwise remains of a
    // former page would survive in the text fields.
    EncodeServicePage(ServicePage{}, page);
    for (std::size_t i = 0; i < 175; ++i)
        EXPECT_EQ(page[i], 0) << "offset " << i;
    for (std::size_t i = 175; i < page.size(); ++i)
        EXPECT_EQ(page[i], 0xEE) << "offset " << i;
}

TEST(ServicePage, FieldsAtTheirOffsets) {
    Page page{};
    // A stamp takes 5 bytes and a name 32, so the four records start 37 bytes apart at 5, 42, 79
    // and 116. They end at 153, where the 8-byte program name begins. The version follows at 161,
    // the access code at 165 and the request bytes at 173 and 174.
    WriteTimestamp(page, 0, {1, 2, 3, 4, 5});
    WriteTimestamp(page, 5, {6, 7, 8, 9, 10});
    WriteTextField(page, 10, 32, "Часы");
    WriteTimestamp(page, 42, {11, 12, 13, 1, 14});
    WriteTextField(page, 47, 32, "Идент");
    WriteTimestamp(page, 79, {15, 16, 17, 2, 18});
    WriteTextField(page, 84, 32, "Программа");
    WriteTimestamp(page, 116, {19, 20, 21, 3, 22});
    WriteTextField(page, 121, 32, "Нормировка");
    WriteTextField(page, 153, 8, "PRG");
    page[161] = 4;
    page[162] = 3;
    page[163] = 2;
    page[164] = 200;
    WriteTextField(page, 165, 8, "code");
    // The two request bytes get different values here, so the test would fail if both fields were
    // read from the same byte.
    page[173] = 0x3F;
    page[174] = 0x01;

    const ServicePage v = DecodeServicePage(page);
    EXPECT_EQ(v.dateOfReading, (Timestamp{1, 2, 3, 4, 5}));
    EXPECT_EQ(v.clockSetting.stamp, (Timestamp{6, 7, 8, 9, 10}));
    EXPECT_EQ(v.clockSetting.operatorName, "Часы");
    EXPECT_EQ(v.identificationChange.stamp, (Timestamp{11, 12, 13, 1, 14}));
    EXPECT_EQ(v.identificationChange.operatorName, "Идент");
    EXPECT_EQ(v.programChange.stamp, (Timestamp{15, 16, 17, 2, 18}));
    EXPECT_EQ(v.programChange.operatorName, "Программа");
    EXPECT_EQ(v.normalisationChange.stamp, (Timestamp{19, 20, 21, 3, 22}));
    EXPECT_EQ(v.normalisationChange.operatorName, "Нормировка");
    EXPECT_EQ(v.programId, "PRG");
    EXPECT_EQ(v.version, (std::array<std::int8_t, 4>{4, 3, 2, -56}));
    EXPECT_EQ(v.accessCode, "code");
    EXPECT_EQ(v.requestedOperations, 0x3F);
    EXPECT_EQ(v.requestedOperationsCopy, 0x01);
}

TEST(ServicePage, FullWidthTextsWithoutTerminator) {
    Page page;
    // With no zero byte anywhere, the field width alone has to end each text.
    page.fill('Z');
    const ServicePage v = DecodeServicePage(page);
    EXPECT_EQ(v.clockSetting.operatorName, std::string(32, 'Z'));
    EXPECT_EQ(v.normalisationChange.operatorName, std::string(32, 'Z'));
    EXPECT_EQ(v.programId, "ZZZZZZZZ"); // the version bytes after it are not part of it
    EXPECT_EQ(v.accessCode, "ZZZZZZZZ");
}

TEST(ServicePage, LongTextsAreCutToTheirWidths) {
    Page page{};
    ServicePage v;
    // Each text is longer than its field: 40 for 32, 10 for 8 and 9 for 8. Uncut, the name would
    // run into the stamp at byte 42 and the program name into the version at byte 161, so those
    // neighbours are checked as well.
    v.clockSetting.operatorName = std::string(40, 'O');
    v.programId = "ABCDEFGHIJ";
    v.version = {9, 9, 9, 9};
    v.accessCode = "123456789";
    v.requestedOperations = 0x11;
    EncodeServicePage(v, page);
    const ServicePage back = DecodeServicePage(page);
    EXPECT_EQ(back.clockSetting.operatorName, std::string(32, 'O'));
    EXPECT_EQ(back.identificationChange.stamp, (Timestamp{0, 0, 0, 0, 0}));
    EXPECT_EQ(back.programId, "ABCDEFGH");
    EXPECT_EQ(back.version, (std::array<std::int8_t, 4>{9, 9, 9, 9}));
    EXPECT_EQ(back.accessCode, "12345678");
    EXPECT_EQ(back.requestedOperations, 0x11);
}

TEST(ServicePage, VersionText) {
    ServicePage v;
    v.programId = "KOVL_RP1";
    v.version = {1, 2, 0, 15};
    EXPECT_EQ(VersionText(v), "KOVL_RP1 (версия 1.2.0.15)");

    Page page{};
    WriteTextField(page, 153, 8, "RP");
    // Read as signed, 200 is 200 - 256 = -56 and 255 is -1.
    page[161] = 200; // a version byte of 200 shows as -56
    page[162] = 0;
    page[163] = 255;
    page[164] = 127;
    EXPECT_EQ(VersionText(DecodeServicePage(page)), "RP (версия -56.0.-1.127)");
    // The space belongs to the fixed part of the text and stays even when the program name is
    // empty.
    EXPECT_EQ(VersionText(ServicePage{}), " (версия 0.0.0.0)");
}

TEST(ServicePage, ServiceRecordText) {
    EXPECT_EQ(ServiceRecordText({{7, 14, 5, 3, 17}, "Иванов"}), "05.03.2017  14:07 Иванов");
    // An invalid stamp drops the date and time but keeps the space before the name. Minute 60 on
    // the next line is enough to make a stamp invalid.
    EXPECT_EQ(ServiceRecordText({{0, 0, 0, 0, 0}, "Иванов"}), " Иванов"); // invalid stamp
    EXPECT_EQ(ServiceRecordText({{60, 0, 1, 1, 17}, ""}), " ");
    EXPECT_EQ(ServiceRecordText({{59, 23, 31, 12, 99}, ""}), "31.12.2099  23:59 ");
}

TEST(ServicePage, ServiceRecordTextStopsTheNameAtItsFirstZero) {
    Page page{};
    WriteTimestamp(page, 42, {0, 8, 1, 2, 17});
    page[47] = 'A';
    page[48] = 'B';
    // The zero ends the name although the field continues up to byte 78, so the C behind it must
    // not show up.
    page[49] = 0;
    page[50] = 'C';
    EXPECT_EQ(ServiceRecordText(DecodeServicePage(page).identificationChange),
              "01.02.2017  08:00 AB");
}

TEST(ServicePage, RequestedOperationBits) {
    EXPECT_EQ(kRequestSetClockBit, 0);
    EXPECT_EQ(kRequestChangeIdentificationBit, 1);
    EXPECT_EQ(kRequestEraseStatisticsBit, 2);
    EXPECT_EQ(kRequestChangeParametersBit, 3);
    EXPECT_EQ(kRequestChangeNormalisationBit, 4);
    EXPECT_EQ(kRequestWriteLimiterInfoBit, 5);
    std::uint8_t flags = 0;
    flags = WithBit(flags, kRequestSetClockBit, true);
    flags = WithBit(flags, kRequestWriteLimiterInfoBit, true);
    // Bits count from the lowest: bit 0 gives 0x01 and bit 5 gives 0x20, together 0x21.
    EXPECT_EQ(flags, 0x21);
    EXPECT_TRUE(GetBit(0x04, kRequestEraseStatisticsBit));
}

TEST(ServicePage, WorksOnThePageOfAnImage) {
    auto image = std::make_unique<RecorderImage>();
    image->bytes.fill(0x42);
    const ServicePage v = SampleServicePage();
    EncodeServicePage(v, image->page(kServicePage));
    // Checks the byte just before the page, the first one after its used part and the start of the
    // statistics page, so that the encoder stays inside its own 175 bytes.
    EXPECT_EQ(image->bytes[PageOffset(kServicePage) - 1], 0x42);
    EXPECT_EQ(image->bytes[PageOffset(kServicePage) + 175], 0x42);
    EXPECT_EQ(image->bytes[PageOffset(kStatisticsPage)], 0x42);
    EXPECT_EQ(DecodeServicePage(std::as_const(*image).page(kServicePage)), v);
}

} // namespace
} // namespace kovl
