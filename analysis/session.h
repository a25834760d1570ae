#pragma once
// One reading of a recorder and what is made of it: the image (kept off the stack), whether it
// holds valid data, the start of the reporting period, the Results of the decoding pipeline and
// the regional conventions they are formatted with. The window and kovl-cli both load, combine
// and analyse through a session, so "load, check the data version, combine, decode" is written
// once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "analysis/decode_pipeline.h"
#include "analysis/format.h"
#include "analysis/results.h"
#include "model/Structu.h"
#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

// Pages first .. first + count - 1 of the image; no page when count is 0.
struct PageRange {
    std::size_t first = 0;
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    bool operator==(const PageRange&) const = default;
};

inline constexpr PageRange kWholeImage{0, kPageCount};

// Bytes written from `offset` of page `page` on; a run may go on into the pages after it.
struct ImageEdit {
    std::size_t page = 0;
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

inline constexpr const char* kEditOutsideImageMessage =
    "Изменение не помещается в образ данных регистратора.";

class Session {
  public:
    // The conventions are read once by the caller: the window passes the system's, kovl-cli
    // its --locale choice.
    explicit Session(LocaleFormat locale = {});

    const RecorderImage& image() const { return *image_; }
    // The image itself, for the simulated device that serves it and writes into it in place (it
    // stays at one address for the life of the session). The writer tells the session's owner
    // which pages it wrote; as with ApplyEdit, the results are not rebuilt.
    RecorderImage& imageInPlace() { return *image_; }
    // "Holding valid data": set by an accepted load or combination, cleared when a load's data
    // version is refused.
    bool valid() const { return valid_; }
    DateTime startOfPeriod() const { return startOfPeriod_; }
    const Results& results() const { return results_; }
    // The window writes what the operator types into its fields back into the results.
    Results& results() { return results_; }
    const LocaleFormat& locale() const { return options_.locale; }
    const PipelineOptions& pipelineOptions() const { return options_; }
    // The classification of the reading as it was loaded, from its installation date: a
    // combination with a previous file leaves it as it is (the remaining resource counts the
    // whole recorded life).
    const std::array<ClassificationRow, kClassificationRowCount>& readingClassification() const {
        return readingClassification_;
    }

    // The band widths the statistics views are grouped by from the next run of the pipeline on.
    void SetBandWidths(int cycles, int mechanisms, int winches);

    // Reads a data file and loads it as LoadBytes does. A file that cannot be read, has the
    // wrong extension or is not exactly one image changes nothing.
    Status Load(const std::filesystem::path& path, bool skipVersionCheck);
    // Copies the reading into the image and checks its data version ("/try" skips the check,
    // never the size: a reading that is not exactly one image is refused and changes nothing,
    // as it would leave part of another reading behind it). Accepted: the period
    // starts at the installation date and the pipeline runs. Refused: a DataVersion failure;
    // the bytes stay in the image and the data counts as invalid, but the results keep the texts
    // of the last good reading, as the window has always shown them.
    Status LoadBytes(ConstBytes reading, bool skipVersionCheck);
    // Subtracts the reading of the previous inspection from the image and runs the pipeline for
    // the period between the two readings. A refusal (a wrong file, a refused data version, an
    // unreadable file) leaves the current reading and its results as they were. Returns the
    // pages the subtraction changed.
    Outcome<PageRange> Combine(const std::filesystem::path& previousPath, bool skipVersionCheck);
    // Writes the runs into the image, all of them or, when one does not fit in the image, none.
    // Returns the smallest range of pages holding every byte that changed (empty when every byte
    // already had its value). The results are not rebuilt: an edit takes effect on the device or
    // in a file when the image is written there.
    Outcome<PageRange> ApplyEdit(std::span<const ImageEdit> edits);
    // Runs the pipeline again on the image with the current band widths; nothing without valid
    // data.
    void Reanalyse();
    // After an editor changed the settings pages: only the results that follow them are made
    // again (ShowSettingsResults), so the operator's edits of the other texts stay; nothing
    // without valid data.
    void RefreshSettingsResults();

  private:
    Status AcceptLoaded(bool skipVersionCheck);
    std::unique_ptr<RecorderImage> image_;
    Results results_;
    PipelineOptions options_;
    std::array<ClassificationRow, kClassificationRowCount> readingClassification_{};
    DateTime startOfPeriod_ = 0;
    bool valid_ = false;
};

} // namespace kovl
