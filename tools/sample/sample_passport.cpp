/*
 * Fills the identification page, the service page and the information text with one consistent
 * story about the crane. WriteSamplePassport draws the installer, the day otkDay and the crane
 * number first and hands them down, so that the pages agree with each other. All draws come from
 * one shared generator, so adding, removing or reordering a draw changes every later value for the
 * same seed.
 */
#include "tools/sample/sample_passport.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "model/Structu.h"
#include "model/text_field.h"
#include "tools/sample/sample_history.h"

namespace kovl {

namespace {

// The views point at string literals, so copies of an Installer stay valid for the whole run.
struct Installer {
    std::string_view organisation;
    std::string_view adjuster;      // full name
    std::string_view adjusterShort; // as signed in the service records
    std::string_view certificateNumber;
    std::string_view authority; // that issued the certificate
};

// Every text fits its field in Windows-1251.
constexpr std::array<Installer, 3> kInstallers = {{
    {"ООО «Спецкрансервис», г. Екатеринбург", "Петров Сергей Иванович", "Петров С.И.", "1542",
     "Уральское упр. РТН"},
    {"ООО «Кранэнергоналадка», г. Пермь", "Ковалёв Андрей Петрович", "Ковалёв А.П.", "0877",
     "Западно-Уральское упр."},
    {"АО «Уралкрансервис», г. Челябинск", "Гусев Дмитрий Олегович", "Гусев Д.О.", "2210",
     "Уральское упр. РТН"},
}};

constexpr std::array<std::string_view, 4> kOwners = {
    "ООО «СтройМонтаж-7», г. Пермь", "АО «Уралтрансстрой», г. Екатеринбург",
    "ООО «Механизация-3», г. Тюмень", "ООО «ДорСтройТехника», г. Курган"};

// Signs the first and third service entries; the installer's adjuster signs the other two.
constexpr std::string_view kServiceEngineer = "Сидоров А.В.";

std::string DateText(std::int32_t day) {
    const CivilDate date = DateFromDayNumber(day);
    return TwoDigitText(date.day) + "." + TwoDigitText(date.month) + "." +
           std::to_string(date.year);
}

// Minutes since day number 0: day 2 at 9:30 gives 2 * 1440 + 9 * 60 + 30 = 3450.
std::int64_t At(std::int32_t day, int hour, int minute) {
    return static_cast<std::int64_t>(day) * kMinutesPerDay + hour * 60 + minute;
}

// An entry takes 5 + 32 = 37 bytes, hence the offsets 5, 42, 79 and 116 on the service page, with
// the next field at 153.
void WriteService(MutableBytes page, std::size_t offset, std::int64_t minute,
                  std::string_view name) {
    WriteTimestamp(page, offset, SampleTimestamp(minute));
    WriteTextField(page, offset + kTimestampSize, 32, name);
}

void WriteIdentification(MutableBytes page, SampleRandom& random, const Installer& installer,
                         std::int32_t installationDay, std::int32_t otkDay,
                         const std::string& craneNumber) {
    const int otkYear = DateFromDayNumber(otkDay).year;
    const CivilDate installed = DateFromDayNumber(installationDay);
    // The fields from here to the end of the function adjoin without gaps: each offset is the
    // previous one plus the previous width, as in 0 + 32 = 32 and 32 + 16 = 48. Changing a width
    // means moving all that follow.
    WriteTextField(page, 0, 32, "Регистратор параметров РП-КОВЛ");
    WriteTextField(page, 32, 16, std::string("0") + std::to_string(random.Range(1000, 9999)));
    WriteI16(page, 48, static_cast<std::int16_t>(otkYear));
    WriteTextField(page, 50, 59, "ООО «НПП Кранприбор», г. Челябинск");
    WriteI32(page, 109, installationDay);
    WriteTextField(page, 113, 59, installer.organisation);
    WriteTextField(page, 172, 32, "КС-45717");
    WriteTextField(page, 204, 16, craneNumber);
    // An installation in January to March gets the year before: February 2020 gives 2019, April
    // 2020 gives 2020.
    WriteI16(page, 220, static_cast<std::int16_t>(installed.year - (installed.month <= 3 ? 1 : 0)));
    WriteTextField(page, 222, 59, "АО «Автокран», г. Иваново");
    WriteTextField(page, 281, 59, kOwners[random.Below(kOwners.size())]);
    WriteTextField(page, 340, 2, "А4");
    WriteI8(page, 342, 10); // service life, years
    WriteTextField(page, 343, 20, DateText(installationDay + random.Range(1, 10)));
    WriteI32(page, 363, otkDay);
    WriteTextField(page, 367, 32, installer.adjuster);
    // Keeps the name up to the first comma and drops the city. Without a comma, find returns npos
    // and substr would keep the whole text.
    WriteTextField(page, 399, 32,
                   installer.organisation.substr(0, installer.organisation.find(',')));
    // Issued at most 600 days before installation and valid for 5 * 365 = 1825 days, so at least
    // 1225 days remain on the installation day. Leap days are not counted, which puts the printed
    // end slightly before the calendar anniversary.
    const std::int32_t issued = installationDay - random.Range(100, 600);
    WriteTextField(page, 431, 45,
                   "№ " + std::string(installer.certificateNumber) + " от " + DateText(issued) +
                       ", " + std::string(installer.authority));
    WriteTextField(page, 476, 28, "до " + DateText(issued + 5 * 365));
    WriteF32(page, 504, 10.0f);
    WriteTextField(page, 508, 9, "(5;3;-;-)");
    WriteTextField(page, 517, 9, "(4;3;3;-)");
}

void WriteServicePage(MutableBytes page, SampleRandom& random, const Installer& installer,
                      const SamplePassportDates& dates) {
    // Whole division drops the time of day and leaves the day number.
    const auto readingDay = static_cast<std::int32_t>(dates.readingMinute / kMinutesPerDay);
    const std::int32_t install = dates.installationDay;
    // Keeps a service strictly between installation and reading. The inner max stops the upper
    // bound from falling below the lower one, for which std::clamp is undefined: with installation
    // on day 1000 and reading on day 1001, both bounds become 1001.
    const auto within = [&](std::int32_t day) {
        return std::clamp(day, install + 1, std::max(install + 1, readingDay - 1));
    };
    WriteTimestamp(page, 0, SampleTimestamp(dates.readingMinute));
    // One draw per statement: the order of evaluation of arguments is unspecified.
    const auto moment = [&random](std::int32_t day, int hour) {
        const int minute = random.Range(0, 59);
        return At(day, hour, minute);
    };
    // Counted back from the reading, while the two drawn days further down are counted forward
    // from installation. A draw that overshoots is pulled in by the clamp.
    const std::int32_t clockDay = within(readingDay - random.Range(30, 400));
    WriteService(page, 5, moment(clockDay, 9), kServiceEngineer);
    WriteService(page, 42, moment(install, 14), installer.adjusterShort);
    const std::int32_t programDay = within(install + random.Range(100, 900));
    WriteService(page, 79, moment(programDay, 11), kServiceEngineer);
    const std::int32_t normalisationDay = within(install + random.Range(200, 700));
    WriteService(page, 116, moment(normalisationDay, 10), installer.adjusterShort);
    WriteTextField(page, 153, 8, "KOVL-RP2");
    constexpr std::array<std::int8_t, 4> version = {2, 0, 3, 17};
    for (std::size_t i = 0; i < version.size(); ++i)
        WriteI8(page, 161 + i, version[i]);
    std::string code;
    // One draw per digit, so leading zeros are possible and the code always has eight characters.
    for (int i = 0; i < 8; ++i)
        code += static_cast<char>('0' + random.Below(10));
    WriteTextField(page, 165, 8, code);
    WriteU8(page, 173, 0); // nothing requested: the recorder has done it
    WriteU8(page, 174, 0);
}

void WriteInfoText(MutableBytes pages, const std::string& craneNumber, const Installer& installer,
                   std::int32_t installationDay) {
    // The mode lines are fixed text and do not follow SampleCraneLayout, so a change of capacities
    // there has to be repeated here. The crane model likewise repeats the one on the
    // identification page.
    const std::array<std::string, 8> lines = {
        "Ограничитель нагрузки крана КОВЛ-02",
        "Кран КС-45717, зав. № " + craneNumber,
        "Режим №1 - работа на опорах, 25 т (12,5;12,5;5;0)",
        "Режим №2 - стрела 21,7 м, 16 т (8;8;5;0)",
        "Режим №3 - грейфер двухканатный, 6 т (3;3;0;0)",
        "Режим №4 - не используется",
        "Датчики усилия: 3 шт., блок входных сигналов внешний",
        "Установлен " + DateText(installationDay) + ", " + std::string(installer.organisation),
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // Written as a single field over a span of two pages, so the text may run across the page
    // boundary.
    WriteTextField(pages, 0, kInfoTextSize, text);
}

} // namespace

void WriteSamplePassport(RecorderImage& image, SampleRandom& random,
                         const SamplePassportDates& dates) {
    // The table is not empty, so Below yields a valid index.
    const Installer& installer = kInstallers[random.Below(kInstallers.size())];
    const std::int32_t otkDay = dates.installationDay - random.Range(20, 120);
    const std::string craneNumber = std::to_string(random.Range(100, 2999));
    WriteIdentification(image.page(kIdentificationPage), random, installer, dates.installationDay,
                        otkDay, craneNumber);
    WriteServicePage(image.page(kServicePage), random, installer, dates);
    WriteInfoText(image.pages(kInfoTextPage, 2), craneNumber, installer, dates.installationDay);
}

} // namespace kovl
