/*
 * Proposes a name for a write-back image, completes the chosen path with the extension and saves
 * the whole image through the atomic file writer.
 */
#include "config/service_image_file.h"

#include <cctype>

#include "model/atomic_file.h"
#include "model/data_file.h"

namespace kovl {

std::string ProposedServiceImageName(std::string_view dateOfReadingText,
                                     std::string_view recorderNumber) {
    // The data file's proposal with the mark of a write-back image after the number.
    std::string numberAndMark(recorderNumber);
    numberAndMark += " ПСИД";
    return ProposedDataFileName(dateOfReadingText, numberAndMark);
}

std::filesystem::path WithServiceImageExtension(const std::filesystem::path& chosen) {
    std::string extension = chosen.extension().string();
    // Lower case is used for the comparison only: "a.BBE" is returned as chosen. The cast matters
    // because tolower is undefined for negative char values.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == kServiceImageExtension)
        return chosen;
    std::filesystem::path withExtension = chosen;
    // Appends instead of replacing, so "crane.12" becomes "crane.12.bbe" and keeps its "12".
    withExtension += std::string(kServiceImageExtension);
    return withExtension;
}

Status SaveServiceImage(const std::filesystem::path& path, const RecorderImage& image) {
    return WriteFileAtomically(path, image.all());
}

} // namespace kovl
