/*
 * Keeps one recorder image and the results decoded from it in step. Loading fills the image and
 * then goes through a common acceptance step, which checks the data version, sets the start of the
 * period and runs the pipeline. Combining changes the same image and reruns the pipeline with a
 * new start. Edits change only bytes, so the results stay behind the image until a reanalysis is
 * requested.
 */
#include "analysis/session.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "model/bytes.h"
#include "model/data_file.h"
#include "model/file_reader.h"
#include "model/identification_page.h"
#include "model/period_combination.h"

namespace kovl {
namespace {

// The pages in which `before` and `after` differ.
PageRange ChangedPages(const RecorderImage& before, const RecorderImage& after) {
    // The range spans from the first to the last differing page, unchanged ones between included:
    // differences in pages 3 and 7 give first 3, count 5.
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t page = 0; page < kPageCount; ++page) {
        if (std::memcmp(before.page(page).data(), after.page(page).data(), kPageSize) != 0) {
            if (!first)
                first = page;
            last = page;
        }
    }
    return first ? PageRange{*first, last - *first + 1} : PageRange{};
}

bool FitsInImage(const ImageEdit& edit) {
    if (edit.page >= kPageCount || edit.offset >= kPageSize)
        return false;
    // Comparing the size with the room left, rather than adding it to the start, cannot wrap
    // around for a huge run.
    const std::size_t start = PageOffset(edit.page) + edit.offset;
    return edit.bytes.size() <= kImageSize - start;
}

} // namespace

Session::Session(LocaleFormat locale) : image_(std::make_unique<RecorderImage>()) {
    options_.locale = std::move(locale);
    results_.lvCalibr = InitialCalibrationRows();
}

void Session::SetBandWidths(int cycles, int mechanisms, int winches) {
    options_.bandCycles = cycles;
    options_.bandMechanisms = mechanisms;
    options_.bandWinches = winches;
}

Status Session::Load(const std::filesystem::path& path, bool skipVersionCheck) {
    if (const Status loaded = LoadDataFile(path, *image_); !loaded)
        return loaded;
    return AcceptLoaded(skipVersionCheck);
}

Status Session::LoadBytes(ConstBytes reading, bool skipVersionCheck) {
    // Part of a reading over the image would mix two readings.
    if (reading.size() != kImageSize)
        return Failure{FailureKind::InvalidInput, DataFileSizeText(reading.size())};
    LoadImageFromBytes(*image_, reading);
    return AcceptLoaded(skipVersionCheck);
}

Status Session::AcceptLoaded(bool skipVersionCheck) {
    // The image already holds the new bytes here, so a refusal has to invalidate the session.
    if (!DataVersionAccepted(image_->all(), skipVersionCheck)) {
        // Nothing may be printed from the last good reading as if it belonged to this one.
        valid_ = false;
        results_.valid = false;
        startOfPeriod_ = 0;
        readingClassification_ = {};
        return Failure{FailureKind::DataVersion, kDataVersionMessage};
    }
    valid_ = true;
    // Set before Reanalyse, which passes this start to the pipeline.
    startOfPeriod_ = DateTimeFromDayNumber(
        ReadI32(image_->page(kIdentificationPage), kIdentificationLayout.regSetupDay.offset));
    Reanalyse();
    // Copied only here, because a later combination replaces results_ with figures for a shorter
    // period.
    readingClassification_ = results_.classification;
    return Success();
}

Outcome<PageRange> Session::Combine(const std::filesystem::path& previousPath,
                                    bool skipVersionCheck) {
    // The subtraction works in place, so the earlier bytes are kept for finding the changed pages.
    const auto before = std::make_unique<RecorderImage>(*image_);
    const Outcome<DateTime> combined =
        CombineWithPreviousFile(*image_, previousPath, skipVersionCheck);
    if (!combined)
        return combined.failure();
    valid_ = true;
    startOfPeriod_ = combined.value();
    Reanalyse();
    return ChangedPages(*before, *image_);
}

Outcome<PageRange> Session::ApplyEdit(std::span<const ImageEdit> edits) {
    // Every run is checked before the first byte is written, which makes the edit all or nothing.
    if (!std::all_of(edits.begin(), edits.end(), FitsInImage))
        return Failure{FailureKind::InvalidInput, kEditOutsideImageMessage};
    std::optional<std::size_t> firstChanged;
    std::size_t lastChanged = 0;
    for (const ImageEdit& edit : edits) {
        const std::size_t start = PageOffset(edit.page) + edit.offset;
        for (std::size_t i = 0; i < edit.bytes.size(); ++i) {
            std::uint8_t& byte = image_->bytes[start + i];
            if (byte == edit.bytes[i])
                continue;
            byte = edit.bytes[i];
            // Taken from the absolute position, since a run may cross pages: two bytes from the
            // last offset of page 4 touch pages 4 and 5.
            const std::size_t page = (start + i) / kPageSize;
            firstChanged = firstChanged ? std::min(*firstChanged, page) : page;
            lastChanged = std::max(lastChanged, page);
        }
    }
    if (!firstChanged)
        return PageRange{};
    return PageRange{*firstChanged, lastChanged - *firstChanged + 1};
}

void Session::Reanalyse() {
    if (!valid_)
        return;
    // Replaces the whole Results, including texts the operator has typed into it.
    results_ = AnalyseImage(*image_, startOfPeriod_, true, options_);
}

void Session::RefreshSettingsResults() {
    if (!valid_)
        return;
    ShowSettingsResults(*image_, results_, options_.locale);
}

} // namespace kovl
