#pragma once
// What the reading-device tests share: a scratch folder with sample images, and the emulator's
// log read back as headers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/recorder_image.h"
#include "protocol/reading_device_header.h"

namespace kovl::test {

struct LoggedHeader {
    ReadingDeviceHeader bytes{};
    // "", "early", "short", "silent", "bad-header", "short-data", "stray", "surplus",
    // "not-stored" (more than one separated by blanks)
    std::string note;
};

// Lines of psi-emu --log.
std::vector<LoggedHeader> ReadEmulatorLog(const std::filesystem::path& path);

std::unique_ptr<RecorderImage> ReadImageFile(const std::filesystem::path& path);

class PsiTest : public testing::Test {
  protected:
    PsiTest();
    ~PsiTest() override;

    // A generated recording, saved under `name`.
    std::filesystem::path SampleFile(const std::string& name, std::uint32_t seed);
    std::filesystem::path Scratch(const std::string& name) const { return folder_ / name; }

  private:
    std::filesystem::path folder_;
};

} // namespace kovl::test
