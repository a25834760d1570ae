/*
 * Checks how the service form becomes the eight pages that are sent to the recorder. An assembly
 * first asks who the operator is, then carries out the checked operations on a copy of the pages,
 * and signs page 7 with the operator's name, the access code and a bit for each requested
 * operation. AssembleServicePages returns the new pages, while AssembleServiceBlocks puts them
 * into the image only if all steps succeed. The fixture keeps the image, an untouched copy of it,
 * a form that passes the checks, and prompts that record what was asked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/service_assembly.h"
#include "model/identification_page.h"
#include "model/normalisation_block.h"
#include "model/service_page.h"
#include "model/text_field.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::kRussianLocale;

constexpr std::size_t kPage7 = PageOffset(kServicePage);

// Members are initialised before the constructor body runs, so the images already exist when it
// fills them. Both prompts capture `this` and read the answer flags at the time of the call, which
// lets a test change an answer after construction.
class ServiceAssemblyTest : public testing::Test {
  protected:
    ServiceAssemblyTest() {
        // Random content makes a byte that was wrongly cleared or written stand out. The seed is
        // fixed, so the content is the same for each test.
        std::mt19937 random(7);
        for (std::size_t i = 0; i < kServicePageCount * kPageSize; ++i)
            image->bytes[i] = static_cast<std::uint8_t>(random());
        // A loaded image asks for nothing yet; its copy byte says otherwise.
        image->bytes[kPage7 + kRequestedOperationsOffset] = 0x00;
        // The copy differs from the request byte so that a test can tell whether it was rewritten
        // or left alone.
        image->bytes[kPage7 + kRequestedOperationsCopyOffset] = 0x40;
        *before = *image;

        ServicePassport& p = form.passport;
        // The blanks around this text and around the year check that the fields are trimmed.
        p.eRegType = " КОВЛ-РП ";
        p.eRegNum = "12345";
        p.eRegYear = "2016";
        p.eRegProd = "Завод";
        p.eMarka = "КС-45717";
        p.eNumber = "0042";
        p.eYear = " 2010 ";
        p.eOwner = "   "; // blank: the field stays cleared
        p.eSrok = "25,5";
        p.eGroupL = "(-;-;-;-)";
        p.regSetupDay = 42800;
        p.otkSetupDay = 42700;
        p.installerName = "Иванов И. И.";
        // Each row gets its own numbers, so a row stored in the wrong place shows up: row 9 holds
        // 109 and 1109.
        for (std::size_t row = 0; row < form.normalisation.size(); ++row)
            form.normalisation[row] = {std::to_string(100 + row), std::to_string(1100 + row)};

        prompts.identify = [this]() -> std::optional<OperatorIdentity> {
            ++identifications;
            // An empty result stands for an operator who cancelled the identification.
            if (!identityGiven)
                return std::nullopt;
            return OperatorIdentity{"Оператор", "*12345*"};
        };
        prompts.confirm = [this](std::string_view question) {
            questions.emplace_back(question);
            return eraseAnswer;
        };
    }

    // Works on the image's pages but leaves the image as it is, so a test can call it several
    // times from the same start.
    Outcome<ServicePages> Assemble() {
        return AssembleServicePages(image->pages(0, kServicePageCount), form, prompts,
                                    kRussianLocale);
    }
    static std::uint8_t At(const ServicePages& pages, std::size_t page, std::size_t offset) {
        return pages[PageOffset(page) + offset];
    }
    static std::string Text(const ServicePages& pages, std::size_t page, std::size_t offset,
                            std::size_t width) {
        return ReadTextField(ConstBytes(pages).subspan(PageOffset(page), kPageSize), offset, width);
    }
    // Bytes of page `page` outside the listed [first, end) ranges equal the image before.
    ::testing::AssertionResult
    UnchangedOutside(const ServicePages& pages, std::size_t page,
                     std::vector<std::pair<std::size_t, std::size_t>> changed) {
        // The ranges are half-open, so {72, 75} covers bytes 72 to 74, and an empty list demands
        // that the whole page be unchanged. The first stray byte is reported with its page and
        // offset.
        for (std::size_t offset = 0; offset < kPageSize; ++offset) {
            const bool inRange = std::any_of(changed.begin(), changed.end(), [&](auto range) {
                return offset >= range.first && offset < range.second;
            });
            if (!inRange && At(pages, page, offset) != before->bytes[PageOffset(page) + offset])
                return ::testing::AssertionFailure() << "page " << page << " offset " << offset;
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
    // This is the reference for UnchangedOutside and for the whole-image comparisons. A test that
    // alters the image during its setup must alter this copy in the same way.
    std::unique_ptr<RecorderImage> before = std::make_unique<RecorderImage>();
    ServiceForm form;
    ServiceAssemblyPrompts prompts;
    bool identityGiven = true;
    bool eraseAnswer = false;
    int identifications = 0;
    std::vector<std::string> questions;
};

TEST_F(ServiceAssemblyTest, OnlyTheProgramParametersSignTheirRecordAndCarryTheAccessCode) {
    form.checks.chbProgram = true;
    const auto assembled = Assemble();
    ASSERT_TRUE(assembled) << assembled.message();
    const ServicePages& pages = assembled.value();
    // Bit 0x08 asks for the program parameters. The request byte at 173 and its copy at 174 must
    // agree once an operation is checked.
    EXPECT_EQ(At(pages, kServicePage, 173), 0x08);
    EXPECT_EQ(At(pages, kServicePage, 174), 0x08);
    EXPECT_EQ(Text(pages, kServicePage, 84, 32), "Оператор");
    EXPECT_EQ(Text(pages, kServicePage, 165, 8), "*12345*");
    EXPECT_TRUE(UnchangedOutside(pages, kServicePage, {{84, 116}, {165, 175}}));
    // Page 0 gets its version bytes 2, 0, 0 even though no normalisation was asked for; the rest
    // of that page stays.
    EXPECT_TRUE(UnchangedOutside(pages, 0, {{72, 75}}));
    EXPECT_EQ(At(pages, 0, 72), 2);
    EXPECT_EQ(At(pages, 0, 73), 0);
    EXPECT_EQ(At(pages, 0, 74), 0);
    for (std::size_t page = 1; page < kServicePage; ++page)
        EXPECT_TRUE(UnchangedOutside(pages, page, {}));
    EXPECT_TRUE(questions.empty());
}

TEST_F(ServiceAssemblyTest, NothingCheckedStillClearsTheRequestAndSignsTheAccessCode) {
    // All five request bits start set, to show that the assembly builds the byte anew and does not
    // add to what the image held.
    image->bytes[kPage7 + 173] = 0x1F;
    before->bytes[kPage7 + 173] = 0x1F;
    const auto assembled = Assemble();
    ASSERT_TRUE(assembled);
    EXPECT_EQ(At(assembled.value(), kServicePage, 173), 0x00);
    EXPECT_EQ(At(assembled.value(), kServicePage, 174), 0x40); // only the boxes copy it
    // The range ends before 174, so the copy is checked as unchanged too. The access code at 165
    // to 172 is written even with nothing checked.
    EXPECT_TRUE(UnchangedOutside(assembled.value(), kServicePage, {{165, 174}}));
}

TEST_F(ServiceAssemblyTest, TheClockIsTakenFromThePickers) {
    form.checks.chbSetRTC = true;
    form.RTCDate = {2018, 3, 5};
    form.rtcHour = 14;
    form.rtcMinute = 7;
    const auto assembled = Assemble();
    ASSERT_TRUE(assembled);
    const ServicePages& pages = assembled.value();
    const std::vector<std::uint8_t> clock(pages.begin() + kPage7 + 5, pages.begin() + kPage7 + 10);
    // The clock block is minute, hour, day, month and the year less 2000: 14:07 on 5 March 2018
    // gives 7, 14, 5, 3, 18. The operator's name follows it at byte 10.
    EXPECT_EQ(clock, (std::vector<std::uint8_t>{7, 14, 5, 3, 18}));
    EXPECT_EQ(Text(pages, kServicePage, 10, 32), "Оператор");
    EXPECT_EQ(At(pages, kServicePage, 173), 0x01);
    EXPECT_EQ(At(pages, kServicePage, 174), 0x01);
    EXPECT_TRUE(UnchangedOutside(pages, kServicePage, {{5, 42}, {165, 175}}));
}

TEST_F(ServiceAssemblyTest, AClockThePickersCannotHoldIsRefused) {
    form.checks.chbSetRTC = true;
    const struct {
        CivilDate date;
        int hour, minute;
    } cases[] = {{{2018, 2, 30}, 10, 0},
                 {{2018, 3, 5}, 24, 0},
                 {{2018, 3, 5}, 10, 60},
                 {{1999, 12, 31}, 10, 0},
                 {{2100, 1, 1}, 10, 0}};
    for (const auto& c : cases) {
        form.RTCDate = c.date;
        form.rtcHour = c.hour;
        form.rtcMinute = c.minute;
        const auto assembled = Assemble();
        ASSERT_FALSE(assembled) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(assembled.message(), kClockBlockMessage);
        EXPECT_EQ(assembled.kind(), FailureKind::InvalidInput);
    }
}

// Page 6 is cleared first and then filled from the form, so whatever the form doesn't give ends as
// zero or empty and nothing of the random content remains.
TEST_F(ServiceAssemblyTest, ThePassportRebuildsPageSixFromTheFields) {
    form.checks.chbEditPKR = true;
    const auto assembled = Assemble();
    ASSERT_TRUE(assembled) << assembled.message();
    const ServicePages& pages = assembled.value();
    const IdentificationPage id = DecodeIdentificationPage(
        ConstBytes(pages).subspan(PageOffset(kIdentificationPage), kPageSize));
    EXPECT_EQ(id.regType, "КОВЛ-РП");
    EXPECT_EQ(id.regNum, "12345");
    EXPECT_EQ(id.regYear, 2016);
    EXPECT_EQ(id.year, 2010);
    // The owner was entered as blanks only, which trim to nothing.
    EXPECT_EQ(id.owner, "");
    EXPECT_EQ(id.prod, "");
    EXPECT_EQ(id.regSetupDay, 42800);
    EXPECT_EQ(id.otkSetupDay, 42700);
    EXPECT_EQ(id.installerName, "Иванов И. И.");
    EXPECT_FLOAT_EQ(id.srok, 25.5f);
    EXPECT_EQ(id.groupL, "(-;-;-;-)");
    EXPECT_EQ(id.serviceLifeYears, 0); // the recorder's, cleared with the page
    EXPECT_EQ(At(pages, kIdentificationPage, 526), 0);
    EXPECT_EQ(At(pages, kIdentificationPage, 527), 0);
    EXPECT_EQ(Text(pages, kServicePage, 47, 32), "Оператор");
    EXPECT_EQ(At(pages, kServicePage, 173), 0x02);
    // The passport operator's name takes bytes 47 to 78 of page 7.
    EXPECT_TRUE(UnchangedOutside(pages, kServicePage, {{47, 79}, {165, 175}}));
}

// The recorder year must lie in 2000 to 2050 and the crane year in 1900 to 2050, both ends
// included. The checks run in the order recorder year, crane year, service life, and the first
// failure gives the message.
TEST_F(ServiceAssemblyTest, YearsAndServiceLifeAreChecked) {
    form.checks.chbEditPKR = true;
    const struct {
        const char* recorderYear;
        const char* craneYear;
        const char* serviceLife;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"2000", "1900", "25", nullptr},
        {"2050", "2050", "25.5", nullptr}, // a typed point reads as the separator
        {"1999", "2010", "25", kRecorderYearMessage},
        {"2051", "2010", "25", kRecorderYearMessage},
        {"20x6", "2010", "25", kRecorderYearMessage},
        {"", "2010", "25", kRecorderYearMessage},
        {"2016", "1899", "25", kCraneYearMessage},
        {"2016", "2051", "25", kCraneYearMessage},
        {"1999", "1899", "25", kRecorderYearMessage}, // the first check speaks
        {"2016", "2010", "", kServiceLifeMessage},
        {"2016", "2010", "лет", kServiceLifeMessage},
    };
    for (const auto& c : cases) {
        form.passport.eRegYear = c.recorderYear;
        form.passport.eYear = c.craneYear;
        form.passport.eSrok = c.serviceLife;
        const auto assembled = Assemble();
        if (c.message == nullptr) {
            EXPECT_TRUE(assembled) << c.recorderYear << " " << c.craneYear;
        } else {
            ASSERT_FALSE(assembled) << c.recorderYear << " " << c.craneYear << " " << c.serviceLife;
            EXPECT_EQ(assembled.message(), c.message);
        }
    }
}

// The crane year fails after work on page 6 has begun, so the steps must run on a copy that is
// dropped on failure. The erase question comes after the passport step, which is why no question
// is recorded although the erase is checked.
TEST_F(ServiceAssemblyTest, AFailedStepLeavesTheImageWholeAndAsksNothingMore) {
    form.checks.chbEditPKR = true;
    form.checks.chbErase = true;
    form.checks.chbNormir = true;
    form.passport.eYear = "1899";
    const Status status = AssembleServiceBlocks(*image, form, prompts, kRussianLocale);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.message(), kCraneYearMessage);
    EXPECT_EQ(image->bytes, before->bytes); // page 6 is not left cleared
    EXPECT_TRUE(questions.empty());
}

TEST_F(ServiceAssemblyTest, ACommittedAssemblyChangesOnlyPagesZeroToSeven) {
    form.checks.chbEditPKR = true;
    form.checks.chbProgram = true;
    // Marks are spread over the pages past page 7, in the image and in the reference alike, so
    // that a write beyond the eight pages can be noticed.
    for (std::size_t i = kServicePageCount * kPageSize; i < kImageSize; i += 997)
        image->bytes[i] = before->bytes[i] = 0x77;
    // The expected pages are built first, while the image still holds its starting bytes; the
    // commit below must produce the same ones.
    const auto expected = Assemble();
    ASSERT_TRUE(expected);
    ASSERT_TRUE(AssembleServiceBlocks(*image, form, prompts, kRussianLocale));
    EXPECT_TRUE(std::equal(expected.value().begin(), expected.value().end(), image->bytes.begin()));
    EXPECT_TRUE(std::equal(image->bytes.begin() + kServicePageCount * kPageSize, image->bytes.end(),
                           before->bytes.begin() + kServicePageCount * kPageSize));
}

// Identification comes before all other steps, so cancelling it ends the assembly with an empty
// message and without the erase question.
TEST_F(ServiceAssemblyTest, NoIdentificationNoChange) {
    identityGiven = false;
    form.checks.chbErase = true;
    const Status status = AssembleServiceBlocks(*image, form, prompts, kRussianLocale);
    EXPECT_EQ(status.kind(), FailureKind::Cancelled);
    EXPECT_EQ(status.message(), "");
    EXPECT_EQ(image->bytes, before->bytes);
    EXPECT_EQ(identifications, 1);
    EXPECT_TRUE(questions.empty());
}

// Unlike StoreNormalisationList, which keeps the bytes around the block, this operation clears the
// whole page before writing the list.
TEST_F(ServiceAssemblyTest, TheNormalisationRewritesPageZeroFromTheList) {
    form.checks.chbNormir = true;
    const auto assembled = Assemble();
    ASSERT_TRUE(assembled) << assembled.message();
    const ServicePages& pages = assembled.value();
    const ConstBytes page0 = ConstBytes(pages).subspan(0, kPageSize);
    const NormalisationBlock block = DecodeNormalisationBlock(page0);
    EXPECT_EQ(block[0][0], (NormalisationPair{100, 1100}));
    // Rows go mode by mode, four to a mode: block[2][1] is row 2 * 4 + 1 = 9, hence 109 and 1109.
    EXPECT_EQ(block[2][1], (NormalisationPair{109, 1109}));
    EXPECT_EQ(block[3][3], (NormalisationPair{115, 1115}));
    for (std::size_t offset = kNormalisationBlockSize; offset < kPageSize; ++offset) {
        const std::uint8_t expected = offset == 72 ? 2 : 0; // cleared, then the version again
        EXPECT_EQ(page0[offset], expected) << offset;
    }
    EXPECT_EQ(Text(pages, kServicePage, 121, 32), "Оператор");
    EXPECT_EQ(At(pages, kServicePage, 173), 0x10);
}

TEST_F(ServiceAssemblyTest, ANormalisationValueThatIsNotAWholeNumberRefusesTheAssembly) {
    form.checks.chbNormir = true;
    // 40000 is a whole number but does not fit a signed 16-bit value. The bad text sits in row 5,
    // after rows that read well, and still nothing may reach the image.
    for (const char* text : {"12a", "", "40000", "1.5"}) {
        form.normalisation[5].qnom = text;
        const Status status = AssembleServiceBlocks(*image, form, prompts, kRussianLocale);
        ASSERT_FALSE(status) << text;
        EXPECT_EQ(status.kind(), FailureKind::InvalidInput);
        EXPECT_EQ(image->bytes, before->bytes) << text;
    }
}

// A refusal drops only the erase bit 0x04. The program parameters still go out, giving 0x08
// without the erase and 0x08 + 0x04 = 0x0C with it.
TEST_F(ServiceAssemblyTest, TheEraseIsAskedAndANoGoesOnWithoutIt) {
    form.checks.chbErase = true;
    form.checks.chbProgram = true;
    for (const bool answer : {false, true}) {
        // Questions add up over calls, so the list is emptied to show that each assembly asks
        // exactly once.
        questions.clear();
        eraseAnswer = answer;
        const auto assembled = Assemble();
        ASSERT_TRUE(assembled);
        EXPECT_EQ(questions, std::vector<std::string>{kEraseQuestion});
        EXPECT_EQ(At(assembled.value(), kServicePage, 173), answer ? 0x0C : 0x08);
        EXPECT_EQ(At(assembled.value(), kServicePage, 174), answer ? 0x0C : 0x08);
    }
    // An empty std::function throws when called, so the assembly has to test for it first and take
    // its absence as a no.
    prompts.confirm = nullptr; // nobody to ask: no erase
    const auto unasked = Assemble();
    ASSERT_TRUE(unasked);
    EXPECT_EQ(At(unasked.value(), kServicePage, 173), 0x08);
}

TEST_F(ServiceAssemblyTest, EveryOperationTogether) {
    form.checks = {true, true, true, true, true};
    form.RTCDate = {2024, 12, 31};
    eraseAnswer = true;
    const auto assembled = Assemble();
    ASSERT_TRUE(assembled) << assembled.message();
    // The five bits add up to 0x01 + 0x02 + 0x04 + 0x08 + 0x10 = 0x1F; the erase bit is there only
    // because the answer was set to yes.
    EXPECT_EQ(At(assembled.value(), kServicePage, 173), 0x1F);
    EXPECT_EQ(At(assembled.value(), kServicePage, 174), 0x1F);
}

TEST_F(ServiceAssemblyTest, FewerThanEightPagesAreRefusedBeforeAnythingIsAsked) {
    // Seven pages are one too few. The size is checked ahead of the identification, so the
    // operator is not asked in vain.
    const std::vector<std::uint8_t> short_(7 * kPageSize);
    EXPECT_EQ(AssembleServicePages(short_, form, prompts, kRussianLocale).kind(),
              FailureKind::InvalidInput);
    EXPECT_EQ(identifications, 0);
}

// The passport texts are taken as typed and are checked later by the assembly. Only the OTK date
// is converted here, from the locale's date text to a day number: "06.03.2017" becomes 42800, and
// an empty text becomes 0.
TEST(ServiceFormFromResults, TakesThePassportAndTheListOfTheWindow) {
    Results results;
    results.eMarka = "КС-45717";
    results.eRegYear = "2016";
    results.eSrok = "25,0";
    results.regSetupDay = 42800;
    results.eOTK_Setup = "06.03.2017";
    results.installerName = "Иванов";
    // Columns 2 and 3 of a list row hold the zero and the nominal value.
    results.lvCalibr[6][2] = "-12";
    results.lvCalibr[6][3] = "900";
    const ServiceForm form = ServiceFormFromResults(results, test::kRussianLocale);
    EXPECT_EQ(form.passport.eMarka, "КС-45717");
    EXPECT_EQ(form.passport.eRegYear, "2016");
    EXPECT_EQ(form.passport.eSrok, "25,0");
    EXPECT_EQ(form.passport.regSetupDay, 42800);
    EXPECT_EQ(form.passport.otkSetupDay, 42800);
    EXPECT_EQ(form.passport.installerName, "Иванов");
    EXPECT_EQ(form.normalisation[6].qo, "-12");
    EXPECT_EQ(form.normalisation[6].qnom, "900");
    results.eOTK_Setup = "";
    EXPECT_EQ(ServiceFormFromResults(results, test::kRussianLocale).passport.otkSetupDay, 0);
}

} // namespace
} // namespace kovl
