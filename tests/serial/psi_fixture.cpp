/*
 * Prepares the files the reading-device tests work on and reads back what the emulator leaves
 * behind. Each test gets its own folder, made in the constructor and removed in the destructor,
 * and SampleFile and Scratch hand out paths inside it. The two readers are free functions that
 * report bad input through their result: a log that can't be opened gives an empty list, an image
 * of the wrong size a null pointer.
 */
#include "tests/serial/psi_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "model/data_file.h"
#include "tools/sample/sample_generator.h"

namespace kovl::test {

std::vector<LoggedHeader> ReadEmulatorLog(const std::filesystem::path& path) {
    std::vector<LoggedHeader> headers;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        LoggedHeader header;
        for (std::uint8_t& byte : header.bytes) {
            // A missing or unreadable word leaves value at 0, so a damaged line yields zero bytes
            // instead of being skipped.
            unsigned value = 0;
            words >> std::hex >> value;
            byte = static_cast<std::uint8_t>(value);
        }
        // Skips the blank before the note. On a line without a note the getline below fails and
        // leaves it empty.
        words >> std::ws;
        std::getline(words, header.note);
        headers.push_back(header);
    }
    return headers;
}

std::unique_ptr<RecorderImage> ReadImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    if (bytes.size() != kImageSize)
        return nullptr;
    auto image = std::make_unique<RecorderImage>();
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(image->bytes.data()));
    return image;
}

PsiTest::PsiTest() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run in parallel processes out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("kovl-psi-" + std::to_string(::getpid()) + "-" + info->name());
    // A crashed run may have left a folder under the same name, and its files would upset tests
    // that count directory entries.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

PsiTest::~PsiTest() {
    std::error_code error;
    // The overload with an error code doesn't throw, so a failed clean-up can't end the process
    // from a destructor.
    std::filesystem::remove_all(folder_, error);
}

std::filesystem::path PsiTest::SampleFile(const std::string& name, std::uint32_t seed) {
    const auto path = folder_ / name;
    const auto image = NewSampleImage({seed, false});
    // EXPECT and not ASSERT, because ASSERT returns without a value and won't compile in a
    // function that returns a path.
    EXPECT_TRUE(SaveDataFile(path, *image));
    return path;
}

} // namespace kovl::test
