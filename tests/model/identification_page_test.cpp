/*
 * Pins the byte layout of the identification page through its encoder and decoder. Some tests
 * encode a structure and look at raw bytes, others place raw bytes and decode them, because a
 * mistake made alike in both directions would cancel out in a round trip. Pages prefilled with a
 * marker show which bytes the encoder leaves alone: the fields end at offset 526. The last tests
 * use a page inside a whole image and a span shorter than the layout.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/bytes.h"
#include "model/identification_page.h"
#include "model/recorder_image.h"
#include "model/text_field.h"
#include "tests/model/page_fixture.h"

namespace kovl {
namespace {

using test::FilledPage;
using test::Page;

// The values sit at the limits of their fields. The negative years must survive storage in 16 bits
// (-2) and 8 bits (-7), "А3" and the two nine-letter group texts fill their fields completely, and
// 10.5 is exact in a float, so the whole structure can be compared for equality.
IdentificationPage SamplePassport() {
    IdentificationPage v;
    v.regType = "ОГМ-240-34";
    v.regNum = "000123";
    v.regYear = 2016;
    v.regProd = "ООО «Завод»";
    v.regSetupDay = 42800;
    v.regSetupName = "Монтажник";
    v.marka = "КС-55713-1";
    v.number = "4471";
    v.year = -2;
    v.prod = "Галичский автокрановый завод";
    v.owner = "ООО Стройка";
    v.group = "А3";
    v.serviceLifeYears = -7;
    v.enter = "12.05.2016";
    v.otkSetupDay = 42780;
    v.installerName = "Иванов Иван Иванович";
    v.installerWorkplace = "Сервис";
    v.installerCertificate = "№ 17, 01.02.2015, Москва";
    v.installerCertificateValidity = "до 01.02.2020";
    v.srok = 10.5f;
    v.groupL = "(3;-;-;-)";
    v.groupM = "(М2;М1;-)";
    return v;
}

TEST(IdentificationPage, LayoutWidths) {
    // Widths count bytes, one for each letter in the stored code page. Changing one moves the
    // fields behind it, and pages already written would then be misread.
    EXPECT_EQ(kRegTypeWidth, 32u);
    EXPECT_EQ(kRegNumWidth, 16u);
    EXPECT_EQ(kRegProdWidth, 59u);
    EXPECT_EQ(kRegSetupNameWidth, 59u);
    EXPECT_EQ(kMarkaWidth, 32u);
    EXPECT_EQ(kNumberWidth, 16u);
    EXPECT_EQ(kProdWidth, 59u);
    EXPECT_EQ(kOwnerWidth, 59u);
    EXPECT_EQ(kGroupWidth, 2u);
    EXPECT_EQ(kEnterWidth, 20u);
    EXPECT_EQ(kInstallerNameWidth, 32u);
    EXPECT_EQ(kInstallerWorkplaceWidth, 32u);
    EXPECT_EQ(kInstallerCertificateWidth, 45u);
    EXPECT_EQ(kInstallerCertificateValidityWidth, 28u);
    EXPECT_EQ(kGroupLWidth, 9u);
    EXPECT_EQ(kGroupMWidth, 9u);
    EXPECT_EQ(kIdentificationLayout.serviceLifeYears.offset, 342u);
    // The four bytes of srok and the two nine-byte group texts follow from here: 504 + 4 + 9 + 9 =
    // 526, the first byte that belongs to no field.
    EXPECT_EQ(kIdentificationLayout.srok.offset, 504u);
}

TEST(IdentificationPage, RoundTripKeepsUnownedBytes) {
    Page page = FilledPage(0xA5);
    const IdentificationPage v = SamplePassport();
    // The page is not zero beforehand, so a text shorter than its field must be closed with a
    // zero; otherwise 0xA5 bytes would be decoded as part of it.
    EncodeIdentificationPage(v, page);
    EXPECT_EQ(page[526], 0xA5);
    EXPECT_EQ(page[527], 0xA5);
    EXPECT_EQ(static_cast<std::int8_t>(page[342]), -7);
    EXPECT_EQ(DecodeIdentificationPage(page), v);
}

TEST(IdentificationPage, EncodingAnEmptyPassportClearsExactlyTheFields) {
    Page page = FilledPage(0xEE);
    EncodeIdentificationPage(IdentificationPage{}, page);
    // Every byte below 526 must be cleared, which shows that the fields leave no gap and that text
    // is padded to its full width, not merely terminated.
    for (std::size_t i = 0; i < 526; ++i)
        EXPECT_EQ(page[i], 0) << "offset " << i;
    EXPECT_EQ(page[526], 0xEE);
    EXPECT_EQ(page[527], 0xEE);
    EXPECT_EQ(DecodeIdentificationPage(page), IdentificationPage{});
}

TEST(IdentificationPage, FieldsAtTheirOffsets) {
    Page page{};
    WriteI32(page, 109, 42800); // day number at an odd offset
    WriteI32(page, 363, 42780);
    WriteI16(page, 48, 2016);
    WriteI16(page, 220, 1999);
    WriteI8(page, 342, 25);
    WriteF32(page, 504, 16.0f);
    WriteTextField(page, 172, 32, "КС-3577");
    WriteTextField(page, 340, 2, "А5");
    WriteTextField(page, 517, 9, "(-;-;-;-)");

    const IdentificationPage v = DecodeIdentificationPage(page);
    EXPECT_EQ(v.regSetupDay, 42800);
    EXPECT_EQ(v.otkSetupDay, 42780);
    EXPECT_EQ(v.regYear, 2016);
    EXPECT_EQ(v.year, 1999);
    EXPECT_EQ(v.serviceLifeYears, 25);
    EXPECT_FLOAT_EQ(v.srok, 16.0f);
    EXPECT_EQ(v.marka, "КС-3577");
    EXPECT_EQ(v.group, "А5");
    EXPECT_EQ(v.groupM, "(-;-;-;-)");
    EXPECT_EQ(v.groupL, "");
    EXPECT_EQ(v.regType, "");
}

TEST(IdentificationPage, EncoderWritesLittleEndianAtOddOffsets) {
    Page page{};
    IdentificationPage v;
    // Four different bytes make the order visible: the lowest, 0x04, has to come first, at offset
    // 109.
    v.regSetupDay = 0x01020304;
    // As a 16-bit two's complement number -2 is 0xFFFE, stored as FE and then FF.
    v.regYear = -2;
    EncodeIdentificationPage(v, page);
    EXPECT_EQ(page[109], 0x04);
    EXPECT_EQ(page[110], 0x03);
    EXPECT_EQ(page[111], 0x02);
    EXPECT_EQ(page[112], 0x01);
    EXPECT_EQ(page[48], 0xFE);
    EXPECT_EQ(page[49], 0xFF);
}

TEST(IdentificationPage, FullWidthTextWithoutTerminator) {
    Page page = FilledPage('X'); // every text field is full, none has a zero byte
    // Nothing but the field width can stop the decoder here; looking for a zero would run on into
    // the following fields.
    const IdentificationPage v = DecodeIdentificationPage(page);
    EXPECT_EQ(v.regType, std::string(32, 'X'));
    EXPECT_EQ(v.regProd, std::string(59, 'X'));
    EXPECT_EQ(v.group, "XX");
    EXPECT_EQ(v.installerCertificate, std::string(45, 'X'));
    EXPECT_EQ(v.groupM, std::string(9, 'X'));
}

TEST(IdentificationPage, LongTextIsCutAndDoesNotSpillIntoTheNextField) {
    Page page{};
    IdentificationPage v;
    // Eight letters too many: regNum starts right behind the 32 bytes of regType, so an unchecked
    // copy would overwrite "N1" or be overwritten by it.
    v.regType = std::string(40, 'T');
    v.regNum = "N1";
    v.group = "А3Б"; // three letters into a two-byte field
    EncodeIdentificationPage(v, page);
    const IdentificationPage back = DecodeIdentificationPage(page);
    EXPECT_EQ(back.regType, std::string(32, 'T'));
    EXPECT_EQ(back.regNum, "N1");
    EXPECT_EQ(back.group, "А3");
    // The dropped third letter would have landed on byte 342, which is this field.
    EXPECT_EQ(back.serviceLifeYears, 0);
}

TEST(IdentificationPage, WorksOnThePageOfAnImage) {
    auto image = std::make_unique<RecorderImage>();
    image->bytes.fill(0x77);
    const IdentificationPage v = SamplePassport();
    EncodeIdentificationPage(v, image->page(kIdentificationPage));
    // The byte before the page, the first byte of kServicePage and the first byte behind the
    // fields must all keep the filler.
    EXPECT_EQ(image->bytes[PageOffset(kIdentificationPage) - 1], 0x77);
    EXPECT_EQ(image->bytes[PageOffset(kServicePage)], 0x77);
    EXPECT_EQ(image->bytes[PageOffset(kIdentificationPage) + 526], 0x77);
    // std::as_const has page() called on a constant image, so read-only access is exercised as
    // well.
    EXPECT_EQ(DecodeIdentificationPage(std::as_const(*image).page(kIdentificationPage)), v);
}

TEST(IdentificationPage, ShortSpanReadsZeroAndDropsWritesOutside) {
    std::array<std::uint8_t, 110> shortPage{};
    IdentificationPage v;
    v.regType = "Тип";
    v.regSetupDay = 42800;
    v.marka = "outside";
    EncodeIdentificationPage(v, shortPage); // must stay inside the span
    const IdentificationPage back = DecodeIdentificationPage(shortPage);
    EXPECT_EQ(back.regType, "Тип");
    // 42800 is 0xA730, and only its low byte 0x30 is stored. The three bytes beyond the span read
    // as zero, so the result is 48.
    EXPECT_EQ(back.regSetupDay, 42800 & 0xFF); // only byte 109 fits
    // This field starts at 172, wholly outside the 110 bytes: the write is dropped and the read
    // gives empty text.
    EXPECT_EQ(back.marka, "");
}

} // namespace
} // namespace kovl
