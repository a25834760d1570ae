/*
 * Builds the recordings that command tests feed to the program and computes, in this process, the
 * results its output is compared with. Derived recordings start from a copy or a newly generated
 * image, so the caller's image stays as it was. ImageFolder puts recordings on disk and owns them,
 * Analyse takes such a file through opening, optional combination and analysis, and
 * FirstDifference walks the two JSON trees side by side. Helpers that return a value report
 * failures with EXPECT and carry on, since ASSERT can only leave a function that returns void.
 */
#include "tests/cli/cli_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/bytes.h"
#include "model/data_file.h"
#include "model/period_combination.h"
#include "model/ring_records.h"
#include "model/service_page.h"
#include "model/statistics_header.h"
#include "tests/cli/cli_runner.h"
#include "tools/sample/sample_generator.h"

namespace kovl::test {
namespace {

// The spectra hold four-byte values, so value i of a run of pages starts at byte 4 * i.
constexpr std::size_t kSpectrumValues = kPageSize / 4;
constexpr std::uint8_t kErasedByte = 254; // a load byte of 254 marks a slot never written

// Joins the keys in their stored order. Json is the ordered variant, so two objects with the same
// keys in a different order give different lists.
std::string KeyList(const Json& object) {
    std::string keys;
    for (const auto& item : object.items()) {
        keys += keys.empty() ? "" : ",";
        keys += item.key();
    }
    return keys;
}

} // namespace

LocaleFormat LocaleUnder(const char* name) {
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because the text getenv points to may change or vanish when setenv replaces
    // the variable.
    const std::string previous = saved ? saved : "";
    ::setenv("LC_ALL", name, 1);
    const LocaleFormat format = SystemLocaleFormat();
    // A variable that was absent is removed again rather than set to an empty text, so later child
    // processes inherit the environment as it was.
    if (saved)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    return format;
}

DateTime DateOfReading(const RecorderImage& image) {
    const auto value =
        TimestampToDateTime(ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset));
    // A timestamp that does not convert to a date yields 0 instead of a failure.
    return value ? value.value() : DateTime{0};
}

void SetDateOfReading(RecorderImage& image, DateTime value) {
    WriteTimestamp(image.page(kServicePage), kDateOfReadingOffset, TimestampFromDateTime(value));
}

std::unique_ptr<RecorderImage> EarlierReading(const RecorderImage& current, int daysEarlier,
                                              std::uint32_t newCycles) {
    auto previous = std::make_unique<RecorderImage>(current);
    SetDateOfReading(*previous, DateOfReading(current) - daysEarlier);

    // The totals are changed in decoded form and written back. The position of the cycle ring is
    // left alone, which the erasing step further down depends on.
    StatisticsHeader header = DecodeStatisticsHeader(previous->page(kStatisticsPage));
    // The counters are unsigned, so each subtraction is capped at the counter itself: 3 cycles
    // less 5 new ones give 0, not a huge number. Each removed cycle also takes 3 minutes of work
    // with it.
    header.cycleCount -= std::min(header.cycleCount, newCycles);
    header.tripCount -= std::min(header.tripCount, 2u);
    header.totalWorkMinutes -= std::min(header.totalWorkMinutes, newCycles * 3);
    for (float& load : header.totalLoad)
        load *= 0.75f;
    EncodeStatisticsHeader(header, previous->page(kStatisticsPage));

    // Takes an eighth off each count in whole numbers: 20 becomes 18, while anything below 8 stays
    // as it is. No count can therefore exceed its value in the later reading. The times shrink by
    // the same fraction, 16 to 14.
    auto loads = previous->pages(kFirstLoadSpectrumPage, 5);
    for (std::size_t i = 0; i < 5 * kSpectrumValues; ++i)
        WriteU32(loads, 4 * i, ReadU32(loads, 4 * i) - ReadU32(loads, 4 * i) / 8);
    auto times = previous->pages(kFirstTimeSpectrumPage, 8);
    for (std::size_t i = 0; i < 8 * kSpectrumValues; ++i)
        WriteF32(times, 4 * i, ReadF32(times, 4 * i) * 0.875f);

    // The ring position is still that of the current reading, so the first entries of this order
    // are its newest cycles, exactly those the earlier reading must lack. The loop also stops at
    // the end of the ring when more cycles are asked for than it has slots.
    const std::vector<std::size_t> newestFirst = NewestFirstOrder(header.cycleRing, Ring::Cycles);
    for (std::size_t n = 0; n < newCycles && n < newestFirst.size(); ++n) {
        const MutableBytes slot = RingSlot(*previous, Ring::Cycles, newestFirst[n]);
        std::fill(slot.begin(), slot.end(), kErasedByte);
    }
    return previous;
}

std::unique_ptr<RecorderImage> OtherRecorderReading(const RecorderImage& current,
                                                    std::uint32_t seed, int daysEarlier) {
    // The passport comes from the other seed; only the date of reading is tied to `current`.
    auto other = NewSampleImage({seed, false});
    SetDateOfReading(*other, DateOfReading(current) - daysEarlier);
    return other;
}

std::unique_ptr<RecorderImage> WithRejectedVersion(const RecorderImage& image) {
    auto rejected = std::make_unique<RecorderImage>(image);
    rejected->bytes[kDataVersionOffset] = 3;
    return rejected;
}

ImageFolder::ImageFolder(const std::string& name) : folder_(MakeScratchFolder(name)) {}

// The paths returned by Sample and Write are of no use once this object is gone.
ImageFolder::~ImageFolder() {
    std::filesystem::remove_all(folder_);
}

// Generates a sample on first request and returns the existing file afterwards. Seed 3 with `full`
// gives "sample3full.bbu", so the two kinds never share a name. A test that alters the file alters
// it for later requests as well.
std::filesystem::path ImageFolder::Sample(std::uint32_t seed, bool full) {
    std::string name = "sample";
    name += std::to_string(seed);
    name += full ? "full.bbu" : ".bbu";
    const auto path = folder_ / name;
    if (!std::filesystem::exists(path)) {
        std::vector<std::string> arguments = {"sample", "--seed", std::to_string(seed), "-o",
                                              path.string()};
        if (full)
            arguments.push_back("--full");
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    return path;
}

std::filesystem::path ImageFolder::Write(const std::string& name, const RecorderImage& image) {
    const auto path = folder_ / name;
    EXPECT_TRUE(SaveDataFile(path, image)) << path;
    return path;
}

std::unique_ptr<RecorderImage> ReadImage(const std::filesystem::path& path) {
    auto image = std::make_unique<RecorderImage>();
    EXPECT_TRUE(LoadDataFile(path, *image)) << path;
    return image;
}

// The order matters: the combination works on the image already loaded, and the analysis needs the
// start of period that results from both. With a previous file its combined start replaces the one
// found on opening. A failed opening leaves the start at 0.
Reference Analyse(const ReferenceOptions& options) {
    Reference reference{std::make_unique<RecorderImage>(), {}};
    const auto opened = OpenDataFile(options.file, *reference.image, options.skipVersionCheck);
    EXPECT_TRUE(opened.ok() && opened.value().versionAccepted) << options.file;
    DateTime start = opened ? opened.value().startOfPeriod : 0;
    if (!options.previous.empty()) {
        const auto combined =
            CombineWithPreviousFile(*reference.image, options.previous, options.skipVersionCheck);
        EXPECT_TRUE(combined.ok()) << combined.message();
        if (combined)
            start = combined.value();
    }
    reference.results = AnalyseImage(*reference.image, start, true, options.pipeline);
    return reference;
}

std::string MomentText(DateTime value) {
    const CivilDateTime t = SplitDateTime(value);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", t.date.day, t.date.month,
                  t.date.year, t.hour, t.minute);
    std::string moment = text;
    // Seconds of 0 are left out, so a moment on the full minute ends with its minutes.
    if (t.second != 0) {
        moment += ':';
        moment += TwoDigitText(t.second);
    }
    return moment;
}

std::string FirstDifference(const Json& actual, const Json& expected, const std::string& at) {
    // A parsed 2 is unsigned where the value it stands for was an int: numbers compare by value.
    const bool bothNumbers = actual.is_number() && expected.is_number();
    if (actual.type() != expected.type() && !bothNumbers)
        return at + ": " + Head(actual.dump()) + " instead of " + Head(expected.dump());
    if (actual.is_object()) {
        // Comparing the key lists first also makes the lookup below valid: reading a missing key
        // from a constant object is undefined in this library.
        if (KeyList(actual) != KeyList(expected))
            return at + ": keys " + KeyList(actual) + " instead of " + KeyList(expected);
        for (const auto& item : expected.items()) {
            std::string difference =
                FirstDifference(actual[item.key()], item.value(), at + "." + item.key());
            if (!difference.empty())
                return difference;
        }
        return {};
    }
    if (actual.is_array()) {
        // The shared elements are compared before the lengths, because a differing element says
        // more than a size. For [1,2,3] against [1,5] the answer is "[1]: 2 instead of 5", not the
        // element counts.
        const std::size_t common = std::min(actual.size(), expected.size());
        for (std::size_t i = 0; i < common; ++i) {
            std::string difference =
                FirstDifference(actual[i], expected[i], at + "[" + std::to_string(i) + "]");
            if (!difference.empty())
                return difference;
        }
        if (actual.size() != expected.size())
            return at + ": " + std::to_string(actual.size()) + " elements instead of " +
                   std::to_string(expected.size());
        return {};
    }
    if (actual != expected)
        return at + ": " + Head(actual.dump()) + " instead of " + Head(expected.dump());
    return {};
}

void ExpectStandardError(const std::string& err, const std::string& expected) {
    if (expected.ends_with('\n')) {
        EXPECT_EQ(err, expected);
    } else {
        EXPECT_NE(err.find(expected), std::string::npos) << err;
    }
}

// Counts bytes, so a Cyrillic letter in UTF-8 takes two of them. The dots come on top of `count`
// and appear only when something was cut.
std::string Head(const std::string& text, std::size_t count) {
    return text.size() <= count ? text : text.substr(0, count) + "...";
}

} // namespace kovl::test
