/*
 * Converts between the 526 interpreted bytes of the identification page and an IdentificationPage,
 * field by field. Both directions take their offsets from the one layout table, and a compile-time
 * check keeps that table free of gaps and overlaps. Decoding and encoding must list the same
 * fields with the same number types, or a page would change when read and written back.
 */
#include "model/identification_page.h"

#include <array>

#include "model/text_field.h"

namespace kovl {
namespace {

using Field = IdentificationLayout::Field;
constexpr const IdentificationLayout& L = kIdentificationLayout;

// The fields in page order: they must tile offsets 0..525 without gaps or overlaps.
// clang-format off
constexpr std::array<Field, 22> kFieldsInOrder = {
    L.regType, L.regNum, L.regYear, L.regProd, L.regSetupDay, L.regSetupName, L.marka, L.number,
    L.year, L.prod, L.owner, L.group, L.serviceLifeYears, L.enter, L.otkSetupDay,
    L.installerName, L.installerWorkplace, L.installerCertificate,
    L.installerCertificateValidity, L.srok, L.groupL, L.groupM};
// clang-format on

constexpr bool FieldsTilePage() {
    std::size_t next = 0;
    for (const Field& field : kFieldsInOrder) {
        if (field.offset != next)
            return false;
        next += field.width;
    }
    return next == 526;
}
static_assert(FieldsTilePage(), "identification page fields must tile bytes 0..525");

// The two overloads keep offset and width together, so a text access cannot pair one field's
// offset with another's width.
std::string Text(ConstBytes page, const Field& field) {
    return ReadTextField(page, field.offset, field.width);
}
void Text(MutableBytes page, const Field& field, const std::string& value) {
    WriteTextField(page, field.offset, field.width, value);
}

} // namespace

IdentificationPage DecodeIdentificationPage(ConstBytes p) {
    IdentificationPage out;
    out.regType = Text(p, L.regType);
    out.regNum = Text(p, L.regNum);
    // Number calls pass no width: the type in the function name must match the layout's width,
    // here 2 bytes. The static check does not compare the two.
    out.regYear = ReadI16(p, L.regYear.offset);
    out.regProd = Text(p, L.regProd);
    out.regSetupDay = ReadI32(p, L.regSetupDay.offset);
    out.regSetupName = Text(p, L.regSetupName);
    out.marka = Text(p, L.marka);
    out.number = Text(p, L.number);
    out.year = ReadI16(p, L.year.offset);
    out.prod = Text(p, L.prod);
    out.owner = Text(p, L.owner);
    out.group = Text(p, L.group);
    out.serviceLifeYears = ReadI8(p, L.serviceLifeYears.offset);
    out.enter = Text(p, L.enter);
    out.otkSetupDay = ReadI32(p, L.otkSetupDay.offset);
    out.installerName = Text(p, L.installerName);
    out.installerWorkplace = Text(p, L.installerWorkplace);
    out.installerCertificate = Text(p, L.installerCertificate);
    out.installerCertificateValidity = Text(p, L.installerCertificateValidity);
    out.srok = ReadF32(p, L.srok.offset);
    out.groupL = Text(p, L.groupL);
    out.groupM = Text(p, L.groupM);
    return out;
}

// Goes field by field in the same order as decoding, which makes a missing line easy to spot.
void EncodeIdentificationPage(const IdentificationPage& v, MutableBytes p) {
    Text(p, L.regType, v.regType);
    Text(p, L.regNum, v.regNum);
    WriteI16(p, L.regYear.offset, v.regYear);
    Text(p, L.regProd, v.regProd);
    WriteI32(p, L.regSetupDay.offset, v.regSetupDay);
    Text(p, L.regSetupName, v.regSetupName);
    Text(p, L.marka, v.marka);
    Text(p, L.number, v.number);
    WriteI16(p, L.year.offset, v.year);
    Text(p, L.prod, v.prod);
    Text(p, L.owner, v.owner);
    Text(p, L.group, v.group);
    WriteI8(p, L.serviceLifeYears.offset, v.serviceLifeYears);
    Text(p, L.enter, v.enter);
    WriteI32(p, L.otkSetupDay.offset, v.otkSetupDay);
    Text(p, L.installerName, v.installerName);
    Text(p, L.installerWorkplace, v.installerWorkplace);
    Text(p, L.installerCertificate, v.installerCertificate);
    Text(p, L.installerCertificateValidity, v.installerCertificateValidity);
    WriteF32(p, L.srok.offset, v.srok);
    Text(p, L.groupL, v.groupL);
    Text(p, L.groupM, v.groupM);
}

} // namespace kovl
