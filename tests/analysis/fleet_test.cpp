/*
 * Checks how recordings are found in folders, read into one row each, ranked by wear and sorted.
 * The file-based tests write real files into a scratch folder, collect them with FindFleetFiles or
 * hand them to ReadFleetRow. A Session loading the same file then serves as the reference, so most
 * expected values follow the session and not fixed numbers. The ranking and sorting tests need no
 * files and build their assessments and rows in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/fleet.h"
#include "analysis/resource.h"
#include "analysis/session.h"
#include "model/data_file.h"
#include "model/recorder_image.h"
#include "model/statistics_header.h"
#include "tests/model/scratch_folder.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

// The length is passed explicitly, so zero bytes in the image do not end the string early. The
// count must not exceed the size of the image.
std::string Bytes(const RecorderImage& image, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(image.all().data()), count);
}

// Reduces the inputs to their shown texts, in order, and checks on the way that each text equals
// its path. A mismatch is reported but does not stop the collection.
std::vector<std::string> Files(const std::vector<FleetInput>& inputs) {
    std::vector<std::string> files;
    for (const FleetInput& input : inputs) {
        EXPECT_EQ(input.path.string(), input.file);
        files.push_back(input.file);
    }
    return files;
}

TEST(FleetFiles, FoldersAreSearchedForRecordingsInAnyCase) {
    test::ScratchFolder scratch;
    const std::string root = scratch.path().string();
    fs::create_directories(scratch / "b/deep");
    // The first three differ only in the case of the extension and must be found. The last one is
    // named like the extension but has none, so it must be left out.
    for (const char* name : {"a.bbu", "b/deep/c.BBU", "b/D.Bbu", "b/e.bbe", "b/f.txt", "b/bbu"})
        test::WriteRaw(scratch / name, "x");
    fs::create_directories(scratch / "b/folder.bbu"); // a folder is no recording

    const auto found = FindFleetFiles({root});
    ASSERT_TRUE(found.ok());
    // The vectors are compared in order, so the order is part of the rule: b/D.Bbu comes before
    // b/deep/c.BBU although it was written after it.
    EXPECT_EQ(Files(found.value()), (std::vector<std::string>{root + "/a.bbu", root + "/b/D.Bbu",
                                                              root + "/b/deep/c.BBU"}));
    // The folder as given, with its own separator, joined with what lies below it.
    const auto slashed = FindFleetFiles({root + "/b/"});
    ASSERT_TRUE(slashed.ok());
    EXPECT_EQ(Files(slashed.value()),
              (std::vector<std::string>{root + "/b/D.Bbu", root + "/b/deep/c.BBU"}));
}

TEST(FleetFiles, FilesAreTakenAsGivenAndAMissingPathRefusesAll) {
    test::ScratchFolder scratch;
    test::WriteRaw(scratch / "notes.txt", "x");
    fs::create_directories(scratch / "sub");
    test::WriteRaw(scratch / "sub/a.bbu", "x");
    const std::string notes = (scratch / "notes.txt").string();
    const std::string sub = (scratch / "sub").string();

    // A file named directly is taken whatever its extension, while the folder beside it is
    // searched for recordings. The order of the arguments is kept, and a path given twice appears
    // twice.
    const auto found = FindFleetFiles({notes, sub, notes});
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(Files(found.value()), (std::vector<std::string>{notes, sub + "/a.bbu", notes}));

    const std::string missing = (scratch / "nowhere").string();
    // The valid folder comes first and still yields nothing: one missing path fails the whole
    // call, and the message names that path.
    const auto refused = FindFleetFiles({sub, missing});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), kNoSuchPathMessage + missing);
}

TEST(FleetRows, ARecordingShowsTheWindowsTextsAndItsResource) {
    test::ScratchFolder scratch;
    const auto image = NewSampleImage({3, false});
    const fs::path file = scratch / "crane.bbu";
    ASSERT_TRUE(SaveDataFile(file, *image).ok());

    // The shown text differs from the path on purpose, so that a row mixing up the two would fail
    // below.
    const FleetRow row = ReadFleetRow({file, "as given"});
    Session session;
    ASSERT_TRUE(session.Load(file, false).ok());
    const Results& r = session.results();
    const ResourceAssessment resource = AssessSessionResource(session);

    EXPECT_EQ(row.file, "as given");
    EXPECT_EQ(row.path, file);
    EXPECT_FALSE(row.error);
    EXPECT_EQ(row.craneType, r.eMarka);
    EXPECT_EQ(row.craneSerial, r.eNumber);
    EXPECT_EQ(row.owner, r.eOwner);
    EXPECT_EQ(row.recorderSerial, r.eRegNum);
    EXPECT_EQ(row.dateOfReading, r.eDateCheck);
    EXPECT_EQ(row.cycles, r.classification[0].cycles);
    // The session holds this count as text, so the row's number is converted before comparing.
    EXPECT_EQ(std::to_string(row.limiterTrips), r.eStop);
    EXPECT_EQ(row.totalLoad, static_cast<double>(r.classification[0].totalLoad));
    EXPECT_EQ(row.craneGroup, r.eAi);
    EXPECT_EQ(row.craneUsedPercent, resource.elements[0].usedPercent);
    EXPECT_EQ(row.craneYearsLeft, resource.elements[0].yearsLeft);
    // Must be fatal, because the loop below dereferences the value.
    ASSERT_TRUE(row.worstUsedPercent);
    for (const ResourceElement& element : resource.elements)
        EXPECT_LE(element.usedPercent.value_or(0), *row.worstUsedPercent) << element.name;
    EXPECT_EQ(row.state, ResourceState(row.worstUsedPercent));
}

TEST(FleetRows, AFileTheWindowWouldRefuseGetsOnlyItsMessage) {
    test::ScratchFolder scratch;
    const auto image = NewSampleImage({1, false});
    const std::string whole = Bytes(*image, kImageSize);
    std::string badVersion = whole;
    // Only this byte differs from a complete image. Size and extension stay right, so the version
    // alone can cause the refusal.
    badVersion[kDataVersionOffset] = 3;
    fs::create_directories(scratch / "folder.bbu");
    // Each case has one thing wrong. notes.txt holds a complete image, so only its extension
    // counts against it, and long.bbu is a single byte over kImageSize.
    const struct {
        const char* name;
        std::string bytes; // none: not written
        std::string message;
    } cases[] = {
        {"notes.txt", whole, kWrongExtensionMessage},
        {"version.bbu", badVersion, kDataVersionMessage},
        {"short.bbu", whole.substr(0, 1000), DataFileSizeText(1000)},
        {"tiny.bbu", whole.substr(0, 10), DataFileSizeText(10)},
        {"long.bbu", whole + "x", DataFileSizeText(kImageSize + 1)},
        {"empty.bbu", "", DataFileSizeText(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteRaw(scratch / c.name, c.bytes);
        const FleetRow row = ReadFleetRow({scratch / c.name, c.name});
        EXPECT_EQ(row.file, c.name);
        EXPECT_EQ(row.error, c.message);
        // A refused row carries its file name and message but no partly read values.
        EXPECT_TRUE(row.craneType.empty() && row.dateOfReading.empty() && row.craneGroup.empty());
        EXPECT_FALSE(row.craneUsedPercent || row.worst);
    }
    // What the window says of a file it cannot read, and of a folder.
    for (const char* name : {"missing.bbu", "folder.bbu"}) {
        Session session;
        const Status loaded = session.Load(scratch / name, false);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(ReadFleetRow({scratch / name, name}).error, loaded.message()) << name;
    }
}

TEST(FleetRows, TheMostWornElementIsTheFirstOfTheHighest) {
    const struct {
        const char* label;
        // Index 0 is the crane, and empty braces mean no known percentage. A known 0 still counts,
        // so the last case expects element 6 and not null.
        std::array<std::optional<double>, kResourceElementCount> percents;
        int worst; // -1 none
    } cases[] = {
        {"none known", {}, -1},
        {"the crane", {{50, 10, {}, {}, {}, 49, {}, {}, {}}}, 0},
        {"a tie: the first", {{10, 60, {}, {}, {}, 60, {}, {}, 60}}, 1},
        {"the last", {{10, 20, 30, 40, 50, 60, 70, 80, 90}}, 8},
        {"only a mechanism", {{{}, {}, {}, {}, {}, {}, 0, {}, {}}}, 6},
    };
    for (const auto& c : cases) {
        ResourceAssessment a;
        for (std::size_t e = 0; e < kResourceElementCount; ++e)
            a.elements[e].usedPercent = c.percents[e];
        // The result points into the assessment, so comparing addresses shows which element was
        // chosen. In the tie 60 stands at 1, 5 and 8, and comparing percentages could not tell
        // them apart.
        const ResourceElement* worst = MostWornElement(a);
        if (c.worst < 0)
            EXPECT_EQ(worst, nullptr) << c.label;
        else
            EXPECT_EQ(worst, &a.elements[static_cast<std::size_t>(c.worst)]) << c.label;
    }
}

TEST(FleetRows, SortedByYearsLeftUnknownLastThenByFileRefusalsLast) {
    const auto row = [](const char* file, std::optional<double> years, bool refused = false) {
        FleetRow r;
        r.file = file;
        r.craneYearsLeft = years;
        if (refused)
            r.error = "refused";
        return r;
    };
    // The rows start out of order, with a refusal in front. Two share 12.5 years, so only their
    // file names can put a before b.
    std::vector<FleetRow> rows = {
        row("z-error", {}, true), row("b", 12.5), row("d-unknown", {}),
        row("a", 12.5),           row("c", 0.0),  row("a-error", {}, true),
        row("b-unknown", {}),     row("e", 3),
    };
    SortFleetRows(rows);
    std::vector<std::string> order;
    for (const FleetRow& r : rows)
        order.push_back(r.file);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "e", "a", "b", "b-unknown", "d-unknown",
                                               "a-error", "z-error"}));
    // Eight rows less the two refused ones.
    EXPECT_EQ(ReadRowCount(rows), 6u);
}

} // namespace
} // namespace kovl
