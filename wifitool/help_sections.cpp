/*
 * Pairs widget names with sections of the manual. The identification and information sheets set
 * these same strings as their object names, so renaming one means changing both places. Several
 * names may share a section, as the first three do.
 */
#include "wifitool/help_sections.h"

namespace kovl {

std::vector<HelpSection> WifiHelpSections() {
    return {
        {"readButton", "reading"},          {"writeFileButton", "reading"},
        {"progressBar", "reading"},         {"optionsPanel", "options"},
        {"monitoringWindow", "monitoring"}, {"textLogWindow", "monitoring-log"},
        {"displayBoard", "board"},          {"parameterEditor", "editor"},
        {"modesSheet", "editor-modes"},     {"normalisationSheet", "editor-normalisation"},
        {"optionsSheet", "editor-options"}, {"identificationSheet", "editor-identification"},
        {"clockSheet", "editor-clock"},     {"informationSheet", "editor-information"},
        {"loadTuningWindow", "tuning"},     {"serviceModeWindow", "service-mode"},
    };
}

} // namespace kovl
