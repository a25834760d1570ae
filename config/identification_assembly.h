#pragma once
// Building the identification page (page 6) from the passport as typed: the year and service
// life checks with their messages, then every field, texts trimmed and cut to their widths.
// The workstation's write-back and the Wi-Fi tool's identification sheet both build it here.

#include <cstdint>
#include <string>

#include "analysis/format.h"
#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr const char* kRecorderYearMessage =
    "Неправильно указан год изготовления регистратора параметров!";
inline constexpr const char* kCraneYearMessage = "Неправильно указан год изготовления крана!";
inline constexpr const char* kServiceLifeMessage =
    "Неправильно указан нормативный срок службы крана!";

// The passport as the fields hold it (texts as typed).
struct ServicePassport {
    std::string eRegType, eRegNum, eRegYear, eRegProd, eRegSetupName;
    std::string eMarka, eNumber, eYear, eProd, eOwner, eGroup, eEnter, eSrok, eGroupL, eGroupM;
    std::int32_t regSetupDay = 0; // eRegSetup, whole days (0 = no date)
    std::int32_t otkSetupDay = 0; // eOTK_Setup
    // From the installer identification.
    std::string installerName, installerWorkplace, installerCertificate,
        installerCertificateValidity;
};

// The recorder's year must be 2000..2050, the crane's 1900..2050, the service life a number;
// the first that is not refuses (InvalidInput with its message) and `page6` is left as it was.
// Otherwise `page6` is cleared and filled; an empty text leaves its field cleared and the
// service life in whole years (offset 342) is zero.
Status AssembleIdentificationPage(const ServicePassport& passport, const LocaleFormat& locale,
                                  MutableBytes page6);

} // namespace kovl
