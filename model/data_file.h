#pragma once
// Data files (.bbu): the raw recorder image, exactly 393,888 bytes, no header.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/Structu.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr const char* kWrongExtensionMessage = "Файл данных должен быть с расширением *.bbu";

inline constexpr std::string_view kDataFileExtension = ".bbu";

// ".bbu" in any letter case.
bool HasDataFileExtension(const std::filesystem::path& path);

// Copies the file into the image. Only a file of exactly one image is taken: a shorter one
// would leave the rest of another reading behind it, a longer one is not a data file. A file
// that cannot be read or has another size (InvalidInput, DataFileSizeText) leaves the image
// exactly as it was. The data-version check is the caller's.
Status LoadDataFile(const std::filesystem::path& path, RecorderImage& image);

struct LoadedFile {
    bool versionAccepted = false;
    DateTime startOfPeriod = 0; // the installation date when the version was accepted
};

// Load plus the data-version check ("/try" skips it, never the size).
Outcome<LoadedFile> OpenDataFile(const std::filesystem::path& path, RecorderImage& image,
                                 bool skipVersionCheck);

// Why a file or a reading of `fileSize` bytes is not a recorder image:
// "Размер файла: 1 байт; файл данных занимает ровно 393 888 байт."
std::string DataFileSizeText(std::uint64_t fileSize);

// The whole image, replacing the file atomically.
Status SaveDataFile(const std::filesystem::path& path, const RecorderImage& image);

// "РП от " + date of reading + "  РП №" + recorder number, with "." -> "_" and ":" removed.
// The number comes from the image, so characters that cannot stand in a file name (path
// separators, control characters, <>"|?*) become "_".
std::string ProposedDataFileName(std::string_view dateOfReadingText,
                                 std::string_view recorderNumber);

} // namespace kovl
