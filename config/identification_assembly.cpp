/*
 * Turns the passport as typed into the bytes of the identification page. The recorder's year, the
 * crane's year and the service life are checked in that order, and the first bad one ends the call
 * with its message. Only after all three pass are the fields gathered in an IdentificationPage,
 * the page zeroed and the fields encoded into it.
 */
#include "config/identification_assembly.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "config/number_text.h"
#include "model/identification_page.h"
#include "model/text_trim.h"

namespace kovl {
namespace {

// Both limits are valid years. The limits passed here end at 2050, so the narrowing to 16 bits
// loses nothing.
std::optional<std::int16_t> YearIn(std::string_view text, int first, int last) {
    const std::optional<int> year = ParseWholeNumber(text);
    if (!year || *year < first || *year > last)
        return std::nullopt;
    return static_cast<std::int16_t>(*year);
}

Failure Refused(const char* message) {
    return Failure{FailureKind::InvalidInput, message};
}

} // namespace

Status AssembleIdentificationPage(const ServicePassport& p, const LocaleFormat& locale,
                                  MutableBytes page6) {
    const auto recorderYear = YearIn(p.eRegYear, 2000, 2050);
    if (!recorderYear)
        return Refused(kRecorderYearMessage);
    const auto craneYear = YearIn(p.eYear, 1900, 2050);
    if (!craneYear)
        return Refused(kCraneYearMessage);
    const std::optional<double> serviceLife =
        ParseDecimal(TrimSpaceAndControls(WithLocaleDecimalSeparator(p.eSrok, locale)), locale);
    // The value is parsed as a double but stored as a float, so 1e39 is refused here instead of
    // overflowing in the cast below.
    if (!serviceLife || !std::isfinite(*serviceLife) ||
        std::fabs(*serviceLife) > std::numeric_limits<float>::max())
        return Refused(kServiceLifeMessage);

    auto text = [](const std::string& typed) { return std::string(TrimSpaceAndControls(typed)); };
    IdentificationPage id;
    id.regType = text(p.eRegType);
    id.regNum = text(p.eRegNum);
    id.regYear = *recorderYear;
    id.regProd = text(p.eRegProd);
    id.regSetupDay = p.regSetupDay;
    id.regSetupName = text(p.eRegSetupName);
    id.marka = text(p.eMarka);
    id.number = text(p.eNumber);
    id.year = *craneYear;
    id.prod = text(p.eProd);
    id.owner = text(p.eOwner);
    id.group = text(p.eGroup);
    id.enter = text(p.eEnter);
    id.otkSetupDay = p.otkSetupDay;
    id.installerName = text(p.installerName);
    id.installerWorkplace = text(p.installerWorkplace);
    id.installerCertificate = text(p.installerCertificate);
    id.installerCertificateValidity = text(p.installerCertificateValidity);
    id.srok = static_cast<float>(*serviceLife);
    id.groupL = text(p.eGroupL);
    id.groupM = text(p.eGroupM);
    // Must come before the encoding, so that a field left unwritten holds zeros and not the page's
    // former bytes.
    std::fill(page6.begin(), page6.end(), std::uint8_t{0});
    EncodeIdentificationPage(id, page6);
    return Success();
}

} // namespace kovl
