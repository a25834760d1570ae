// kovl-cli resource: the remaining design resource as JSON, against the assessment made in this
// process from the image, and the exit codes `results` gives the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/resource.h"
#include "model/data_file.h"
#include "model/identification_page.h"
#include "model/text_field.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

// Tests whether a value is present, not what it is: a stored 0.0 stays the number 0, and an empty
// optional keeps its key with null instead of dropping out of the document.
Json OrNull(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}
Json OrNull(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The published document, every key in its order.
Json Expected(const ResourceAssessment& a) {
    // Started as an array explicitly: a default-constructed Json is null, so an assessment without
    // elements would otherwise give null and not [].
    Json elements = Json::array();
    for (const ResourceElement& e : a.elements)
        elements.push_back({{"name", e.name},
                            {"designGroup", OrNull(e.designGroup)},
                            {"unit", e.unit == ResourceUnit::Cycles ? "cycles" : "hours"},
                            {"designDuty", OrNull(e.designDuty)},
                            {"recorded", OrNull(e.recorded)},
                            {"unrecorded", OrNull(e.unrecorded)},
                            {"used", OrNull(e.used)},
                            {"usedPercent", OrNull(e.usedPercent)},
                            {"remaining", OrNull(e.remaining)},
                            {"yearsLeft", OrNull(e.yearsLeft)},
                            {"until", OrNull(e.until)},
                            {"state", e.state}});
    // unrecordedYears and serviceLifeYears go in as they are and so have no null form, unlike
    // installed, commissioned and recordedYears.
    return {{"dateOfReading", a.dateOfReading},       {"installed", OrNull(a.installed)},
            {"commissioned", OrNull(a.commissioned)}, {"recordedYears", OrNull(a.recordedYears)},
            {"unrecordedYears", a.unrecordedYears},   {"serviceLifeYears", a.serviceLifeYears},
            {"assumption", kResourceAssumptionText},  {"elements", elements}};
}

// The sample with its passport changed: put into service years before the recorder was fitted,
// and groups only for some elements.
std::filesystem::path OlderCrane(ImageFolder& images) {
    // The edits below have to reach this image through page, because the image is what gets
    // written at the end; the new name keeps it apart from the sample.
    auto image = ReadImage(images.Sample(5));
    auto page = image->page(kIdentificationPage);
    const std::int32_t installed = ReadI32(page, kIdentificationLayout.regSetupDay.offset);
    // 2000 days are about 5.48 years, which is where the test's lower bound of 5.4 unrecorded
    // years comes from.
    const CivilDate commissioned = DateFromDayNumber(installed - 2000);
    std::string text = TwoDigitText(commissioned.day) + "." + TwoDigitText(commissioned.month) +
                       "." + std::to_string(commissioned.year);
    WriteTextField(page, kIdentificationLayout.enter.offset, kIdentificationLayout.enter.width,
                   text);
    WriteTextField(page, kIdentificationLayout.group.offset, kIdentificationLayout.group.width,
                   "A1");
    // Of this list only the 1 gives a group: the test expects M1 for element 1 and null for
    // elements 2, 3 and 4.
    WriteTextField(page, kIdentificationLayout.groupL.offset, kIdentificationLayout.groupL.width,
                   "(1;x)");
    return images.Write("older.bbu", *image);
}

// Each file is assessed twice, once by the child process and once here from the same bytes. The
// output is parsed before it is compared, so layout does not matter but every value does.
TEST(CliResource, PrintsTheAssessmentAtFullPrecision) {
    ImageFolder images("resource");
    // OlderCrane writes older.bbu while this list is built; the checks after the loop read that
    // file again by its name.
    for (const auto& file : {images.Sample(1), images.Sample(2, true), OlderCrane(images)}) {
        SCOPED_TRACE(file.string());
        const CliRun run = RunCli({"resource", file.string()});
        // Has to stop the test here, since Json::parse throws on output that is not JSON.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const Json printed = Json::parse(run.out);
        const auto image = ReadImage(file);
        const Json expected = Expected(AssessImageResource(*image));
        EXPECT_EQ(FirstDifference(printed, expected), "");
        // printed is const, so indexing past its end would be undefined behaviour and not a null.
        // The count must hold before the loop runs.
        ASSERT_EQ(printed["elements"].size(), kResourceElementCount);
        for (std::size_t e = 0; e < kResourceElementCount; ++e)
            EXPECT_EQ(printed["elements"][e]["name"], kResourceElementNames[e]);
    }
    // The older crane: four of its nine elements have no group, and the years before the
    // recorder count at design duty.
    const Json older = Json::parse(RunCli({"resource", (images / "older.bbu").string()}).out);
    EXPECT_GT(older["unrecordedYears"].get<double>(), 5.4);
    EXPECT_EQ(older["elements"][0]["designGroup"], "A1");
    EXPECT_GT(older["elements"][0]["unrecorded"].get<double>(), 0);
    EXPECT_EQ(older["elements"][1]["designGroup"], "M1");
    // A missing group has to show as null with its own state; 0 percent would read as an element
    // without wear.
    for (const std::size_t e : {2, 3, 4}) {
        EXPECT_TRUE(older["elements"][e]["designGroup"].is_null());
        EXPECT_TRUE(older["elements"][e]["usedPercent"].is_null());
        EXPECT_EQ(older["elements"][e]["state"], "нет данных");
    }
}

// A file the window would refuse ends `resource` as it ends `results`.
TEST(CliResource, RefusesFilesAsResultsDoes) {
    ImageFolder images("resource-refusals");
    const auto rejected =
        images.Write("rejected.bbu", *WithRejectedVersion(*ReadImage(images.Sample(1))));
    // The bytes are those of a good sample, so the extension is the only thing that can cause exit
    // code 4.
    const auto notData = images / "sample.txt";
    WriteWholeFile(notData, ReadWholeFile(images.Sample(1)));
    // Never written. It shares code 4 with the wrong extension.
    const auto missing = images / "missing.bbu";
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{rejected.string()}, 3},
        {{rejected.string(), "--try"}, 0},
        {{notData.string()}, 4},
        {{missing.string()}, 4},
        {{}, 2},
    };
    for (const auto& c : cases) {
        // The two command lines differ in their first word only, so any difference in the outcome
        // comes from the command.
        std::vector<std::string> resource = {"resource"}, results = {"results"};
        resource.insert(resource.end(), c.arguments.begin(), c.arguments.end());
        results.insert(results.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = RunCli(resource);
        const CliRun reference = RunCli(results);
        // The last case has no file, and resource[1] would then be out of range.
        SCOPED_TRACE(resource.size() > 1 ? resource[1] : "no file");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(reference.exitCode, c.exitCode);
        // The error texts must match word for word only for refused files. Empty standard output
        // means that a refusal leaves no partial document to a program reading it.
        if (c.exitCode == 3 || c.exitCode == 4) {
            EXPECT_EQ(run.err, reference.err);
            EXPECT_EQ(run.out, "");
        }
    }
}

} // namespace
} // namespace kovl::test
