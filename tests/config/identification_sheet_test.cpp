// The identification sheet of the Wi-Fi tool: the device's page 6 shown, the installer group
// and its guarded date, and the page a write sends, built by the workstation's assembly with
// the bytes the sheet has no field for kept as the device sent them.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "config/identification_sheet.h"
#include "model/identification_page.h"
#include "model/recorder_image.h"
#include "model/text_field.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::kRussianLocale;
using Page = std::array<std::uint8_t, kPageSize>;

// Returns the same page on every call, because the generator is seeded with a constant. The noise
// goes in before the encoding, so bytes the encoder leaves alone hold noise instead of zeros.
Page DevicePage() {
    Page page{};
    std::mt19937 random(11);
    for (auto& byte : page)
        byte = static_cast<std::uint8_t>(random());
    IdentificationPage id;
    id.regType = "КОВЛ-РП";
    id.regNum = "0815";
    id.regYear = 2016;
    id.marka = "КС-45717";
    id.year = 2009;
    id.owner = "ООО «Кран»";
    id.srok = 12.5f;
    id.otkSetupDay = 42800; // 6 March 2017
    // Day 0 stands for no installation date and is shown as an empty text.
    id.regSetupDay = 0;
    id.installerName = "Сидоров";
    id.groupL = "(1;2;-;-)";
    id.groupM = "(-;-;-;3)";
    EncodeIdentificationPage(id, page);
    return page;
}

TEST(IdentificationSheet, TheDevicePageShowsAsTheFieldsHoldIt) {
    const Page page = DevicePage();
    const IdentificationSheet sheet = ShowDeviceIdentification(page, kRussianLocale);
    EXPECT_EQ(sheet.passport.eRegType, "КОВЛ-РП");
    EXPECT_EQ(sheet.passport.eRegYear, "2016");
    EXPECT_EQ(sheet.passport.eYear, "2009");
    EXPECT_EQ(sheet.passport.eOwner, "ООО «Кран»");
    EXPECT_EQ(sheet.passport.eSrok, "12,5");
    // Days count from 30 December 1899: 42795 is 1 March 2017, and five more give 6 March.
    EXPECT_EQ(sheet.eOTK_Setup, "06.03.2017");
    EXPECT_EQ(sheet.eRegSetup, "");
    // The sheet keeps the day number beside its text.
    EXPECT_EQ(sheet.passport.otkSetupDay, 42800);
    EXPECT_EQ(sheet.passport.installerName, "Сидоров");
}

// Walks through the guards in order. The group shows while the installation day is 0, the date
// becomes editable once all four installer fields are also filled, and a new date must then fall
// after the OTK day.
TEST(IdentificationSheet, TheInstallerGroupAndTheInstallationDate) {
    ServicePassport p;
    p.otkSetupDay = 42800;
    EXPECT_TRUE(InstallerGroupShown(0));
    EXPECT_FALSE(InstallerGroupShown(42900));
    EXPECT_FALSE(InstallationDateEditable(0, p)); // the four fields are empty
    p.installerName = "Сидоров";
    p.installerWorkplace = "СМУ-4";
    p.installerCertificate = "№ 17, 01.02.2016, Москва";
    p.installerCertificateValidity = std::string(2, ' ');
    EXPECT_FALSE(InstallerFieldsFilled(p)); // blanks are not filled
    p.installerCertificateValidity = "до 2025";
    EXPECT_TRUE(InstallationDateEditable(0, p));
    EXPECT_FALSE(InstallationDateEditable(42900, p));

    EXPECT_TRUE(DeviceInstallationDateAcceptable(p, 42801));
    EXPECT_FALSE(DeviceInstallationDateAcceptable(p, 42800)); // not strictly later
    EXPECT_FALSE(DeviceInstallationDateAcceptable(p, 42799));
    // Day 42801 is later than 0, so a plain comparison would accept it; a missing OTK day has to
    // be refused separately.
    ServicePassport noOtk = p;
    noOtk.otkSetupDay = 0;
    EXPECT_FALSE(DeviceInstallationDateAcceptable(noOtk, 42801));
    // One empty installer field is enough to refuse a date that is otherwise acceptable.
    ServicePassport unfilled = p;
    unfilled.installerWorkplace.clear();
    EXPECT_FALSE(DeviceInstallationDateAcceptable(unfilled, 42801));

    IdentificationSheet sheet;
    sheet.passport = p;
    sheet.passport.regSetupDay = 42801;
    sheet.eRegSetup = "07.03.2017";
    // The day number and its text must be cleared together, or the sheet would show a date it no
    // longer holds. The OTK day is not part of the installation and stays.
    ClearInstallation(sheet);
    EXPECT_EQ(sheet.passport.regSetupDay, 0);
    EXPECT_TRUE(sheet.eRegSetup.empty());
    EXPECT_TRUE(sheet.passport.installerName.empty());
    EXPECT_TRUE(sheet.passport.installerCertificateValidity.empty());
    EXPECT_EQ(sheet.passport.otkSetupDay, 42800);
}

TEST(IdentificationSheet, TheWrittenPageKeepsWhatTheSheetHasNoFieldFor) {
    const Page read = DevicePage();
    // Shown from the same page that is later passed as the one read, so untouched fields make a
    // round trip through text: 12.5 becomes "12,5" and then 12.5 again.
    IdentificationSheet sheet = ShowDeviceIdentification(read, kRussianLocale);
    // Blanks at both ends are dropped before the text is stored.
    sheet.passport.eMarka = "  КС-55713  ";
    sheet.passport.eRegProd = std::string(70, 'Z'); // longer than its 59 bytes
    sheet.passport.regSetupDay = 42900;
    Page written{};
    // The filler differs from zero, so a byte expected to be 0 must really have been written.
    written.fill(0xEE);
    ASSERT_TRUE(AssembleDeviceIdentificationPage(sheet.passport, read, kRussianLocale, written));
    const IdentificationPage id = DecodeIdentificationPage(written);
    EXPECT_EQ(id.marka, "КС-55713");
    EXPECT_EQ(id.regProd, std::string(59, 'Z'));
    EXPECT_EQ(id.regSetupDay, 42900);
    EXPECT_EQ(id.srok, 12.5f);
    EXPECT_EQ(id.owner, "ООО «Кран»");
    // The group fields, the recorder's byte 342 and bytes 526, 527 as the device sent them.
    for (const std::size_t offset : {342, 508, 512, 516, 517, 525, 526, 527})
        EXPECT_EQ(written[offset], read[offset]) << offset;
    // Everything else comes from the sheet: the byte after the crane type is cleared.
    EXPECT_EQ(written[172 + 8], 0);
}

// Each row spoils one field and keeps the other two valid, so the message tells which check
// refused.
TEST(IdentificationSheet, AWrongYearOrServiceLifeSendsNothing) {
    const Page read = DevicePage();
    struct Case {
        const char* regYear;
        const char* year;
        const char* srok;
        const char* message;
    };
    const Case cases[] = {
        {"1999", "2009", "12,5", kRecorderYearMessage},
        {"2016", "1899", "12,5", kCraneYearMessage},
        {"2016", "2051", "12,5", kCraneYearMessage},
        {"2016", "2009", "двенадцать", kServiceLifeMessage},
    };
    for (const Case& c : cases) {
        IdentificationSheet sheet = ShowDeviceIdentification(read, kRussianLocale);
        sheet.passport.eRegYear = c.regYear;
        sheet.passport.eYear = c.year;
        sheet.passport.eSrok = c.srok;
        Page written{};
        written.fill(0xEE);
        const Status built =
            AssembleDeviceIdentificationPage(sheet.passport, read, kRussianLocale, written);
        ASSERT_FALSE(built) << c.message;
        EXPECT_EQ(built.message(), c.message);
        // The filler is still in the first byte, so the refusal came before anything was written
        // there.
        EXPECT_EQ(written[0], 0xEE);
    }
}

} // namespace
} // namespace kovl
