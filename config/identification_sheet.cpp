/*
 * Turns an identification page read from the device into editable fields, decides when the
 * installation date may be entered, and builds the page to send back. Showing fills a passport,
 * the checks and the clearing work on that passport, and assembling takes it together with the
 * page as read. The caller therefore has to keep the read page until the write.
 */
#include "config/identification_sheet.h"

#include <algorithm>
#include <array>

#include "analysis/format.h"
#include "config/installation_date.h"
#include "model/identification_page.h"
#include "model/recorder_image.h"
#include "model/text_trim.h"

namespace kovl {

namespace {

// A day that cannot be converted becomes empty text here; the passport's day number is not
// affected.
std::string DateText(std::int32_t day, const LocaleFormat& locale) {
    const Outcome<std::string> text = DayNumberText(day, locale);
    return text ? text.value() : std::string();
}

bool Filled(const std::string& text) {
    return !TrimSpaceAndControls(text).empty();
}

} // namespace

IdentificationSheet ShowDeviceIdentification(ConstBytes page6, const LocaleFormat& locale) {
    const IdentificationPage id = DecodeIdentificationPage(page6);
    IdentificationSheet sheet;
    ServicePassport& p = sheet.passport;
    p.eRegType = id.regType;
    p.eRegNum = id.regNum;
    p.eRegYear = std::to_string(id.regYear);
    p.eRegProd = id.regProd;
    p.eRegSetupName = id.regSetupName;
    p.eMarka = id.marka;
    p.eNumber = id.number;
    p.eYear = std::to_string(id.year);
    p.eProd = id.prod;
    p.eOwner = id.owner;
    p.eGroup = id.group;
    p.eEnter = id.enter;
    // Shown with one decimal, so 12.34 appears as 12.3. The assembly reads this text back, so
    // showing and writing need the same locale.
    p.eSrok = FormatFixed(static_cast<double>(id.srok), 1, locale);
    p.eGroupL = id.groupL;
    p.eGroupM = id.groupM;
    p.regSetupDay = id.regSetupDay;
    p.otkSetupDay = id.otkSetupDay;
    p.installerName = id.installerName;
    p.installerWorkplace = id.installerWorkplace;
    p.installerCertificate = id.installerCertificate;
    p.installerCertificateValidity = id.installerCertificateValidity;
    sheet.eRegSetup = DateText(id.regSetupDay, locale);
    sheet.eOTK_Setup = DateText(id.otkSetupDay, locale);
    return sheet;
}

bool InstallerFieldsFilled(const ServicePassport& p) {
    return Filled(p.installerName) && Filled(p.installerWorkplace) &&
           Filled(p.installerCertificate) && Filled(p.installerCertificateValidity);
}

bool InstallerGroupShown(std::int32_t storedSetupDay) {
    return storedSetupDay == 0;
}

// Goes by the stored day passed in, not by passport.regSetupDay.
bool InstallationDateEditable(std::int32_t storedSetupDay, const ServicePassport& passport) {
    return InstallerGroupShown(storedSetupDay) && InstallerFieldsFilled(passport);
}

bool DeviceInstallationDateAcceptable(const ServicePassport& passport, std::int32_t newDay) {
    return InstallationDateAcceptable(passport.otkSetupDay, newDay) &&
           InstallerFieldsFilled(passport);
}

// The day number and its shown text are cleared together so that they agree. The factory check
// date stays.
void ClearInstallation(IdentificationSheet& sheet) {
    ServicePassport& p = sheet.passport;
    p.installerName.clear();
    p.installerWorkplace.clear();
    p.installerCertificate.clear();
    p.installerCertificateValidity.clear();
    p.regSetupDay = 0;
    sheet.eRegSetup.clear();
}

Status AssembleDeviceIdentificationPage(const ServicePassport& passport, ConstBytes readPage,
                                        const LocaleFormat& locale, MutableBytes out) {
    // The copies below do no bounds checking and rely on this.
    if (readPage.size() < kPageSize || out.size() < kPageSize)
        return Failure{FailureKind::InvalidInput, "Страница 6 должна занимать 528 байт"};
    // Built in a local page, so a refusal by the assembly cannot leave `out` half written, and
    // `out` may be the same buffer as `readPage`.
    std::array<std::uint8_t, kPageSize> page{};
    if (Status built = AssembleIdentificationPage(passport, locale, page); !built)
        return built;
    const auto keep = [&](std::size_t offset, std::size_t width) {
        std::copy_n(readPage.begin() + static_cast<std::ptrdiff_t>(offset), width,
                    page.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    const IdentificationLayout& layout = kIdentificationLayout;
    // The assembly leaves this field zero; without the copy a write would erase the device's
    // value.
    keep(layout.serviceLifeYears.offset, layout.serviceLifeYears.width);
    // The two group fields and the two bytes after them run to the end of the page.
    keep(layout.groupL.offset, kPageSize - layout.groupL.offset);
    std::copy(page.begin(), page.end(), out.begin());
    return Success();
}

} // namespace kovl
