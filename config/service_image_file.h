#pragma once
// "Записать в файл": the assembled image saved whole, with the extension ".bbe", instead of
// being written through the reading device.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr std::string_view kServiceImageSaveTitle =
    "Сохранение данных регистратора параметров";
inline constexpr std::string_view kServiceImageFilter = "Файл данных (*.bbe)";
inline constexpr std::string_view kServiceImageExtension = ".bbe";

// "РП от " + date of reading as the main page shows it + "  РП №" + recorder number + " ПСИД",
// every "." replaced by "_" and every ":" removed, without the extension. Characters that
// cannot stand in a file name become "_" too.
std::string ProposedServiceImageName(std::string_view dateOfReadingText,
                                     std::string_view recorderNumber);

// The name the dialog returned, with ".bbe" added when it has no extension of that name.
std::filesystem::path WithServiceImageExtension(const std::filesystem::path& chosen);

// The whole image (393888 bytes), replacing the file atomically.
Status SaveServiceImage(const std::filesystem::path& path, const RecorderImage& image);

} // namespace kovl
