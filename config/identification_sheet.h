#pragma once
// The identification sheet of the Wi-Fi tool's parameter editor: the passport read from the
// device as the fields show it, the installer group with the two guarded dates, and the page 6
// a write sends. The page is built by the workstation's own assembly; the bytes the sheet has
// no field for keep what the device sent.

#include <cstdint>
#include <string>

#include "analysis/format.h"
#include "config/identification_assembly.h"
#include "model/bytes.h"
#include "model/outcome.h"

namespace kovl {

inline constexpr const char* kInstallerGroupCaption =
    "Идентификация наладчика производившего установку прибора на кран";
inline constexpr const char* kInstallerFieldsMessage =
    "Необходимо заполнить все поля в группе 'Идентификация наладчика производившего установку "
    "прибора на кран'";

// The sheet's fields: the passport, and the two dates as their fields show them.
struct IdentificationSheet {
    ServicePassport passport;
    std::string eRegSetup, eOTK_Setup; // short dates, empty for no date
};

// Page 6 as read: years as whole numbers, the service life "0.0", the dates as short dates
// (a day the calendar cannot show gives an empty field but keeps its number).
IdentificationSheet ShowDeviceIdentification(ConstBytes page6, const LocaleFormat& locale);

// The name, place of work, certificate and its validity are all filled (blanks do not count).
bool InstallerFieldsFilled(const ServicePassport& passport);
// The installer group is shown, and the installation date may be typed, only while no
// installation date is stored; the date field then also needs the four installer fields.
bool InstallerGroupShown(std::int32_t storedSetupDay);
bool InstallationDateEditable(std::int32_t storedSetupDay, const ServicePassport& passport);
// A new installation date: after an ОТК date that precedes it, with the four fields filled.
bool DeviceInstallationDateAcceptable(const ServicePassport& passport, std::int32_t newDay);
// Factory mode, Ctrl+Alt+N: the four installer fields and the installation date cleared.
void ClearInstallation(IdentificationSheet& sheet);

// The page 6 a write sends, into `out` (528 bytes): assembled from the passport with the year
// and service-life checks (a refusal leaves `out` as it was); the group fields at 508 and 517,
// the recorder's byte 342 and bytes 526..527 as in `readPage`.
Status AssembleDeviceIdentificationPage(const ServicePassport& passport, ConstBytes readPage,
                                        const LocaleFormat& locale, MutableBytes out);

} // namespace kovl
