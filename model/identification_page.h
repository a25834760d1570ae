#pragma once
// The identification page (page 6): recorder identity, crane passport, installer, acceptance
// dates. Texts are UTF-8 in memory, Windows-1251 in the page.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/bytes.h"

namespace kovl {

struct IdentificationPage {
    // Recorder ("Регистратор параметров"): type, serial number, year, manufacturer.
    std::string regType;
    std::string regNum;
    std::int16_t regYear = 0;
    std::string regProd;
    // Installation on the crane: day number (0 = no date) and installer organisation.
    std::int32_t regSetupDay = 0;
    std::string regSetupName;
    // Crane passport: type, serial number, year, manufacturer, owner, classification group.
    std::string marka;
    std::string number;
    std::int16_t year = 0;
    std::string prod;
    std::string owner;
    std::string group;
    // Offset 342: service life in whole years, filled by the recorder, read by the classification.
    std::int8_t serviceLifeYears = 0;
    // Date of putting into service (free text); ОТК check date as a day number (0 = no date).
    std::string enter;
    std::int32_t otkSetupDay = 0;
    // Installer's adjuster (installer identification dialog).
    std::string installerName;
    std::string installerWorkplace;
    std::string installerCertificate;
    std::string installerCertificateValidity;
    // Standard service life in years; classification groups of winches and mechanisms,
    // text such as "(-;-;-;-)".
    float srok = 0.0f;
    std::string groupL;
    std::string groupM;

    bool operator==(const IdentificationPage&) const = default;
};

// Page offsets and widths of the fields; bytes 526-527 are not interpreted.
struct IdentificationLayout {
    struct Field {
        std::size_t offset;
        std::size_t width;
    };
    Field regType{0, 32}, regNum{32, 16}, regYear{48, 2}, regProd{50, 59}, regSetupDay{109, 4},
        regSetupName{113, 59}, marka{172, 32}, number{204, 16}, year{220, 2}, prod{222, 59},
        owner{281, 59}, group{340, 2}, serviceLifeYears{342, 1}, enter{343, 20},
        otkSetupDay{363, 4}, installerName{367, 32}, installerWorkplace{399, 32},
        installerCertificate{431, 45}, installerCertificateValidity{476, 28}, srok{504, 4},
        groupL{508, 9}, groupM{517, 9};
};
inline constexpr IdentificationLayout kIdentificationLayout{};

// Widths of the text fields in bytes: the maximum input lengths of their entry fields.
inline constexpr std::size_t kRegTypeWidth = kIdentificationLayout.regType.width;
inline constexpr std::size_t kRegNumWidth = kIdentificationLayout.regNum.width;
inline constexpr std::size_t kRegProdWidth = kIdentificationLayout.regProd.width;
inline constexpr std::size_t kRegSetupNameWidth = kIdentificationLayout.regSetupName.width;
inline constexpr std::size_t kMarkaWidth = kIdentificationLayout.marka.width;
inline constexpr std::size_t kNumberWidth = kIdentificationLayout.number.width;
inline constexpr std::size_t kProdWidth = kIdentificationLayout.prod.width;
inline constexpr std::size_t kOwnerWidth = kIdentificationLayout.owner.width;
inline constexpr std::size_t kGroupWidth = kIdentificationLayout.group.width;
inline constexpr std::size_t kEnterWidth = kIdentificationLayout.enter.width;
inline constexpr std::size_t kInstallerNameWidth = kIdentificationLayout.installerName.width;
inline constexpr std::size_t kInstallerWorkplaceWidth =
    kIdentificationLayout.installerWorkplace.width;
inline constexpr std::size_t kInstallerCertificateWidth =
    kIdentificationLayout.installerCertificate.width;
inline constexpr std::size_t kInstallerCertificateValidityWidth =
    kIdentificationLayout.installerCertificateValidity.width;
inline constexpr std::size_t kGroupLWidth = kIdentificationLayout.groupL.width;
inline constexpr std::size_t kGroupMWidth = kIdentificationLayout.groupM.width;

// Reads the fields of page 6 (bytes outside a short span read as zero).
IdentificationPage DecodeIdentificationPage(ConstBytes page6);

// Writes every field into page 6, texts cut to their widths; bytes 526-527 keep their values.
void EncodeIdentificationPage(const IdentificationPage& page, MutableBytes page6);

} // namespace kovl
