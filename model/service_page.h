#pragma once
// The service page (page 7): date of reading, the four service-operation records, the
// recorder's program identifier and version, the write-back access code and the requested
// operations (the commands themselves belong to the service operations). Bytes 175-527 are not
// interpreted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Structu.h"
#include "model/bytes.h"

namespace kovl {

struct ServiceRecord {
    Timestamp stamp{};
    std::string operatorName;

    bool operator==(const ServiceRecord&) const = default;
};

struct ServicePage {
    Timestamp dateOfReading{};
    ServiceRecord clockSetting, identificationChange, programChange, normalisationChange;
    std::string programId;
    std::array<std::int8_t, 4> version{}; // most significant first
    std::string accessCode;
    std::uint8_t requestedOperations = 0;
    std::uint8_t requestedOperationsCopy = 0;

    bool operator==(const ServicePage&) const = default;
};

// Page offsets of page 7.
inline constexpr std::size_t kDateOfReadingOffset = 0;
inline constexpr std::size_t kClockSettingOffset = 5;
inline constexpr std::size_t kIdentificationChangeOffset = 42;
inline constexpr std::size_t kProgramChangeOffset = 79;
inline constexpr std::size_t kNormalisationChangeOffset = 116;
inline constexpr std::size_t kServiceRecordSize = 37; // timestamp + operator name
inline constexpr std::size_t kProgramIdOffset = 153;
inline constexpr std::size_t kVersionOffset = 161;
inline constexpr std::size_t kAccessCodeOffset = 165;
inline constexpr std::size_t kRequestedOperationsOffset = 173;
inline constexpr std::size_t kRequestedOperationsCopyOffset = 174;
inline constexpr std::size_t kServicePageUsedSize = 175;

// Text widths in bytes.
inline constexpr std::size_t kOperatorNameWidth = 32;
inline constexpr std::size_t kProgramIdWidth = 8;
inline constexpr std::size_t kAccessCodeWidth = 8;

// Bit numbers of the requested-operations byte (use with GetBit / WithBit).
inline constexpr int kRequestSetClockBit = 0;
inline constexpr int kRequestChangeIdentificationBit = 1;
inline constexpr int kRequestEraseStatisticsBit = 2;
inline constexpr int kRequestChangeParametersBit = 3;
inline constexpr int kRequestChangeNormalisationBit = 4;
inline constexpr int kRequestWriteLimiterInfoBit = 5;

ServicePage DecodeServicePage(ConstBytes page7);
// Writes bytes 0-174 of page 7, texts cut to their widths; bytes 175-527 keep their values.
void EncodeServicePage(const ServicePage& page, MutableBytes page7);

// Timestamp text, one space, operator name; an invalid timestamp gives " " + name.
std::string ServiceRecordText(const ServiceRecord& record);
// Program id + " (версия " + the four signed numbers joined by "." + ")".
std::string VersionText(const ServicePage& page);

} // namespace kovl
