/*
 * Loads a raw recorder image from disk, saves it back and proposes a name for the file. Opening
 * runs in a fixed order: extension, size, copy into the caller's image, then the version check on
 * that image. The size is settled before the copy, so a refused file never reaches the image.
 */
#include "model/data_file.h"

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/file_reader.h"
#include "model/file_type.h"
#include "model/identification_page.h"

namespace kovl {
namespace {

bool UnsafeInFileName(char c) {
    // Without the cast, a signed char would make the UTF-8 bytes of Cyrillic letters negative, and
    // they would pass as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
        return true;
    switch (c) {
    case '/':
    case '\\':
    case '<':
    case '>':
    case '"':
    case '|':
    case '?':
    case '*':
        return true;
    default:
        return false;
    }
}

// 393888 -> "393 888".
std::string GroupedDigits(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in when the digits left are a multiple of three: for 393888 that is at i =
        // 3, never at the front.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

// " байт" or " байта", as the number before it asks.
const char* ByteWord(std::uint64_t count) {
    const std::uint64_t lastTwo = count % 100;
    const std::uint64_t last = count % 10;
    // 2, 3, 4 and 22 take " байта"; 12 to 14 end in the same digits but take " байт", as do 1 and
    // 11.
    return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? " байта" : " байт";
}

} // namespace

bool HasDataFileExtension(const std::filesystem::path& path) {
    return HasFileExtension(path, kDataFileExtension);
}

Status LoadDataFile(const std::filesystem::path& path, RecorderImage& image) {
    if (!HasDataFileExtension(path))
        return Failure{FailureKind::InvalidInput, kWrongExtensionMessage};
    // One byte more than an image, so a longer file shows as longer.
    auto start = ReadFileStart(path, kImageSize + 1);
    if (!start)
        return start.failure();
    const FileStart& file = start.value();
    // The bytes read count too: the file may have changed since it was opened.
    if (file.fileSize != kImageSize || file.bytes.size() != kImageSize) {
        // When the opened size was right, the count read is the wrong one; reporting the former
        // would call 393 888 bytes a wrong size.
        const std::uint64_t size = file.fileSize != kImageSize ? file.fileSize : file.bytes.size();
        return Failure{FailureKind::InvalidInput, DataFileSizeText(size)};
    }
    LoadImageFromBytes(image, file.bytes);
    return Success();
}

Outcome<LoadedFile> OpenDataFile(const std::filesystem::path& path, RecorderImage& image,
                                 bool skipVersionCheck) {
    if (const Status loaded = LoadDataFile(path, image); !loaded)
        return loaded.failure();
    LoadedFile result;
    // A rejected version is still a success here: the image already holds the new file, and
    // startOfPeriod stays 0.
    result.versionAccepted = DataVersionAccepted(image.all(), skipVersionCheck);
    if (result.versionAccepted) {
        result.startOfPeriod = DateTimeFromDayNumber(
            ReadI32(image.page(kIdentificationPage), kIdentificationLayout.regSetupDay.offset));
    }
    return result;
}

std::string DataFileSizeText(std::uint64_t fileSize) {
    std::string text = "Размер файла: ";
    text += GroupedDigits(fileSize);
    text += ByteWord(fileSize);
    text += "; файл данных занимает ровно ";
    text += GroupedDigits(kImageSize);
    text += " байт.";
    return text;
}

Status SaveDataFile(const std::filesystem::path& path, const RecorderImage& image) {
    return WriteFileAtomically(path, image.all());
}

std::string ProposedDataFileName(std::string_view dateOfReadingText,
                                 std::string_view recorderNumber) {
    std::string raw = "РП от ";
    raw += dateOfReadingText;
    raw += "  РП №";
    raw += recorderNumber;

    // Every point goes, so neither "." nor ".." can appear in the name.
    std::string name;
    name.reserve(raw.size());
    // Going byte by byte is sound because the bytes of multi-byte UTF-8 characters are all 0x80 or
    // above: "№" stays whole, and "a.b:c" becomes "a_bc".
    for (const char c : raw) {
        if (c == ':')
            continue;
        if (c == '.' || UnsafeInFileName(c))
            name.push_back('_');
        else
            name.push_back(c);
    }
    return name;
}

} // namespace kovl
