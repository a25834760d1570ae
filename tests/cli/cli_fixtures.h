#pragma once
// What the command tests share: generated and derived images, the in-process analysis that
// kovl-cli's output must equal, and a JSON comparison that names the first difference.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/decode_pipeline.h"
#include "analysis/format.h"
#include "analysis/results.h"
#include "model/Structu.h"
#include "model/recorder_image.h"

namespace kovl::test {

using Json = nlohmann::ordered_json;

inline constexpr const char* kRussianLocale = "ru_RU.UTF-8";
inline constexpr const char* kPlainLocale = "C.UTF-8"; // decimal point, no grouping

// The conventions a child process reads from its environment under LC_ALL=`name`.
LocaleFormat LocaleUnder(const char* name);

DateTime DateOfReading(const RecorderImage& image);
void SetDateOfReading(RecorderImage& image, DateTime value);

// The same recorder read `daysEarlier` days before `current`, before its newest `newCycles`
// cycles: lower totals and spectra, and those cycles' slots still empty.
std::unique_ptr<RecorderImage> EarlierReading(const RecorderImage& current, int daysEarlier,
                                              std::uint32_t newCycles);
// Another recorder (the passport of another seed), read `daysEarlier` days before `current`.
std::unique_ptr<RecorderImage> OtherRecorderReading(const RecorderImage& current,
                                                    std::uint32_t seed, int daysEarlier);
std::unique_ptr<RecorderImage> WithRejectedVersion(const RecorderImage& image);

// A scratch folder for one suite: samples written by `kovl-cli sample` and derived images.
class ImageFolder {
  public:
    explicit ImageFolder(const std::string& name);
    ~ImageFolder();
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    std::filesystem::path Sample(std::uint32_t seed, bool full = false);
    std::filesystem::path Write(const std::string& name, const RecorderImage& image);
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

  private:
    std::filesystem::path folder_;
};

std::unique_ptr<RecorderImage> ReadImage(const std::filesystem::path& path);

// The load, data-version check, optional combination and pipeline that kovl-cli runs, done in
// this process. A step that fails is a test failure.
struct ReferenceOptions {
    std::filesystem::path file = {};
    std::filesystem::path previous = {};
    bool skipVersionCheck = false;
    PipelineOptions pipeline = {};
};
struct Reference {
    std::unique_ptr<RecorderImage> image;
    Results results;
};
Reference Analyse(const ReferenceOptions& options);

// "DD.MM.YYYY HH:MM", with ":SS" when the moment has seconds.
std::string MomentText(DateTime value);

// Empty when equal; otherwise where the first difference lies and both values there.
std::string FirstDifference(const Json& actual, const Json& expected, const std::string& at = "");

// `expected` is all of standard error when it ends with a line end (our own messages), else a
// part of it (the option parser's messages).
void ExpectStandardError(const std::string& err, const std::string& expected);

// The first `count` characters of a text, for messages about long outputs.
std::string Head(const std::string& text, std::size_t count = 300);

} // namespace kovl::test
