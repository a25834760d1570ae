/*
 * Expands paths into a flat list of recordings, loads each recording through a temporary Session,
 * copies its figures into a plain row and puts the finished rows in order. The stages share no
 * state: FindFleetFiles makes the inputs, ReadFleetRow takes one input at a time, and
 * SortFleetRows needs only the rows. A missing path ends the first stage with a failure, while a
 * refused file puts a message in its own row, so one bad recording does not stop the rest.
 */
#include "analysis/fleet.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "analysis/resource.h"
#include "analysis/session.h"
#include "model/data_file.h"
#include "model/file_reader.h"
#include "model/recorder_image.h"
#include "model/statistics_header.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

// The recordings below a folder, in name order. A subfolder that cannot be read is skipped:
// the batch goes on with what it can see.
std::vector<FleetInput> FilesBelow(const fs::path& folder) {
    std::vector<FleetInput> found;
    // The error code makes the walk report trouble here instead of throwing. An error while
    // stepping ends the loop, and the files found up to then are kept.
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        // Kept apart from `error`, which the loop condition tests: an entry whose type cannot be
        // read is passed over and the walk goes on.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !HasDataFileExtension(it->path()))
            continue;
        found.push_back({it->path(), it->path().string()});
    }
    // Directory iteration has no defined order, so the sort is what makes the result repeatable.
    std::sort(found.begin(), found.end(),
              [](const FleetInput& a, const FleetInput& b) { return a.file < b.file; });
    return found;
}

// Loads the file as the window does: a file of another size than one whole image is refused
// with the size it has, then the data version is checked. Returns the message of a refusal.
std::optional<std::string> LoadForFleet(const fs::path& path, Session& session) {
    if (!HasDataFileExtension(path))
        return kWrongExtensionMessage;
    const Outcome<FileStart> start = ReadFileStart(path, kImageSize);
    if (!start)
        return start.message();
    const std::uint64_t size = start.value().fileSize;
    // Stays ahead of the version check and the load, so that both are reached only for a file of
    // exactly kImageSize bytes.
    if (size != kImageSize)
        return DataFileSizeText(size);
    if (!DataVersionAccepted(start.value().bytes, false))
        return std::string(kDataVersionMessage);
    if (const Status loaded = session.LoadBytes(start.value().bytes, false); !loaded)
        return loaded.message();
    return std::nullopt;
}

} // namespace

Outcome<std::vector<FleetInput>> FindFleetFiles(const std::vector<std::string>& paths) {
    std::vector<FleetInput> inputs;
    for (const std::string& given : paths) {
        const fs::path path(given);
        std::error_code error;
        // Follows links, so a link to a folder given by name is searched as a folder.
        const fs::file_status status = fs::status(path, error);
        if (!fs::exists(status))
            return Failure{FailureKind::InvalidInput, kNoSuchPathMessage + given};
        if (fs::is_directory(status)) {
            std::vector<FleetInput> below = FilesBelow(path);
            inputs.insert(inputs.end(), std::make_move_iterator(below.begin()),
                          std::make_move_iterator(below.end()));
        } else {
            inputs.push_back({path, given});
        }
    }
    // Duplicates stay: a file named directly and also found through its folder gives two inputs,
    // hence two rows.
    return inputs;
}

FleetRow ReadFleetRow(const FleetInput& input) {
    FleetRow row;
    // A session of its own for every file, so nothing of another file stays behind a reading.
    const auto session = std::make_unique<Session>();
    // Set before the load, because a refused row still has to be named, sorted and opened.
    row.path = input.path;
    row.file = input.file;
    if (const std::optional<std::string> refused = LoadForFleet(input.path, *session); refused) {
        row.error = refused;
        return row;
    }
    // Refers into the session, which lives only until this function returns; the row therefore
    // takes copies.
    const Results& r = session->results();
    row.craneType = r.eMarka;
    row.craneSerial = r.eNumber;
    row.owner = r.eOwner;
    row.recorderSerial = r.eRegNum;
    row.dateOfReading = r.eDateCheck;
    row.cycles = r.classification[0].cycles;
    // Decoded again from the image because the row needs a number, while the results show this
    // figure as the text eStop.
    row.limiterTrips = DecodeStatisticsHeader(session->image().page(kStatisticsPage)).tripCount;
    row.totalLoad = static_cast<double>(r.classification[0].totalLoad);
    row.craneGroup = r.eAi;

    const ResourceAssessment resource = AssessSessionResource(*session);
    const ResourceElement& crane = resource.elements[0];
    row.craneUsedPercent = crane.usedPercent;
    row.craneYearsLeft = crane.yearsLeft;
    // The pointer leads into `resource`, a local, so the fields are copied out here.
    if (const ResourceElement* worst = MostWornElement(resource)) {
        row.worst = worst->name;
        row.worstUsedPercent = worst->usedPercent;
        row.state = worst->state;
    } else {
        row.state = kResourceNoDataText;
    }
    return row;
}

const ResourceElement* MostWornElement(const ResourceAssessment& assessment) {
    const ResourceElement* worst = nullptr;
    for (const ResourceElement& element : assessment.elements) {
        // Elements without a share are passed over, but a known share of 0 counts. The strict
        // comparison keeps the earlier of two equals: with 40, none, 75, 75 the third element
        // wins.
        if (element.usedPercent && (!worst || *element.usedPercent > *worst->usedPercent))
            worst = &element;
    }
    return worst;
}

// Compares from the coarsest key to the finest: refused or read, years known or unknown, years,
// file. Rows with 7 years, a refusal, unknown years and 2.5 years come out as 2.5, 7, unknown,
// refused. Each key decides only when the two rows differ in it, which keeps the ordering
// consistent, as the sort requires.
bool FleetRowBefore(const FleetRow& a, const FleetRow& b) {
    if (a.error.has_value() != b.error.has_value())
        return !a.error.has_value();
    if (!a.error) {
        const bool aKnown = a.craneYearsLeft.has_value(), bKnown = b.craneYearsLeft.has_value();
        if (aKnown != bKnown)
            return aKnown;
        if (aKnown && *a.craneYearsLeft != *b.craneYearsLeft)
            return *a.craneYearsLeft < *b.craneYearsLeft;
    }
    return a.file < b.file;
}

void SortFleetRows(std::vector<FleetRow>& rows) {
    // Stable, so rows that tie on every key, such as one file listed twice, keep their input
    // order.
    std::stable_sort(rows.begin(), rows.end(), FleetRowBefore);
}

std::size_t ReadRowCount(const std::vector<FleetRow>& rows) {
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const FleetRow& r) { return !r.error; }));
}

} // namespace kovl
