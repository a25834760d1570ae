/*
 * Converts page 7 between its raw bytes and a ServicePage, and builds two display strings from the
 * decoded struct. Decoding and encoding go through the same offset constants field by field, so a
 * field added to one side must be added to the other or it is lost on a round trip. The four
 * service records share one pair of helpers because they have the same layout at different
 * offsets.
 */
#include "model/service_page.h"

#include "model/text_field.h"

namespace kovl {
namespace {

// These checks chain the end of one field to the start of the next: 5 + 37 = 42, 42 + 37 = 79, 79
// + 37 = 116, 116 + 37 = 153. A width changed without moving the later offsets stops the build
// instead of making fields overlap.
static_assert(kClockSettingOffset + kServiceRecordSize == kIdentificationChangeOffset);
static_assert(kIdentificationChangeOffset + kServiceRecordSize == kProgramChangeOffset);
static_assert(kProgramChangeOffset + kServiceRecordSize == kNormalisationChangeOffset);
static_assert(kNormalisationChangeOffset + kServiceRecordSize == kProgramIdOffset);
static_assert(kServiceRecordSize == kTimestampSize + kOperatorNameWidth);
static_assert(kProgramIdOffset + kProgramIdWidth == kVersionOffset);
static_assert(kVersionOffset + 4 == kAccessCodeOffset);
static_assert(kAccessCodeOffset + kAccessCodeWidth == kRequestedOperationsOffset);

// The name starts right after the timestamp: for the record at 5 it takes bytes 10 to 41.
ServiceRecord ReadRecord(ConstBytes page, std::size_t offset) {
    return {ReadTimestamp(page, offset),
            ReadTextField(page, offset + kTimestampSize, kOperatorNameWidth)};
}

void WriteRecord(MutableBytes page, std::size_t offset, const ServiceRecord& record) {
    WriteTimestamp(page, offset, record.stamp);
    WriteTextField(page, offset + kTimestampSize, kOperatorNameWidth, record.operatorName);
}

} // namespace

ServicePage DecodeServicePage(ConstBytes p) {
    ServicePage out;
    out.dateOfReading = ReadTimestamp(p, kDateOfReadingOffset);
    out.clockSetting = ReadRecord(p, kClockSettingOffset);
    out.identificationChange = ReadRecord(p, kIdentificationChangeOffset);
    out.programChange = ReadRecord(p, kProgramChangeOffset);
    out.normalisationChange = ReadRecord(p, kNormalisationChangeOffset);
    out.programId = ReadTextField(p, kProgramIdOffset, kProgramIdWidth);
    for (std::size_t i = 0; i < out.version.size(); ++i)
        out.version[i] = ReadI8(p, kVersionOffset + i);
    out.accessCode = ReadTextField(p, kAccessCodeOffset, kAccessCodeWidth);
    out.requestedOperations = ReadU8(p, kRequestedOperationsOffset);
    // Both bytes are kept as read and not compared here, so a difference between them stays
    // visible in the struct.
    out.requestedOperationsCopy = ReadU8(p, kRequestedOperationsCopyOffset);
    return out;
}

void EncodeServicePage(const ServicePage& v, MutableBytes p) {
    WriteTimestamp(p, kDateOfReadingOffset, v.dateOfReading);
    WriteRecord(p, kClockSettingOffset, v.clockSetting);
    WriteRecord(p, kIdentificationChangeOffset, v.identificationChange);
    WriteRecord(p, kProgramChangeOffset, v.programChange);
    WriteRecord(p, kNormalisationChangeOffset, v.normalisationChange);
    WriteTextField(p, kProgramIdOffset, kProgramIdWidth, v.programId);
    for (std::size_t i = 0; i < v.version.size(); ++i)
        WriteI8(p, kVersionOffset + i, v.version[i]);
    WriteTextField(p, kAccessCodeOffset, kAccessCodeWidth, v.accessCode);
    WriteU8(p, kRequestedOperationsOffset, v.requestedOperations);
    WriteU8(p, kRequestedOperationsCopyOffset, v.requestedOperationsCopy);
}

std::string ServiceRecordText(const ServiceRecord& record) {
    return TimestampText(record.stamp) + " " + record.operatorName;
}

// Version bytes are signed, so {2, 0, -1, 5} gives "2.0.-1.5" between the brackets.
std::string VersionText(const ServicePage& page) {
    std::string text = page.programId + " (версия ";
    for (std::size_t i = 0; i < page.version.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(static_cast<int>(page.version[i]));
    }
    return text + ")";
}

} // namespace kovl
