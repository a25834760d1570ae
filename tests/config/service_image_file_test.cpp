/*
 * Checks how a recorder's memory image becomes a file on disk: the proposed name built from a date
 * and a recorder number, the extension put on a chosen path, and the save itself. The first two
 * are plain string results, while the save is read back from a real temporary folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "config/service_image_file.h"

namespace kovl {
namespace {

TEST(ServiceImageFile, TheProposedNameMarksTheWriteBackAndCarriesNoPointOrColon) {
    // Each point becomes an underscore and the colon is dropped, while both spaces stay, so
    // "05.03.2017  14:07" gives "05_03_2017  1407".
    EXPECT_EQ(ProposedServiceImageName("05.03.2017  14:07", "12345"),
              "РП от 05_03_2017  1407  РП №12345 ПСИД");
    EXPECT_EQ(ProposedServiceImageName("", ""), "РП от   РП № ПСИД");
    // A recorder number from the image cannot lead out of the folder.
    EXPECT_EQ(ProposedServiceImageName("05.03.2017  14:07", "../a/b"),
              "РП от 05_03_2017  1407  РП №___a_b ПСИД");
}

TEST(ServiceImageFile, TheExtensionIsAddedWhenMissing) {
    EXPECT_EQ(WithServiceImageExtension("/data/a"), "/data/a.bbe");
    EXPECT_EQ(WithServiceImageExtension("/data/a.BBE"), "/data/a.BBE");
    // Another extension is kept and the right one follows it, whereas .BBE above passes because
    // case is ignored.
    EXPECT_EQ(WithServiceImageExtension("/data/a.bbu"), "/data/a.bbu.bbe");
}

TEST(ServiceImageFile, TheWholeImageIsSavedAndAMissingFolderIsAFileFailure) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kovl-bbe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto image = std::make_unique<RecorderImage>();
    // The cast keeps the low byte, and since 31 is odd the pattern runs through all 256 values,
    // zero and line-end bytes included.
    for (std::size_t i = 0; i < image->bytes.size(); ++i)
        image->bytes[i] = static_cast<std::uint8_t>(i * 31);
    const auto path = folder / "РП.bbe";
    ASSERT_TRUE(SaveServiceImage(path, *image));
    std::ifstream in(path, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The size must match first, because std::equal below walks the image for as many bytes as the
    // file held.
    ASSERT_EQ(saved.size(), kImageSize);
    EXPECT_TRUE(
        std::equal(saved.begin(), saved.end(), image->bytes.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    // The subfolder is not created beforehand, and the save reports a File failure.
    EXPECT_EQ(SaveServiceImage(folder / "missing" / "x.bbe", *image).kind(), FailureKind::File);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kovl
