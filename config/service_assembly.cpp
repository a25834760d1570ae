/*
 * Builds pages 0 to 7 for a service write from a recorder image and a service form, and fills such
 * a form from read results. AssembleServicePages asks for the operator first, then drives an
 * Assembly, whose steps each change a private copy of the pages, put the operator's name on the
 * operation and set its request bit in the service page. The order matters: the request byte is
 * cleared before the steps, and the data version is stamped again after the normalisation step has
 * cleared page 0. AssembleServiceBlocks copies the result into the image only when everything
 * succeeded.
 */
#include "config/service_assembly.h"

#include <algorithm>

#include "config/normalisation_rows.h"
#include "config/number_text.h"
#include "model/normalisation_block.h"
#include "model/service_page.h"
#include "model/text_field.h"

namespace kovl {
namespace {

// Operator-name fields of page 7, one per operation.
constexpr std::size_t kClockOperatorOffset = kClockSettingOffset + kTimestampSize;
// In each operation's record the name comes directly after the timestamp. SetClock fills in both;
// the other operations write only the name here.
constexpr std::size_t kPassportOperatorOffset = kIdentificationChangeOffset + kTimestampSize;
constexpr std::size_t kProgramOperatorOffset = kProgramChangeOffset + kTimestampSize;
constexpr std::size_t kNormalisationOperatorOffset = kNormalisationChangeOffset + kTimestampSize;

Failure Refused(const char* message) {
    return Failure{FailureKind::InvalidInput, message};
}

// Works on its own copy of the pages, so a step that fails halfway needs no undo: the caller
// returns the failure and the copy is dropped. The form, identity and locale are held by reference
// and must outlive the object.
class Assembly {
  public:
    Assembly(ConstBytes source, const ServiceForm& form, const OperatorIdentity& identity,
             const LocaleFormat& locale)
        : form_(form), identity_(identity), locale_(locale) {
        // Copies as many bytes as the page array holds, whatever the source's length, so the
        // source must have at least that many; AssembleServicePages checks this before
        // constructing.
        std::copy_n(source.begin(), pages_.size(), pages_.begin());
    }

    // A view into the copy, so writes through it take effect at once. The number must be below the
    // page count, as the subspan does no check of its own.
    MutableBytes page(std::size_t number) {
        return MutableBytes(pages_).subspan(number * kPageSize, kPageSize);
    }
    ServicePages& pages() { return pages_; }

    // Adds one operation to those already requested; the byte was set to zero once before the
    // first step, so bits left in the source image do not count as requests.
    void Request(ServiceOperation operation) {
        SelectOperation(page(kServicePage), operation, true);
    }
    void SignOperation(std::size_t offset) {
        WriteTextField(page(kServicePage), offset, kOperatorNameWidth, identity_.name);
    }

    Status SetClock() {
        SignOperation(kClockOperatorOffset);
        Request(ServiceOperation::SetClock);
        // The name and the request bit are already in the copy at this point. A refused date or
        // time still sends nothing, because the failure ends the whole assembly.
        const CivilDate& date = form_.RTCDate;
        // The recorder keeps the year of the century: a year outside 2000..2099 would come
        // back as another century.
        if (!DateExists(date.year, date.month, date.day) || date.year < 2000 || date.year > 2099 ||
            form_.rtcHour < 0 || form_.rtcHour > 23 || form_.rtcMinute < 0 || form_.rtcMinute > 59)
            return Refused(kClockBlockMessage);
        const Timestamp stamp{
            static_cast<std::uint8_t>(form_.rtcMinute), static_cast<std::uint8_t>(form_.rtcHour),
            static_cast<std::uint8_t>(date.day), static_cast<std::uint8_t>(date.month),
            static_cast<std::uint8_t>(date.year % 100)};
        // Only the last two digits of the year are stored: 2031 becomes 31.
        WriteTimestamp(page(kServicePage), kClockSettingOffset, stamp);
        return Success();
    }

    Status ChangePassport() {
        SignOperation(kPassportOperatorOffset);
        // The page is rebuilt from zero, so bytes that no passport field writes end up 0 instead
        // of keeping what the image held. The request bit lives in the service page and is not
        // touched by the fill.
        MutableBytes page6 = page(kIdentificationPage);
        std::fill(page6.begin(), page6.end(), std::uint8_t{0});
        Request(ServiceOperation::EditPassport);

        return AssembleIdentificationPage(form_.passport, locale_, page6);
    }

    Status ChangeNormalisation() {
        // All rows are read before page 0 is touched, and one unreadable text refuses the step.
        // Row 6 lands in block[1][2], since 6 / 4 is 1 and 6 % 4 is 2: the second mode's third
        // sensor.
        const Outcome<NormalisationBlock> block = ReadNormalisationRows(
            form_.normalisation, &NormalisationRowText::qo, &NormalisationRowText::qnom);
        if (!block)
            return block.failure();
        // Clearing removes everything else page 0 held, including the data version stamped
        // earlier, which is why the caller stamps it again.
        MutableBytes page0 = page(kNormalisationPage);
        std::fill(page0.begin(), page0.end(), std::uint8_t{0});
        SignOperation(kNormalisationOperatorOffset);
        EncodeNormalisationBlock(block.value(), page0);
        Request(ServiceOperation::Normalisation);
        return Success();
    }

    void SetAccessCode() {
        WriteTextField(page(kServicePage), kAccessCodeOffset, kAccessCodeWidth,
                       identity_.accessCode);
    }

  private:
    ServicePages pages_{};
    const ServiceForm& form_;
    const OperatorIdentity& identity_;
    const LocaleFormat& locale_;
};

} // namespace

// The form's operation checks are not set from the results, so they keep their defaults. Fields
// are taken over as they are, except the factory check date, which has to be parsed from text.
ServiceForm ServiceFormFromResults(const Results& results, const LocaleFormat& locale) {
    ServiceForm form;
    ServicePassport& p = form.passport;
    p.eRegType = results.eRegType;
    p.eRegNum = results.eRegNum;
    p.eRegYear = results.eRegYear;
    p.eRegProd = results.eRegProd;
    p.eRegSetupName = results.eRegSetupName;
    p.eMarka = results.eMarka;
    p.eNumber = results.eNumber;
    p.eYear = results.eYear;
    p.eProd = results.eProd;
    p.eOwner = results.eOwner;
    p.eGroup = results.eGroup;
    p.eEnter = results.eEnter;
    p.eSrok = results.eSrok;
    p.eGroupL = results.eGroupL;
    p.eGroupM = results.eGroupM;
    p.regSetupDay = results.regSetupDay;
    // The text becomes a day number only when it parses as a short date in this locale; otherwise
    // the form's default stays.
    if (const auto otk = ParseShortDate(results.eOTK_Setup, locale))
        p.otkSetupDay = DayNumberFromDate(*otk);
    p.installerName = results.installerName;
    p.installerWorkplace = results.installerWorkplace;
    p.installerCertificate = results.installerCertificate;
    p.installerCertificateValidity = results.installerCertificateValidity;
    // Columns 2 and 3 of a list row are Qo and Qnom; the mode and sensor columns are not needed
    // because the row index already gives both.
    for (std::size_t row = 0; row < form.normalisation.size(); ++row)
        form.normalisation[row] = {results.lvCalibr[row][2], results.lvCalibr[row][3]};
    return form;
}

Outcome<ServicePages> AssembleServicePages(ConstBytes pages, const ServiceForm& form,
                                           const ServiceAssemblyPrompts& prompts,
                                           const LocaleFormat& locale) {
    if (pages.size() < kServicePageCount * kPageSize)
        return Failure{FailureKind::InvalidInput, "Нет страниц 0-7 образа регистратора"};
    // Who asks; without an answer nothing happens.
    const std::optional<OperatorIdentity> identity =
        prompts.identify ? prompts.identify() : std::nullopt;
    // A missing callback counts as no answer too. The kind Cancelled lets a caller tell this apart
    // from refused input.
    if (!identity)
        return Failure{FailureKind::Cancelled, ""};

    Assembly assembly(pages, form, *identity, locale);
    // The operations requested start from none; each one below adds its bit.
    WriteU8(assembly.page(kServicePage), kRequestedOperationsOffset, 0);
    // The clock to set, signed by the operator.
    if (form.checks.chbSetRTC) {
        if (auto done = assembly.SetClock(); !done)
            return done.failure();
    }
    // The passport from the fields, signed.
    if (form.checks.chbEditPKR) {
        if (auto done = assembly.ChangePassport(); !done)
            return done.failure();
    }
    // The data version the recorder expects in page 0.
    StampDataVersion(assembly.page(kNormalisationPage));
    // The normalisations from the list; this rebuilds page 0 from zero.
    if (form.checks.chbNormir) {
        // A refusal here comes before the erase question, so the operator is asked only once the
        // clock, passport and normalisation steps have passed.
        if (auto done = assembly.ChangeNormalisation(); !done)
            return done.failure();
    }
    // Erasing only on Yes; No is no erase, and the write goes on.
    if (form.checks.chbErase && prompts.confirm && prompts.confirm(kEraseQuestion))
        assembly.Request(ServiceOperation::Erase);
    // The modes and the options are in the image already (their editors applied them): only
    // the signature and the request.
    if (form.checks.chbProgram) {
        assembly.SignOperation(kProgramOperatorOffset);
        assembly.Request(ServiceOperation::Program);
    }
    // The normalisations cleared page 0, version bytes included.
    StampDataVersion(assembly.page(kNormalisationPage));
    // The access code the recorder judges the write by.
    assembly.SetAccessCode();
    // Returned by value, so the result stays valid after the local assembly is gone.
    return assembly.pages();
}

Status AssembleServiceBlocks(RecorderImage& image, const ServiceForm& form,
                             const ServiceAssemblyPrompts& prompts, const LocaleFormat& locale) {
    // The pages are assembled apart from the image, so a refusal or a cancelled prompt leaves the
    // image unchanged.
    const Outcome<ServicePages> assembled =
        AssembleServicePages(image.pages(0, kServicePageCount), form, prompts, locale);
    if (!assembled)
        return assembled.failure();
    // The assembled pages start at page 0, so they go to the beginning of the image; bytes beyond
    // them keep their values.
    std::copy(assembled.value().begin(), assembled.value().end(), image.bytes.begin());
    return Success();
}

} // namespace kovl
