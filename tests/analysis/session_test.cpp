// The session: a reading through the version check and the pipeline, refusals that change
// nothing (or, for a refused data version, only the validity), the combination with the
// previous inspection and edits of the image.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/decode_pipeline.h"
#include "analysis/session.h"
#include "model/Structu.h"
#include "model/bytes.h"
#include "model/data_file.h"
#include "model/identification_page.h"
#include "model/period_combination.h"
#include "model/service_page.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

// Shows which conventions formatted a text.
LocaleFormat OddLocale() {
    // A semicolon is neither the decimal point nor the decimal comma of ordinary locales, so a
    // number that contains one must have been formatted with the locale handed to the session.
    return LocaleFormat{.decimalSeparator = ";"};
}

// Tests get their own scratch folder, a generated image in memory and the same image saved as a
// file. They load it by path or by bytes and then compare the session with `sample_`, so `sample_`
// has to stay unmodified: a test that needs a variant works on a copy.
class SessionTest : public ::testing::Test {
  protected:
    // The process id and the test name in the folder name keep test processes that run at the same
    // time, and tests of one process, out of each other's files.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kovl_session_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed before TearDown may have left a folder
        // of this name; its files would make a "missing" path exist.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        sample_ = NewSampleImage({1, false});
        samplePath_ = Write("sample.bbu", *sample_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Returns the path even when saving failed. The failure is recorded with EXPECT because ASSERT
    // returns without a value and so compiles only in functions returning void.
    fs::path Write(const std::string& name, const RecorderImage& image) const {
        const fs::path path = folder_ / name;
        EXPECT_TRUE(SaveDataFile(path, image).ok());
        return path;
    }
    // The same recorder read a year before the sample.
    std::unique_ptr<RecorderImage> YearEarlier() const {
        // Works on a copy and changes nothing but the date of reading: counters and records stay
        // equal to those of the sample.
        auto previous = std::make_unique<RecorderImage>(*sample_);
        Timestamp stamp = ReadTimestamp(previous->page(kServicePage), kDateOfReadingOffset);
        // The subtraction is done in int and narrowed back to one byte, so a stamp that holds 0
        // here would wrap to 255 instead of going a year back.
        stamp[4] = static_cast<std::uint8_t>(stamp[4] - 1);
        WriteTimestamp(previous->page(kServicePage), kDateOfReadingOffset, stamp);
        return previous;
    }
    // The passport stores the installation as a day number. Converted to a DateTime, it is the
    // start of the period the session must use when no previous inspection has been combined.
    static DateTime InstallationDate(const RecorderImage& image) {
        return DateTimeFromDayNumber(
            DecodeIdentificationPage(image.page(kIdentificationPage)).regSetupDay);
    }

    fs::path folder_;
    std::unique_ptr<RecorderImage> sample_;
    fs::path samplePath_;
};

TEST_F(SessionTest, StartsEmptyWithTheWindowsFirstCalibrationRows) {
    const Session session(OddLocale());
    EXPECT_FALSE(session.valid());
    EXPECT_FALSE(session.results().valid);
    EXPECT_EQ(session.results().lvCalibr, InitialCalibrationRows());
    EXPECT_EQ(session.locale().decimalSeparator, ";");
    // A fresh session has an image of full size filled with zeros, so code that reads the image
    // before a load finds defined bytes; `valid()` is what tells it apart from a reading.
    EXPECT_TRUE(std::all_of(session.image().bytes.begin(), session.image().bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(SessionTest, AcceptedReadingRunsThePipelineFromTheInstallationDate) {
    Session session(OddLocale());
    // The widths are set before the load because the load itself runs the pipeline with them.
    // Three different values show that none of them ends up in another table.
    session.SetBandWidths(5, 10, 1);
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    EXPECT_TRUE(session.valid());
    EXPECT_TRUE(session.image().bytes == sample_->bytes);
    EXPECT_EQ(session.startOfPeriod(), InstallationDate(*sample_));

    // The expected results come from calling the pipeline directly on the sample with the
    // session's own options, so a difference points at what the session passes in, not at the
    // decoding.
    const Results expected =
        AnalyseImage(*sample_, InstallationDate(*sample_), true, session.pipelineOptions());
    const Results& r = session.results();
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.eKp, expected.eKp);
    // The comparison above would also hold if the session had lost its locale, since both sides
    // use `pipelineOptions()`. The semicolon proves that the locale arrived.
    EXPECT_NE(r.eKp.find(';'), std::string::npos);
    EXPECT_EQ(r.eStartDateCheck, expected.eStartDateCheck);
    EXPECT_EQ(r.lvLoad.bandWidth, 5);
    EXPECT_EQ(r.lvTimes.bandWidth, 10);
    EXPECT_EQ(r.lvLebs.bandWidth, 1);
    EXPECT_EQ(r.lvLast.size(), expected.lvLast.size());
}

// Starts from an accepted reading, because "changes nothing" can be seen only when there are
// results, validity and bytes to lose.
TEST_F(SessionTest, UnreadableFilesChangeNothing) {
    Session session(OddLocale());
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    const std::string marka = session.results().eMarka;
    ASSERT_FALSE(marka.empty());
    // A folder with the right extension passes a check of the name and fails when it is read,
    // hence a File failure.
    fs::create_directories(folder_ / "folder.bbu");
    // The content is a good reading, so the extension is the one reason left to refuse it.
    fs::copy_file(samplePath_, folder_ / "copy.bbd");
    struct Case {
        fs::path path;
        FailureKind kind;
    };
    const Case cases[] = {
        {folder_ / "missing.bbu", FailureKind::File},
        {folder_ / "folder.bbu", FailureKind::File},
        {folder_ / "copy.bbd", FailureKind::InvalidInput},
    };
    for (const Case& c : cases) {
        // Skipping the version check lifts that check alone: a missing file, a folder and a wrong
        // extension are still refused.
        const Status loaded = session.Load(c.path, true);
        ASSERT_FALSE(loaded.ok()) << c.path;
        EXPECT_EQ(loaded.kind(), c.kind) << c.path;
        EXPECT_TRUE(session.valid());
        EXPECT_TRUE(session.results().valid);
        EXPECT_EQ(session.results().eMarka, marka);
        EXPECT_TRUE(session.image().bytes == sample_->bytes);
    }
    EXPECT_EQ(session.Load(folder_ / "copy.bbd", false).message(), kWrongExtensionMessage);
}

TEST_F(SessionTest, RefusedDataVersionKeepsTheTextsButNotTheValidity) {
    Session session(OddLocale());
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    const std::string marka = session.results().eMarka;
    // A different sample, so the image comparison below shows that the refused bytes replaced the
    // loaded ones.
    auto refused = NewSampleImage({2, false});
    refused->bytes[kDataVersionOffset] = 3;

    const Status loaded = session.LoadBytes(refused->all(), false);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.kind(), FailureKind::DataVersion);
    EXPECT_EQ(loaded.message(), kDataVersionMessage);
    EXPECT_FALSE(session.valid());
    // The session and its results carry separate validity flags, and both must drop; otherwise the
    // old texts would pass for results of the new image.
    EXPECT_FALSE(session.results().valid);
    EXPECT_EQ(session.results().eMarka, marka);
    EXPECT_TRUE(session.image().bytes == refused->bytes); // the reading is in the image
    // The image now holds the refused reading, so a Reanalyse that ignored the validity would
    // decode it and replace the texts.
    session.Reanalyse();                                  // nothing to decode
    EXPECT_FALSE(session.results().valid);
    EXPECT_EQ(session.results().eMarka, marka);

    // "/try" takes the same reading.
    ASSERT_TRUE(session.LoadBytes(refused->all(), true).ok());
    // With the check skipped the very same bytes are accepted, so the version byte was the sole
    // obstacle and the earlier refusal left the session usable.
    EXPECT_TRUE(session.valid());
    EXPECT_TRUE(session.results().valid);
}

// The first page of another recorder's file over a loaded reading would show this recorder's
// passport and statistics as the new reading: refused, "/try" or not, and nothing changes.
TEST_F(SessionTest, AReadingThatIsNotOneWholeImageChangesNothing) {
    Session session;
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    const std::string marka = session.results().eMarka;
    const std::string cycles = session.results().eNcicl;
    auto other = NewSampleImage({2, false});
    const std::vector<std::uint8_t> cut(other->bytes.begin(), other->bytes.begin() + kPageSize);
    // Guards the test itself: if both samples began with the same page, a partial overwrite of the
    // image would go unnoticed in the comparisons below.
    ASSERT_FALSE(std::equal(cut.begin(), cut.end(), sample_->bytes.begin())); // another reading
    const fs::path cutPath = folder_ / "cut.bbu";
    {
        // The inner block closes the stream before the session opens the file; otherwise the bytes
        // could still sit in the buffer and the file would look shorter than one page.
        std::ofstream file(cutPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(cut.data()),
                   static_cast<std::streamsize>(cut.size()));
    }
    std::vector<std::uint8_t> longer(sample_->bytes.begin(), sample_->bytes.end());
    // One byte too many checks the other side of the size rule: a reading that begins with a whole
    // valid image is refused as well, not cut to fit.
    longer.push_back(0);

    for (const bool skipVersionCheck : {false, true}) {
        const Status fromFile = session.Load(cutPath, skipVersionCheck);
        ASSERT_FALSE(fromFile.ok());
        EXPECT_EQ(fromFile.kind(), FailureKind::InvalidInput);
        EXPECT_EQ(fromFile.message(), DataFileSizeText(kPageSize));
        // The bytes go in without a file this time, so the size rule has to hold in LoadBytes too
        // and not just where a file is opened.
        const Status fromBytes = session.LoadBytes(cut, skipVersionCheck);
        ASSERT_FALSE(fromBytes.ok());
        EXPECT_EQ(fromBytes.message(), DataFileSizeText(kPageSize));
        EXPECT_EQ(session.LoadBytes(longer, skipVersionCheck).message(),
                  DataFileSizeText(kImageSize + 1));
        EXPECT_TRUE(session.valid());
        EXPECT_TRUE(session.results().valid);
        EXPECT_EQ(session.results().eMarka, marka);
        EXPECT_EQ(session.results().eNcicl, cycles);
        EXPECT_TRUE(session.image().bytes == sample_->bytes);
    }

    // Nor as the previous inspection.
    const auto combined = session.Combine(cutPath, false);
    // The current reading must survive a bad previous file, so the size has to be checked before
    // anything is subtracted from the image.
    ASSERT_FALSE(combined.ok());
    EXPECT_EQ(combined.message(), DataFileSizeText(kPageSize));
    EXPECT_TRUE(session.valid());
    EXPECT_TRUE(session.image().bytes == sample_->bytes);
}

TEST_F(SessionTest, CombinationCoversThePeriodBetweenTheReadings) {
    Session session(OddLocale());
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    const std::string startBefore = session.results().eStartDateCheck;
    const auto previous = YearEarlier();
    const fs::path previousPath = Write("previous.bbu", *previous);

    const Outcome<PageRange> combined = session.Combine(previousPath, false);
    ASSERT_TRUE(combined.ok()) << combined.message();
    // CombineWithPrevious changes its first argument, so the expectation is built on a copy of the
    // sample; the session must arrive at the same bytes and the same start of period.
    auto expectedImage = std::make_unique<RecorderImage>(*sample_);
    const Outcome<DateTime> start = CombineWithPrevious(*expectedImage, *previous, false);
    ASSERT_TRUE(start.ok());
    EXPECT_TRUE(session.image().bytes == expectedImage->bytes);
    EXPECT_EQ(session.startOfPeriod(), start.value());
    // Before the combination the period began at the installation. An unchanged text would mean
    // that the image was combined but the pipeline not run again with the new start.
    EXPECT_NE(session.results().eStartDateCheck, startBefore);
    EXPECT_EQ(session.results().eStartDateCheck,
              AnalyseImage(*expectedImage, start.value(), true, session.pipelineOptions())
                  .eStartDateCheck);
    // The subtraction leaves the settings and the passport alone.
    ASSERT_FALSE(combined.value().empty());
    // The returned range tells a caller which pages to show anew. Its lower bound is the
    // statistics page, and `first + count` is one past the last changed page, so it may equal the
    // page count.
    EXPECT_GE(combined.value().first, kStatisticsPage);
    EXPECT_LE(combined.value().first + combined.value().count, kPageCount);
}

TEST_F(SessionTest, RefusedCombinationKeepsTheCurrentReading) {
    Session session(OddLocale());
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    const Results before = session.results();
    auto refusedVersion = YearEarlier();
    // Apart from this byte the image is an acceptable earlier reading, so the refusal can come
    // from the data version alone.
    refusedVersion->bytes[kDataVersionOffset] = 9;
    struct Case {
        fs::path path;
        FailureKind kind;
    };
    // The sample combined with itself has equal dates of reading, which is not earlier and
    // therefore the wrong file.
    const Case cases[] = {
        {samplePath_, FailureKind::WrongFile}, // not an earlier reading
        {Write("refused.bbu", *refusedVersion), FailureKind::DataVersion},
        {folder_ / "missing.bbu", FailureKind::File},
    };
    // One session goes through the cases in turn, so a refusal that left damage behind would also
    // show in the next case.
    for (const Case& c : cases) {
        const Outcome<PageRange> combined = session.Combine(c.path, false);
        ASSERT_FALSE(combined.ok()) << c.path;
        EXPECT_EQ(combined.kind(), c.kind) << c.path;
        EXPECT_TRUE(session.image().bytes == sample_->bytes);
        EXPECT_EQ(session.results().eStartDateCheck, before.eStartDateCheck);
        EXPECT_EQ(session.results().lvLast.size(), before.lvLast.size());
        EXPECT_TRUE(session.valid());
    }
    EXPECT_EQ(session.Combine(samplePath_, false).message(), kWrongPreviousFileMessage);
}

TEST_F(SessionTest, EditsReportThePagesTheyChanged) {
    struct Case {
        const char* name;
        std::vector<ImageEdit> edits;
        PageRange changed;
    };
    // Every byte of the run differs from what the sample holds there.
    const auto flipped = [this](std::size_t page, std::size_t offset, std::size_t count) {
        // XOR with 0xFF inverts all eight bits, so a byte can't come out equal to the old one:
        // 0x00 becomes 0xFF and 0x5A becomes 0xA5. A run therefore changes as many bytes as it
        // has.
        ImageEdit edit{page, offset, {}};
        for (std::size_t i = 0; i < count; ++i)
            edit.bytes.push_back(
                static_cast<std::uint8_t>(sample_->bytes[PageOffset(page) + offset + i] ^ 0xFF));
        return edit;
    };
    const ImageEdit unchanged{9, 100, {sample_->bytes[PageOffset(9) + 100]}};
    // The range runs from the first to the last changed page, with untouched pages between them
    // included: edits on pages 700 and 30 give first 30 and count 700 - 30 + 1 = 671. Four bytes
    // starting two before the end of page 20 put two on page 21, hence {20, 2}. Writing the value
    // already there changes no page and gives an empty range.
    const Case cases[] = {
        {"one byte", {flipped(9, 100, 1)}, {9, 1}},
        {"the byte it already has", {unchanged}, {}},
        {"a run into the next page", {flipped(20, kPageSize - 2, 4)}, {20, 2}},
        {"two runs", {flipped(700, 5, 1), flipped(30, 0, 1)}, {30, 671}},
        {"the last byte", {flipped(kPageCount - 1, kPageSize - 1, 1)}, {kPageCount - 1, 1}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        // A new session per case, because edits left from an earlier case would alter which bytes
        // count as changed.
        Session session;
        ASSERT_TRUE(session.LoadBytes(sample_->all(), false).ok());
        const std::string eKp = session.results().eKp;
        const Outcome<PageRange> applied = session.ApplyEdit(c.edits);
        ASSERT_TRUE(applied.ok()) << c.name;
        EXPECT_EQ(applied.value(), c.changed) << c.name;
        // Reads back by position in the whole image, so the part of a run that spills into the
        // next page is checked too.
        for (const ImageEdit& edit : c.edits)
            for (std::size_t i = 0; i < edit.bytes.size(); ++i)
                EXPECT_EQ(session.image().bytes[PageOffset(edit.page) + edit.offset + i],
                          edit.bytes[i])
                    << c.name;
        EXPECT_EQ(session.results().eKp, eKp) << c.name; // the results are not rebuilt
    }
}

TEST_F(SessionTest, EditOutsideTheImageWritesNothing) {
    // The second edit is refused although its linear position would fall on the next page: an
    // offset must lie within its own page. In the last case the first edit is good and the second
    // runs from 500 to 528, beyond the last page, so the edits have to be checked together before
    // the first byte is written.
    const std::vector<std::vector<ImageEdit>> refused = {
        {{kPageCount, 0, {1}}},
        {{0, kPageSize, {1}}},
        {{kPageCount - 1, kPageSize - 1, {1, 2}}},
        {{3, 0, {0x77}}, {kPageCount - 1, 500, std::vector<std::uint8_t>(29, 0x77)}},
    };
    for (const std::vector<ImageEdit>& edits : refused) {
        Session session;
        ASSERT_TRUE(session.LoadBytes(sample_->all(), false).ok());
        const Outcome<PageRange> applied = session.ApplyEdit(edits);
        ASSERT_FALSE(applied.ok());
        EXPECT_EQ(applied.kind(), FailureKind::InvalidInput);
        EXPECT_EQ(applied.message(), kEditOutsideImageMessage);
        EXPECT_TRUE(session.image().bytes == sample_->bytes);
    }
}

TEST_F(SessionTest, ReanalyseTakesTheBandWidthsOfNow) {
    Session session;
    ASSERT_TRUE(session.Load(samplePath_, false).ok());
    EXPECT_EQ(session.results().lvLoad.bandWidth, 20);
    // `results()` gives access for writing, as the window needs for texts the operator can change.
    // Reanalyse builds the results anew and drops such a text, unlike RefreshSettingsResults.
    session.results().eMarka = "typed by the operator";
    session.SetBandWidths(1, 5, 10);
    session.Reanalyse();
    EXPECT_EQ(session.results().lvLoad.bandWidth, 1);
    EXPECT_EQ(session.results().lvTimes.bandWidth, 5);
    EXPECT_EQ(session.results().lvLebs.bandWidth, 10);
    EXPECT_NE(session.results().eMarka, "typed by the operator");
}

TEST_F(SessionTest, SettingsRefreshFollowsTheEditedPagesAndKeepsTypedTexts) {
    Session session;
    ASSERT_TRUE(session.LoadBytes(sample_->all(), false).ok());
    // The sample must start with monitoring on, or the check that the edit turned it off would
    // prove nothing.
    ASSERT_TRUE(session.results().mechanismMonitoring);
    session.results().eMarka = "typed by the operator";
    const std::string eKp = session.results().eKp;

    // Mode 2 out of use, mechanism monitoring off, winch monitoring kept.
    const std::uint8_t flagsA = session.image().page(ModePage(2))[51];
    const std::uint8_t switches = session.image().page(kOptionsPage)[35];
    // 0x7F clears bit 7, the in-use flag of the mode, and ~0x01 clears bit 0, mechanism
    // monitoring. The other bits are taken from the image, so 0x83 becomes 0x03 and winch
    // monitoring keeps its value.
    const std::vector<ImageEdit> edits = {
        {ModePage(2), 51, {static_cast<std::uint8_t>(flagsA & 0x7F)}},
        {kOptionsPage, 35, {static_cast<std::uint8_t>(switches & ~0x01)}},
    };
    ASSERT_TRUE(session.ApplyEdit(edits).ok());
    // ApplyEdit writes bytes and leaves the results as they were, so the refresh has to follow it
    // before the new settings can be seen.
    session.RefreshSettingsResults();

    const Results& r = session.results();
    // Modes count from 1 and rows from 0, so mode 2 is found at index 1 both here and in `modes`.
    EXPECT_EQ(r.lvGruz[1][1], kModeNotInUseText);
    EXPECT_FALSE(r.modes[1].flagsA.inUse);
    EXPECT_FALSE(r.mechanismMonitoring);
    EXPECT_TRUE(r.winchMonitoring);
    EXPECT_EQ(r.eMarka, "typed by the operator");
    EXPECT_EQ(r.eKp, eKp);
    // The same as a full run of the pipeline on the edited image gives.
    const Results full =
        AnalyseImage(session.image(), session.startOfPeriod(), true, session.pipelineOptions());
    // The refresh is a shortcut, so what it rebuilds must equal the full pipeline on the same
    // edited image; otherwise the window would change at the next Reanalyse.
    EXPECT_EQ(r.lvGruz, full.lvGruz);
    EXPECT_EQ(r.winchMonitoring, full.winchMonitoring);
    EXPECT_EQ(r.mechanismMonitoring, full.mechanismMonitoring);
}

TEST_F(SessionTest, SettingsRefreshNeedsValidData) {
    Session session;
    // Without a reading the image is zeros, and decoding those as settings would fill the table.
    // The refresh has to return early and leave the cell empty.
    session.RefreshSettingsResults();
    EXPECT_EQ(session.results().lvGruz[0][1], "");
}

} // namespace
} // namespace kovl
