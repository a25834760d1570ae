#pragma once
// What the document generators read: the window's texts, a few image flags and the settings.

#include <string>

#include "analysis/format.h"
#include "analysis/results.h"
#include "model/recorder_image.h"

namespace kovl {

struct PeriodView;         // analysis/period_view.h
struct ResourceAssessment; // analysis/resource.h

// The specialist who processes the recorder's data ("Naladchik" settings).
struct SpecialistInfo {
    std::string eFIO_Naladchika;
    std::string eMestoRaboty;
    std::string eNomer_Ydostovereniya;
    std::string eSrokDeistviya;
};

struct ReportContext {
    const Results& results;
    const RecorderImage& image;
    SpecialistInfo specialist;
    std::string applicationTitle = "KOVL";
    LocaleFormat locale;
    const PeriodView* period = nullptr;           // protocol No 5 only
    const ResourceAssessment* resource = nullptr; // the resource document; else of `image`
};

} // namespace kovl
