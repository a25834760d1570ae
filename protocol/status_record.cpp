/*
 * Converts between the device's raw status bytes and a StatusRecord, and finds the texts for its
 * bit bytes. Decoding and encoding share one set of offsets, so a changed offset moves the field
 * in both directions at once. ShowsErrorNumber decides from the two error bytes whether the text
 * built by ErrorNumberText should be shown.
 */
#include "protocol/status_record.h"

namespace kovl {

namespace {

constexpr std::size_t kCurrentModeOffset = 8;
constexpr std::size_t kAdcOffset = 9;
constexpr std::size_t kIndicator1Offset = 17;
constexpr std::size_t kIndicator2Offset = 19;
constexpr std::size_t kCurrentModulesOffset = 21;
constexpr std::size_t kErrorNumberOffset = 29;
constexpr std::size_t kSensorLoadOffset = 30;

} // namespace

Outcome<StatusRecord> DecodeStatusRecord(ConstBytes bytes) {
    // Covers every read below: the farthest one, the last sensor load, ends at byte 30 + 2 * 3 + 1
    // = 37.
    if (bytes.size() < kStatusRecordSize)
        return Failure{FailureKind::Protocol, kShortStatusRecordMessage};
    StatusRecord record;
    for (std::size_t i = 0; i < kStatusBitByteCount; ++i)
        record.bits[i] = ReadU8(bytes, i);
    record.currentMode = ReadU8(bytes, kCurrentModeOffset);
    for (std::size_t i = 0; i < kStatusSensorCount; ++i) {
        // Each array is stored whole, one after another, not grouped by sensor: for i = 2 the
        // three reads start at bytes 13, 25 and 34.
        record.adc[i] = ReadU16(bytes, kAdcOffset + 2 * i);
        record.currentModules[i] = ReadI16(bytes, kCurrentModulesOffset + 2 * i);
        record.sensorLoad[i] = ReadI16(bytes, kSensorLoadOffset + 2 * i);
    }
    record.indicator1 = ReadU16(bytes, kIndicator1Offset);
    record.indicator2 = ReadU16(bytes, kIndicator2Offset);
    record.errorNumber = ReadU8(bytes, kErrorNumberOffset);
    return record;
}

StatusRecordBytes EncodeStatusRecord(const StatusRecord& record) {
    // The braces zero the tail, which no write below reaches.
    StatusRecordBytes bytes{};
    for (std::size_t i = 0; i < kStatusBitByteCount; ++i)
        WriteU8(bytes, i, record.bits[i]);
    WriteU8(bytes, kCurrentModeOffset, record.currentMode);
    for (std::size_t i = 0; i < kStatusSensorCount; ++i) {
        WriteU16(bytes, kAdcOffset + 2 * i, record.adc[i]);
        WriteI16(bytes, kCurrentModulesOffset + 2 * i, record.currentModules[i]);
        WriteI16(bytes, kSensorLoadOffset + 2 * i, record.sensorLoad[i]);
    }
    WriteU16(bytes, kIndicator1Offset, record.indicator1);
    WriteU16(bytes, kIndicator2Offset, record.indicator2);
    WriteU8(bytes, kErrorNumberOffset, record.errorNumber);
    return bytes;
}

bool ShowsErrorNumber(const StatusRecord& record) {
    // A nonzero errorNumber with both error bytes clear does not count.
    return record.errors1() != 0 || record.errors2() != 0;
}

std::string ErrorNumberText(const StatusRecord& record) {
    return "E-" + std::to_string(record.errorNumber);
}

const StatusItemTexts& StatusItems(std::size_t offset) {
    // Static, because the function returns a reference; an unknown offset gets eight empty texts.
    static constexpr StatusItemTexts kNone{};
    switch (offset) {
    case kStatusInputs:
    case kStatusSignalBlockInputs:
        return kInputItems;
    case kStatusOutputs:
        return kOutputItems;
    case kStatusSounds1:
        return kSounds1Items;
    case kStatusSounds2:
        return kSounds2Items;
    case kStatusAdditional:
        return kAdditionalItems;
    case kStatusErrors1:
        return kErrors1Items;
    case kStatusErrors2:
        return kErrors2Items;
    default:
        return kNone;
    }
}

} // namespace kovl
