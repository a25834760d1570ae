/*
 * Saves, loads and opens image files in a folder made for the test, then checks both the file and
 * the image in memory. The failure tests share one method: the image is filled with a marker byte,
 * the call is made, and the marker is counted over the whole image, so a single changed byte
 * shows. Files of a wrong size are written raw, because an image can only be saved at its one
 * size. The tests without a folder check the text functions from tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/Structu.h"
#include "model/bytes.h"
#include "model/data_file.h"
#include "model/file_type.h"
#include "model/recorder_image.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

// The process id and the test name form the folder's name, so test processes running side by side
// do not delete each other's files.
class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kovl_data_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // create_directories accepts a folder that is already there, so leftovers under the same
        // name must go first; one test counts the folder's entries.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static void WriteRaw(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete when the caller opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static std::unique_ptr<RecorderImage> Filled(std::uint8_t value) {
        auto image = std::make_unique<RecorderImage>();
        image->bytes.fill(value);
        return image;
    }

    fs::path folder_;
};

TEST_F(DataFileTest, SaveThenLoadGivesTheSameImageInAFileOfExactSize) {
    auto image = std::make_unique<RecorderImage>();
    // The pattern repeats every 251 bytes, which does not divide a page of 528. Each page starts
    // 26 steps further on than the one before (528 - 2 * 251), so neighbouring pages that were
    // swapped would show.
    for (std::size_t i = 0; i < kImageSize; ++i)
        image->bytes[i] = static_cast<std::uint8_t>(i * 31 % 251);
    const fs::path path = folder_ / "reading.bbu";
    WriteRaw(path, std::vector<std::uint8_t>(kImageSize + 1000, 0x77)); // replaced, not patched

    ASSERT_TRUE(SaveDataFile(path, *image).ok());
    EXPECT_EQ(fs::file_size(path), kImageSize);
    // A single entry means that saving leaves no helper file beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    auto reopened = Filled(0xAA);
    ASSERT_TRUE(LoadDataFile(path, *reopened).ok());
    EXPECT_TRUE(reopened->bytes == image->bytes);
}

TEST(DataFileExtension, OnlyBbuInAnyCaseCounts) {
    const std::pair<const char*, bool> cases[] = {
        {"DATA.BBU", true},      {"data.Bbu", true},   {"/x.y/data.bbu", true},
        {"data.bbd", false},     {"data.bbe", false},  {"data", false},
        {"data.bbu.bak", false}, {"data.bbuu", false}, {"/x.bbu/data", false},
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(HasDataFileExtension(name), accepted) << name;
}

TEST(DataFileExtension, AnyExtensionIsTheEndOfTheFileNameInAnyCase) {
    struct Case {
        const char* name;
        const char* extension;
        bool accepted;
    };
    // The end of the name is compared as plain text: ".html" counts although std::filesystem sees
    // no extension in it, and ".tar.gz" may span two dots. A name shorter than the extension is
    // refused.
    const Case cases[] = {
        {"Report.HTML", ".html", true},
        {"/a.html/report.htm", ".html", false},
        {".html", ".html", true},
        {"html", ".html", false},
        {"a.tar.gz", ".gz", true},
        {"a.tar.gz", ".tar.gz", true},
        {"page", "", true},
        {"", ".bbu", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasFileExtension(c.name, c.extension), c.accepted)
            << c.name << " " << c.extension;
}

TEST_F(DataFileTest, WrongExtensionLoadsNothing) {
    const fs::path path = folder_ / "data.bbd";
    // At 100 bytes the size is wrong too, so the message checked below also shows that the
    // extension is judged before the size.
    WriteRaw(path, std::vector<std::uint8_t>(100, 1));
    auto image = Filled(0x55);
    const Status loaded = LoadDataFile(path, *image);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.message(), kWrongExtensionMessage);
    EXPECT_EQ(std::count(image->bytes.begin(), image->bytes.end(), 0x55), kImageSize);
}

// A file of another size would mix its bytes with the reading already in the image (or be no
// data file at all): refused, "/try" or not, with the image as it was.
TEST_F(DataFileTest, OnlyAFileOfExactlyOneImageIsTaken) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kPageSize, kImageSize - 1,
                                   kImageSize + 1, kImageSize + kPageSize}) {
        const fs::path path = folder_ / ("sized" + std::to_string(size) + ".bbu");
        std::vector<std::uint8_t> bytes(size, 0x01);
        // The stamp gives the larger files a valid version, which leaves the size as the reason
        // for refusal. A file too short for the version stays unstamped, as there is no room for
        // it in the vector.
        if (size >= kDataVersionOffset + kDataVersion.size())
            StampDataVersion(bytes);
        WriteRaw(path, bytes);
        auto image = Filled(0x55);
        const Status loaded = LoadDataFile(path, *image);
        ASSERT_FALSE(loaded.ok()) << size;
        EXPECT_EQ(loaded.kind(), FailureKind::InvalidInput) << size;
        EXPECT_EQ(loaded.message(), DataFileSizeText(size));
        for (const bool skipVersionCheck : {false, true}) {
            const auto opened = OpenDataFile(path, *image, skipVersionCheck);
            ASSERT_FALSE(opened.ok()) << size;
            EXPECT_EQ(opened.message(), DataFileSizeText(size));
        }
        EXPECT_EQ(std::count(image->bytes.begin(), image->bytes.end(), 0x55), kImageSize) << size;
    }
}

TEST_F(DataFileTest, UnreadableFileLeavesTheImageAsItWas) {
    auto image = Filled(0x55);
    // Both names pass the extension check, so the failure comes from opening or reading.
    for (const fs::path& path : {folder_ / "absent.bbu", folder_ / "folder.bbu"}) {
        if (path.filename() == "folder.bbu")
            fs::create_directory(path); // opens, but every read fails
        const Status loaded = LoadDataFile(path, *image);
        ASSERT_FALSE(loaded.ok()) << path;
        EXPECT_NE(loaded.message().find("«" + path.string() + "»: "), std::string::npos)
            << loaded.message();
        EXPECT_EQ(std::count(image->bytes.begin(), image->bytes.end(), 0x55), kImageSize);
    }
}

TEST_F(DataFileTest, OpenChecksTheVersionAndTakesTheInstallationDate) {
    auto source = std::make_unique<RecorderImage>();
    WriteI32(source->page(kIdentificationPage), 109, 42800); // 6 March 2017
    const fs::path unstamped = folder_ / "old.bbu";
    ASSERT_TRUE(SaveDataFile(unstamped, *source).ok());
    // Stamping changes the source in place, so the copy is taken first; it equals what old.bbu
    // holds.
    const auto plain = std::make_unique<RecorderImage>(*source);
    StampDataVersion(source->page(0));
    const fs::path stamped = folder_ / "new.bbu";
    ASSERT_TRUE(SaveDataFile(stamped, *source).ok());

    auto image = Filled(0x55);
    const auto accepted = OpenDataFile(stamped, *image, false);
    ASSERT_TRUE(accepted.ok());
    EXPECT_TRUE(accepted.value().versionAccepted);
    EXPECT_EQ(accepted.value().startOfPeriod, DateTimeFromDayNumber(42800));

    // The image now holds the stamped reading, so the comparison below passes only if this load
    // really replaced it.
    const auto rejected = OpenDataFile(unstamped, *image, false);
    ASSERT_TRUE(rejected.ok());
    EXPECT_FALSE(rejected.value().versionAccepted);
    // The same date is in this file as well, but a rejected version leaves the start of the period
    // at zero.
    EXPECT_EQ(rejected.value().startOfPeriod, 0.0);
    EXPECT_TRUE(image->bytes == plain->bytes); // loaded all the same; the caller marks it invalid

    const auto tried = OpenDataFile(unstamped, *image, true);
    ASSERT_TRUE(tried.ok());
    EXPECT_TRUE(tried.value().versionAccepted);

    EXPECT_FALSE(OpenDataFile(folder_ / "absent.bbu", *image, true).ok());
}

// Russian picks the noun by the last digits: 1 takes "байт", 2 to 4 take "байта", the rest "байт",
// and 11 to 14 take "байт" as an exception. So 22 gives "байта", but 112, ending in 12, gives
// "байт".
TEST(DataFileSizeText, NamesTheSizeInWordsThatAgreeWithIt) {
    const std::string prefix = "Размер файла: ";
    const std::string suffix = "; файл данных занимает ровно 393 888 байт.";
    const struct {
        std::uint64_t size;
        const char* said;
    } cases[] = {
        {0, "0 байт"},    {1, "1 байт"},     {2, "2 байта"},           {4, "4 байта"},
        {5, "5 байт"},    {11, "11 байт"},   {12, "12 байт"},          {21, "21 байт"},
        {22, "22 байта"}, {112, "112 байт"}, {393887, "393 887 байт"}, {1000000, "1 000 000 байт"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFileSizeText(c.size), prefix + c.said + suffix) << c.size;
}

// In the date, dots become underscores and the colon is dropped, so 14:07 gives 1407. In the
// number, each unsuitable character becomes one underscore: "../../etc" gives six of them and then
// "etc". Cyrillic letters and "№" pass unchanged.
TEST(ProposedDataFileName, TakesDateAndNumberAndStaysASingleSafeName) {
    EXPECT_EQ(ProposedDataFileName("05.03.2017  14:07", "1234"),
              "РП от 05_03_2017  1407  РП №1234");
    // The number comes from the image and must not lead outside the data folder.
    const std::pair<const char*, const char*> cases[] = {
        {"../../etc", "РП от 05_03_2017  1407  РП №______etc"},
        {"..", "РП от 05_03_2017  1407  РП №__"},
        {"a\\b/c", "РП от 05_03_2017  1407  РП №a_b_c"},
        {"x\ty*?", "РП от 05_03_2017  1407  РП №x_y__"},
        {"№12-Б", "РП от 05_03_2017  1407  РП №№12-Б"},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(ProposedDataFileName("05.03.2017  14:07", number), expected) << number;
}

} // namespace
} // namespace kovl
