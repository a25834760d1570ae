#include "workstation/help_sections.h"

namespace kovl {

std::vector<HelpSection> WorkstationHelpSections() {
    return {
        // Pages.
        {"tsMainScroll", "main"},
        {"tsMain", "main"},
        {"tsResource", "resource"},
        {"StatisticsPage", "statistics"},
        {"OperationalPage", "operational"},
        {"PeriodPage", "period"},
        {"PageControl2", "service"},
        {"tsOperations", "operations"},
        {"tsAdjuster", "adjuster"},
        {"tsExtraSettings", "service"},
        {"tsModes", "modes"},
        {"PageControl3", "extra"},
        {"tsSimulator", "simulator"},
        // The reporting period on "Главная".
        {"eStartDateCheck", "begin"},
        {"eDateCheck", "begin"},
        // Service options.
        {"chbSetRTC", "set-clock"},
        {"gbRTC", "set-clock"},
        {"chbEditPKR", "change-identification"},
        {"chbNormir", "normalisation-correction"},
        {"chbErase", "erase"},
        {"chbProgram", "program-parameters"},
        // Windows and dialogs.
        {"TfOper", "viewer"},
        {"TfNormir", "normalisation-correction"},
        {"TfIdent", "operator"},
        {"TfYstanovcshik", "installer"},
        {"TForm8", "open"},
        {"FleetDialog", "fleet"},
        {"TfPTK", "simulator"},
        {"TfDatchiki", "simulator"},
    };
}

} // namespace kovl
